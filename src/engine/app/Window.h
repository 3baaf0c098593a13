#pragma once
// The shell: a portrait window with an OpenGL 3.3 core context on a desktop or a GL ES 3.0 one
// (the web, phones, and a desktop asked for it), mouse and touch as the finger, Escape and the
// Android back key as the back key. Frame pacing is the engine's clock;
// vertical sync stays off so the game's target frame rate decides.
#include <string>

#include "engine/app/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct SDL_Window;

namespace eng {

// Multisampled edges: worth their cost on a graphics card, but on a software renderer they
// multiply the cost of every pixel, so Auto leaves them off there.
enum class Msaa { Auto, On, Off };

// Which OpenGL the context speaks. Default is the platform's own: GL ES where there is nothing
// else, else what the TWANG_GL setting says ("es" or "core"), else desktop GL 3.3 core. A
// desktop can run the renderer on GL ES 3.0 to keep its shaders inside that dialect.
enum class GlApi { Default, Core, Es };
GlApi ResolveGlApi(GlApi asked);

struct WindowConfig {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string title = "Twang";
    Msaa msaa = Msaa::Auto;
    GlApi gl = GlApi::Default;
};

// Whether the GL_RENDERER string names one of Mesa's software renderers.
bool IsSoftwareRenderer(const char* glRenderer);

class Window final : public EngineSystem {
public:
    // Opens the window; check ok() (no display, no GL 3.3) before using it.
    explicit Window(const WindowConfig& config);
    ~Window() override;
    const char* Name() const override { return "window"; }
    bool ok() const { return window_ != nullptr && context_ != nullptr; }

    void PollEvents() override;
    void Draw() override;
    void Present() override;
    void EndFrame() override;

    int drawableWidth() const;
    int drawableHeight() const;
    // Places the game's screen (Screen::x, y, width, height) in a drawable of this size.
    static void FitScreen(int drawableWidth, int drawableHeight);
    // A point of the game's screen (pixels, origin bottom left) in the window's own coordinates
    // (origin top left; on the web, the page's CSS pixels): where a finger lands on it.
    Vec2 ToWindowPoint(Vec2 screenPoint) const;
    SDL_Window* sdl() const { return window_; }
    // Keys the developer tools listen to (F1) are reported here, once per press.
    bool TakeKey(int sdlKeycode);
    // A developer overlay drawn over the game (the F1 panel) covers this part of the window, in
    // window coordinates (origin top left), until cleared: a press that begins on it is the
    // overlay's, and neither it, its moves nor its lift reach the game.
    void SetOverlay(Vec2 min, Vec2 max);
    void ClearOverlay() { overlay_ = false; }
    // Seconds this frame's Draw waited for the driver to finish the frame before.
    double driverWait() const { return driverWait_; }
    // Raised after everything is drawn, just before the frame is shown (screenshots read the
    // framebuffer here).
    Event<> presenting;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool Open(const WindowConfig& config, int samples);
    void Close();
    int pendingKey_ = 0;
    bool overlay_ = false;
    Vec2 overlayMin_, overlayMax_;
    bool overlayPress_ = false;  // the mouse button went down on the overlay and is still down
    bool minimized_ = false;
    int swapInterval_ = 0;
    // Set when the last frame was handed to the driver; the next frame draws once it is done.
    void* lastFrameDone_ = nullptr;
    double driverWait_ = 0;
};

}  // namespace eng
