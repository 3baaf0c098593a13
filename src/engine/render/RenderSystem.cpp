#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/render/ColliderMeshes.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
RenderSystem* gCurrent = nullptr;
}

RenderSystem::RenderSystem() {
    gCurrent = this;
    if (SDL_GL_GetCurrentContext()) {
        auto gl = std::make_unique<GlRenderer>();
        if (gl->ok())
            gl_ = std::move(gl);
        else
            log::Error("render: drawing is off, the GL renderer could not start");
    }
}

RenderSystem::~RenderSystem() {
    gl_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::Current() { return gCurrent; }

int RenderSystem::samples() const { return gl_ ? gl_->samples() : 0; }
bool RenderSystem::hardwareSrgb() const { return gl_ && gl_->hardwareSrgb(); }

void RenderSystem::BeforeLateUpdate() { VirtualCamera::UpdateBrain(Time::unscaledDeltaTime); }

void RenderSystem::Draw() {
    bool hide = hideScene_;
    hideScene_ = false;
    if (!gl_) return;
    // The window's context may have gone (a test tearing down out of order): then draw nothing.
    if (!SDL_GL_GetCurrentContext()) return;
    gl_->Render(stats_, hide);
}

void RenderSystem::OnPresenting() {
    if (keepLastFrame_ && gl_) last_.Read();
}

bool RenderSystem::SaveLastFrame(const std::string& path, std::string& error) const {
    if (last_.rgba.empty()) {
        error = gl_ ? "no frame was drawn" : "nothing is drawn without a window";
        return false;
    }
    return last_.SavePng(path, error);
}

RenderSystem* InstallRender(Engine& engine) {
    InstallColliderMeshes();
    auto* rs = static_cast<RenderSystem*>(engine.AddSystem(std::make_unique<RenderSystem>()));
    if (Window* w = engine.GetSystem<Window>()) {
        // The window goes before the render system when the engine shuts down; the render system
        // only lives as long as the engine, so the handler never outlives what it calls.
        w->presenting.Subscribe([rs] {
            if (RenderSystem::Current() == rs) rs->OnPresenting();
        });
    }
    return rs;
}

}  // namespace eng
