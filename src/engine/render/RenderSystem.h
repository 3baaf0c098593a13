#pragma once
// The drawing step of the frame, and the virtual-camera update that comes before LateUpdate.
//
// InstallRender picks the backend: with a current GL context (a window, or the offscreen video
// driver) it draws through OpenGL; without one it draws nothing, and everything else (cameras,
// virtual cameras, materials, meshes) works the same. Install it in headless runs too.
//
// What Draw leaves behind for whoever draws next (the interface): the default framebuffer bound,
// the full-window viewport, depth test, blending, culling and sRGB writes off, no program,
// vertex array or texture bound.
#include <memory>
#include <string>

#include "engine/app/EngineSystem.h"
#include "engine/render/Screenshot.h"

namespace eng {

class Engine;
class GlRenderer;

struct RenderStats {
    int cameras = 0;
    int renderers = 0;        // drawn this frame, over every camera
    int culled = 0;           // outside the view
    int batches = 0;          // instanced draws of one mesh with one material
    int drawCalls = 0;        // including the shadow pass and particles
    int triangles = 0;        // of the camera passes
    int shadowTriangles = 0;  // of the shadow pass
    int shadowCasters = 0;
    int particles = 0;
    bool sceneHidden = false;  // an opaque screen covered everything: nothing 3D was drawn
    bool sceneReused = false;  // nothing in view changed: the last frame's picture was put back
    // CPU time spent collecting, sorting, batching and filling instance data (not counting the
    // GL driver's own work).
    double prepareMicroseconds = 0;
};

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    const char* Name() const override { return "render"; }
    static RenderSystem* Current();

    void BeforeLateUpdate() override;
    void Draw() override;

    // Something drawn after the 3D scene covers the whole screen opaquely this frame: the scene
    // is left out (the bars beside the game's screen are still cleared). Lasts one Draw.
    void HideSceneThisFrame() { hideScene_ = true; }
    // True when frames are drawn through a GL context.
    bool drawing() const { return gl_ != nullptr; }
    const RenderStats& stats() const { return stats_; }
    // Multisampling of the default framebuffer (0 without), and whether it encodes sRGB itself.
    int samples() const;
    bool hardwareSrgb() const;

    // Keeps a copy of every frame as shown (read back just before it is presented), for
    // `--screenshot`. Off by default: reading back stalls the GPU.
    void KeepLastFrame(bool on) { keepLastFrame_ = on; }
    const Screenshot& lastFrame() const { return last_; }
    bool SaveLastFrame(const std::string& path, std::string& error) const;
    // Called by the window just before it shows a frame.
    void OnPresenting();

private:
    std::unique_ptr<GlRenderer> gl_;
    RenderStats stats_;
    bool keepLastFrame_ = false;
    bool hideScene_ = false;
    Screenshot last_;
};

// Adds the render system to the engine and hooks it to the engine's window, if it has one.
RenderSystem* InstallRender(Engine& engine);

}  // namespace eng
