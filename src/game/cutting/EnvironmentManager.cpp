/*
 * Dresses the play scene for the level: ShowBackdrop picks a template, swaps the spawned props,
 * then applies the sky, fog and ground colours found on the template's root. Start supplies the
 * plain sky colour when no backdrop came first. The ground renderer is found once by name and
 * shared with EffectsController, which swaps its material for the bonus knife.
 */
#include "game/cutting/EnvironmentManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Pool.h"
#include "game/cutting/BandManger.h"

namespace twang {

ENG_COMPONENT(EnvironmentManager);
ENG_COMPONENT(Backdrop);

void Backdrop::Describe(eng::Describer& d) {
    d.field("skyColor", skyColor);
    d.field("groundColor", groundColor);
    d.field("fogStart", fogStart);
    d.field("fogEnd", fogEnd);
}

void BackdropChoice::Describe(eng::Describer& d) {
    d.field("level", level);
    d.field("backdrop", backdrop);
}

void EnvironmentManager::Describe(eng::Describer& d) {
    d.field("cameraColor", cameraColor);
    d.field("backdrops", backdrops);
    d.field("rescueBackdrop", rescueBackdrop);
}

void EnvironmentManager::Awake() { eng::ClaimInstance(instance, this); }

void EnvironmentManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void EnvironmentManager::Start() {
    // A level spawned before this first frame has set the sky of its backdrop already.
    if (eng::Camera* cam = eng::Camera::main; cam && !backdrop) cam->backgroundColor = cameraColor;
    FindGround();
}

// Called from both Start and ShowBackdrop, since either may run first; once found, the renderer is
// kept.
void EnvironmentManager::FindGround() {
    if (ground) return;
    eng::SceneObject* plane = gameObject->world()->Find("Plane");
    ground = plane ? plane->GetComponent<eng::MeshRenderer>() : nullptr;
}

// The choice runs from most to least specific: the rescue backdrop, the first filled entry for the
// level's kind, then the first filled Normal entry. A level without a BandManger counts as Normal.
// If nothing fits, the current backdrop stays.
void EnvironmentManager::ShowBackdrop(eng::SceneObject* level, bool rescue) {
    GameType kind = GameType::Normal;
    if (level)
        if (auto* bands = level->GetComponentInChildren<BandManger>(true)) kind = bands->currentGameType;
    const eng::TemplateRef* choice = rescue && rescueBackdrop ? &rescueBackdrop : nullptr;
    for (const BackdropChoice& b : backdrops) {
        if (choice) break;
        if (b.level == kind && b.backdrop) choice = &b.backdrop;
    }
    for (const BackdropChoice& b : backdrops) {
        if (choice) break;
        if (b.level == GameType::Normal && b.backdrop) choice = &b.backdrop;
    }
    if (!choice) return;
    // Templates are compared by address, so levels sharing one keep the spawned props.
    if (backdrop && shown_ == choice->asset.get()) return;
    if (backdrop) eng::ObjectPool::Despawn(backdrop);
    backdrop = eng::ObjectPool::Spawn(choice->asset);
    // After a failed spawn this is null, so the next call tries again.
    shown_ = backdrop ? choice->asset.get() : nullptr;
    if (!backdrop) return;
    const Backdrop* look = backdrop->GetComponent<Backdrop>();
    if (!look) {
        eng::log::Warn("EnvironmentManager: backdrop {} has no Backdrop on its root; the sky stays as it is",
                       choice->path);
        return;
    }
    if (eng::Camera* cam = eng::Camera::main) {
        cam->backgroundColor = look->skyColor;
        cam->fogStart = look->fogStart;
        cam->fogEnd = look->fogEnd;
    }
    FindGround();
    // Tints whichever material the ground has at this moment.
    if (ground) ground->material()->color = look->groundColor;
}

}  // namespace twang
