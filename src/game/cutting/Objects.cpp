/*
 * Turns its object by speed times the frame time, so 100 over a 0.02 s frame is 2 degrees; a loss
 * does not stop it.
 */
#include "game/cutting/Objects.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"

namespace twang {

ENG_COMPONENT(Objects);

void Objects::Describe(eng::Describer& d) { d.field("speed", speed); }

void Objects::Update() {
    if (GameManager::Instance && GameManager::Instance->currentGamePlayState == GameManager::GamePlayState::Win) return;
    transform->Rotate({0, speed * eng::Time::deltaTime, 0});
}

}  // namespace twang
