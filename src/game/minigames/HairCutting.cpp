/*
 * Sets up a hair level shortly after it appears. Start launches a sequence that waits kStartDelay
 * and then calls Init, which shows the prompt and moves the scissor. No cut is counted or judged
 * here.
 */
#include "game/minigames/HairCutting.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/cutting/InputManager.h"
#include "game/minigames/MiniGameHud.h"

namespace twang {

ENG_COMPONENT(HairCutting);

void HairCutting::Describe(eng::Describer& d) {
    d.field("KnifeStartPos", KnifeStartPos);
    d.field("miniGameText", miniGameText);
}

void HairCutting::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void HairCutting::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void HairCutting::Start() { StartSequence(InitLater()); }

eng::Sequence HairCutting::InitLater() {
    co_await eng::Seconds(kStartDelay);
    Init();
}

void HairCutting::Init() {
    minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText));
    // With no knife, scissor or start position the move is skipped, but the prompt has already
    // been shown.
    if (InputManager* knife = InputManager::instance; knife && knife->scissor && KnifeStartPos)
        knife->scissor->transform.SetPosition(KnifeStartPos->position());
}

}  // namespace twang
