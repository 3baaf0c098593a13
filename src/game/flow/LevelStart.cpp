/*
 * Two small components that each ask for one scene change. LevelStart waits for the remote-values
 * event and goes through MainManager, while WaitForRemoteConfigReady calls the scene manager
 * directly from Awake.
 */
#include "game/flow/LevelStart.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/MainManager.h"
#include "game/services/PublisherServices.h"

namespace twang {

ENG_COMPONENT(LevelStart);
ENG_COMPONENT(WaitForRemoteConfigReady);

void LevelStart::Awake() {
    token_ = PublisherServices::RemoteValuesReady.Subscribe([this](bool ready) { RemoteReady(ready); });
}

void LevelStart::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the component.
    if (token_) PublisherServices::RemoteValuesReady.Unsubscribe(token_);
    token_ = 0;
}

void LevelStart::RemoteReady(bool) { Init(); }

void LevelStart::Init() { MainManager::SwitchScene("Gameplay"); }

void WaitForRemoteConfigReady::Awake() {
    eng::log::Info("ZK_DEBUG:: WaitForRemoteConfigReady: Awake");
    LoadMainGameScene(true);
}

void WaitForRemoteConfigReady::LoadMainGameScene(bool isRemoteConfigReady) {
    eng::log::Info("ZK_DEBUG:: WaitForRemoteConfigReady: LoadMainGameScene -> isRemoteConfigReady = {}",
                   isRemoteConfigReady ? "True" : "False");
    // MainManager lives in the scene loaded here, and SwitchScene does nothing without its
    // instance.
    if (auto* sm = eng::SceneManager::Current()) sm->LoadSceneAsync("MainScene");
}

}  // namespace twang
