#pragma once
// The scene "Level" waits here for the publisher's remote values (or for waiting on them to give
// up), then moves on to the play scene.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace twang {

class LevelStart : public eng::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    // The handler of the remote-ready event; moves on whatever it says.
    void RemoteReady(bool obj);
    void Init();

private:
    eng::Event<bool>::Token token_ = 0;
};

// The boot scene's one component: loads "MainScene" at once (it does not wait for remote values).
class WaitForRemoteConfigReady : public eng::Component {
public:
    void Awake() override;
    void LoadMainGameScene(bool isRemoteConfigReady);
};

}  // namespace twang
