#pragma once
// The benches' wait for play: the game's own answer (GameView) to "a drag plays the level now",
// on a new load of the play scene when `before` names the game manager of the load before.
#include "app/GameView.h"
#include "engine/app/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/cutting/BandManger.h"
#include "game/flow/GameManager.h"

namespace bench_support {

inline bool InPlay(eng::Engine& e, twang::GameManager* before) {
    return twang::GameView(e).LevelInteractive() && twang::GameManager::Instance != before;
}

// Frames run until play (at most 5000).
inline int FramesUntilPlay(eng::Engine& e, twang::GameManager* before) {
    int n = 0;
    while (!InPlay(e, before) && n < 5000) {
        e.Frame();
        ++n;
    }
    return n;
}

// Keeps a band level going while the bot cuts: the bands come back before the last is cut, so
// the level never ends.
inline void KeepBandsComing() {
    twang::BandManger* bm = twang::BandManger::instance;
    if (!bm) return;
    int left = 0;
    for (eng::SceneObject* b : bm->bands) left += b->activeSelf() ? 1 : 0;
    if (left <= 4) bm->ResetBands();
}

}  // namespace bench_support
