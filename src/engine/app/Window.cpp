#include "engine/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gl.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace {

// A phone's system says it is ending the app or short of memory and may not wait for the next
// poll of the queue: these are answered the moment they are sent.
int OnUrgentEvent(void*, SDL_Event* e) {
    Engine* en = Engine::Current();
    if (!en) return 1;
    if (e->type == SDL_APP_TERMINATING)
        en->Terminate();
    else if (e->type == SDL_APP_LOWMEMORY)
        en->LowMemory();
    return 1;
}

}  // namespace

GlApi ResolveGlApi(GlApi asked) {
#if defined(TWANG_GL_ES_ONLY)
    (void)asked;
    return GlApi::Es;
#else
    if (asked != GlApi::Default) return asked;
    std::string setting = platform::Environment("TWANG_GL");
    return setting == "es" ? GlApi::Es : GlApi::Core;
#endif
}

bool IsSoftwareRenderer(const char* r) {
    if (!r) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(r, name)) return true;
    return false;
}

Window::Window(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error("no video: {}", SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is handled as a touch, not twice
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const bool es = ResolveGlApi(config.gl) == GlApi::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // GL ES draws into a plain framebuffer and the shaders encode sRGB themselves; asking a
    // browser for an sRGB-capable surface finds none.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, es ? 0 : 1);
    // Which renderer drives the window is known only once a context exists: Auto opens without
    // multisampling, and opens again with it on a graphics card (where that costs little), so a
    // software renderer never pays for a second window. The window stays hidden until settled.
    // A page cannot tell a software renderer (the browser names none), and a phone's screen has
    // pixels small enough: there Auto is off.
    const bool autoOff = platform::kKind == platform::Kind::Web;
    bool ok = config.msaa != Msaa::On && Open(config, 0);
    if (ok && config.msaa == Msaa::Auto && !autoOff &&
        !IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
        Close();
        ok = false;
    }
    // Ask for multisampling first and fall back without it.
    if (!ok && config.msaa != Msaa::Off) ok = Open(config, 4) || Open(config, 0);
    if (!ok) {
        log::Error("cannot open a window with {}: {}", es ? "OpenGL ES 3.0" : "OpenGL 3.3", SDL_GetError());
        return;
    }
    SDL_AddEventWatch(OnUrgentEvent, nullptr);
    SDL_ShowWindow(window_);
    swapInterval_ = Application::vSyncCount;
    SDL_GL_SetSwapInterval(swapInterval_);
    FitScreen(drawableWidth(), drawableHeight());
    log::Info("window {}x{} ({}), OpenGL {} on {}", Screen::width, Screen::height, SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

bool Window::Open(const WindowConfig& config, int samples) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                               config.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    return true;
}

void Window::Close() {
    if (lastFrameDone_) glDeleteSync(static_cast<GLsync>(lastFrameDone_));
    lastFrameDone_ = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

Window::~Window() {
    SDL_DelEventWatch(OnUrgentEvent, nullptr);
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::FitScreen(int dw, int dh) {
    dw = std::max(1, dw);
    dh = std::max(1, dh);
    int w = dw;
    // Wider than the portrait shape: full height, bars left and right.
    if (static_cast<long long>(dw) * Screen::kAspectH > static_cast<long long>(dh) * Screen::kAspectW)
        w = std::max(1, static_cast<int>((static_cast<long long>(dh) * Screen::kAspectW + Screen::kAspectH / 2) /
                                         Screen::kAspectH));
    Screen::width = w;
    Screen::height = dh;
    Screen::x = (dw - w) / 2;
    Screen::y = 0;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

Vec2 Window::ToWindowPoint(Vec2 p) const {
    int ww = 1, wh = 1;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    const float dw = static_cast<float>(std::max(1, drawableWidth())),
                dh = static_cast<float>(std::max(1, drawableHeight()));
    float x = p.x + static_cast<float>(Screen::x), y = dh - (p.y + static_cast<float>(Screen::y));
    return {x * static_cast<float>(ww) / dw, y * static_cast<float>(wh) / dh};
}

void Window::SetOverlay(Vec2 min, Vec2 max) {
    overlay_ = true;
    overlayMin_ = min;
    overlayMax_ = max;
}

bool Window::TakeKey(int key) {
    if (pendingKey_ != key) return false;
    pendingKey_ = 0;
    return true;
}

void Window::PollEvents() {
    if (!window_) return;
    if (Screen::neverSleep) SDL_DisableScreenSaver();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window coordinates to the game's screen pixels, origin at the bottom left of its area (a
    // press on a bar lands outside the screen and hits nothing).
    const int dw = drawableWidth(), dh = drawableHeight();
    float sx = static_cast<float>(dw) / static_cast<float>(ww);
    float sy = static_cast<float>(dh) / static_cast<float>(wh);
    auto toArea = [&](float px, float py) {
        return Vec2{px - static_cast<float>(Screen::x), static_cast<float>(dh) - py - static_cast<float>(Screen::y)};
    };
    auto toScreen = [&](int x, int y) { return toArea(static_cast<float>(x) * sx, static_cast<float>(y) * sy); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                // A click on the developer panel works the panel, not the game under it.
                if (overlay_ && e.button.x >= overlayMin_.x && e.button.x < overlayMax_.x &&
                    e.button.y >= overlayMin_.y && e.button.y < overlayMax_.y) {
                    overlayPress_ = true;
                    break;
                }
                Input::Push({PointerEvent::Kind::Down, toScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (overlayPress_) {
                    overlayPress_ = false;
                    break;
                }
                Input::Push({PointerEvent::Kind::Up, toScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (overlayPress_) break;
                Input::Push({PointerEvent::Kind::Move, toScreen(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p = toArea(e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh));
                auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                            : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                     : PointerEvent::Kind::Move;
                // Finger 0 is the mouse's; a touch keeps its own id, one up.
                Input::Push({kind, p, static_cast<int64_t>(e.tfinger.fingerId) + 1});
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    Input::PushBack();
                else
                    pendingKey_ = e.key.keysym.sym;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    FitScreen(drawableWidth(), drawableHeight());
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                    minimized_ = true;
                    if (Engine* en = Engine::Current()) en->SetApplicationPause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                    minimized_ = false;
                    if (Engine* en = Engine::Current()) en->SetApplicationPause(false);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (Engine* en = Engine::Current()) en->SetApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (Engine* en = Engine::Current()) en->SetApplicationPause(false);
                break;
            default:
                break;
        }
    }
}

void Window::Present() {
    if (!ok()) return;
    presenting.Raise();
    // The game may switch vertical sync at run time; off keeps the engine's clock in charge.
    if (Application::vSyncCount != swapInterval_) {
        swapInterval_ = Application::vSyncCount;
        SDL_GL_SetSwapInterval(swapInterval_ > 0 ? 1 : 0);
    }
    SDL_GL_SwapWindow(window_);
    // A page's frames are the browser's to pace and queue (and WebGL waits on no fence).
    if (platform::kKind != platform::Kind::Web) lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// The player has chosen to leave: the window goes with the frame that took the choice, not
// after whatever the program does on its way out.
void Window::EndFrame() {
    if (Application::quitRequested && window_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN))
        SDL_HideWindow(window_);
}

// One frame in flight: the game works on the next frame while the driver draws the last one,
// and waits for it only before drawing again. Drivers otherwise queue frames ahead; each queued
// frame holds its binned geometry in memory (a software renderer's dominant cost) and puts the
// picture further behind the finger.
void Window::Draw() {
    driverWait_ = 0;
    if (!lastFrameDone_) return;
    auto fence = static_cast<GLsync>(lastFrameDone_);
    lastFrameDone_ = nullptr;
    auto t0 = std::chrono::steady_clock::now();
    // A lost context or a hung driver must not stop the game: give up after a second.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ULL);
    glDeleteSync(fence);
    driverWait_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace eng
