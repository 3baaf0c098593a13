/*
 * Keeps one virtual camera of the list active by switching the others off, and optionally
 * retargets the chosen one.
 */
#include "game/cutting/CameraManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/VirtualCamera.h"

namespace twang {

ENG_COMPONENT(CameraManager);

void CameraManager::Describe(eng::Describer& d) {
    d.field("vCams", vCams);
    // The cast picks the one-argument overload, as the bare name would be ambiguous.
    d.method("ActivateCamera", static_cast<void (CameraManager::*)(int)>(&CameraManager::ActivateCamera));
}

void CameraManager::Awake() { eng::ClaimInstance(instance, this); }

void CameraManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void CameraManager::ActivateCamera(int camera, eng::Transform* target, eng::Transform* followTarget) {
    // Checked before the loop, since a bad index would otherwise switch off every camera.
    if (camera < 0 || camera >= static_cast<int>(vCams.size()) || !vCams[static_cast<size_t>(camera)]) {
        eng::log::Warn("CameraManager: no virtual camera {} (of {})", camera, vCams.size());
        return;
    }
    for (size_t i = 0; i < vCams.size(); ++i) {
        eng::VirtualCamera* v = vCams[i];
        if (!v) continue;
        bool live = static_cast<int>(i) == camera;
        v->gameObject->SetActive(live);
        // Follow changes only together with LookAt; a null followTarget beside a valid target
        // clears it.
        if (live && target) {
            v->LookAt = target;
            v->Follow = followTarget;
        }
    }
}

}  // namespace twang
