/*
 * Sets the main camera's background and finds the ground renderer once in Start, then publishes
 * itself through the shared instance so that EffectsController can swap the ground's material.
 */
#include "game/cutting/EnvironmentManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace twang {

ENG_COMPONENT(EnvironmentManager);

void EnvironmentManager::Describe(eng::Describer& d) { d.field("cameraColor", cameraColor); }

void EnvironmentManager::Awake() { eng::ClaimInstance(instance, this); }

void EnvironmentManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void EnvironmentManager::Start() {
    if (eng::Camera* cam = eng::Camera::main) cam->backgroundColor = cameraColor;
    eng::SceneObject* plane = gameObject->world()->Find("Plane");
    // Stays null when the scene has no such object or it lacks a renderer, so users must check it.
    ground = plane ? plane->GetComponent<eng::MeshRenderer>() : nullptr;
}

}  // namespace twang
