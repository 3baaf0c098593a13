/*
 * Counts the uncut bands on real parts and decoys, and judges the level from those counts.
 * CheckBands refreshes the count vectors and hands over to CheckObjects, which releases freed
 * parts and then looks for a loss or a win. Awake must size the vectors first, since the loops
 * stop at the shorter of the object list and its counts. The placed_ flags and decided_ keep a
 * part from counting twice and a result from being replaced.
 */
#include "game/minigames/AlignManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/cutting/InputManager.h"
#include "game/minigames/MiniGameHud.h"
#include "game/minigames/PartBands.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(AlignManager);

void AlignManager::Describe(eng::Describer& d) {
    d.field("parts", parts);
    d.field("worngParts", worngParts);
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("startPos", startPos);
    // Without a real part the first check could never win (the win needs a freed part).
    d.require("parts", [this] { return !parts.empty() ? std::string() : std::string("needs at least one real part"); });
}

// The zeros written here are not real counts. CheckObjects takes 0 as freed, so it must run only
// after CheckBands has filled the vectors.
void AlignManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
    bandsinParts.assign(parts.size(), 0);
    totalBandsInParts.assign(parts.size(), 0);
    bandsinWrongParts.assign(worngParts.size(), 0);
    placed_.assign(parts.size(), 0);
}

void AlignManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void AlignManager::Start() {
    if (InputManager* knife = InputManager::instance; knife && knife->scissor && startPos)
        knife->scissor->transform.SetPosition(startPos->position());
    StartSequence(InitLater());
}

eng::Sequence AlignManager::InitLater() {
    co_await eng::Seconds(kPromptDelay);
    Init();
}

void AlignManager::Init() { minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText)); }

// Records the starting counts for reference; CheckObjects judges by the current counts alone.
void AlignManager::GetTotalNumberBands() {
    for (size_t i = 0; i < parts.size() && i < totalBandsInParts.size(); ++i) {
        totalBandsInParts[i] = UncutBands(parts[i]);
        eng::log::Debug("AlignManager: part {} holds {} bands", i, totalBandsInParts[i]);
    }
}

void AlignManager::CheckBands() {
    for (size_t i = 0; i < parts.size() && i < bandsinParts.size(); ++i) bandsinParts[i] = UncutBands(parts[i]);
    for (size_t i = 0; i < worngParts.size() && i < bandsinWrongParts.size(); ++i)
        bandsinWrongParts[i] = UncutBands(worngParts[i]);
    CheckObjects();
}

void AlignManager::CheckObjects() {
    // A stroke can free several parts in one frame; the first decision stands.
    if (decided_) return;
    // Parts come before decoys, so a part freed in the same recount as a decoy still gets its
    // animation although the level is lost.
    for (size_t i = 0; i < parts.size() && i < bandsinParts.size(); ++i) {
        // A freed part stays at 0 bands in later recounts, and without placed_ each of them would
        // raise winCount again.
        if (bandsinParts[i] > 0 || placed_[i]) continue;
        // Counted once, when it is freed; its animation carries it into place.
        placed_[i] = 1;
        // A missing animator only skips the movement; the part still counts towards the win.
        if (auto* anim = parts[i] ? parts[i]->GetComponent<eng::Animator>() : nullptr) anim->SetEnabled(true);
        winCount += 1;
    }
    // Decoys are judged before the win, so freeing the last real part and a decoy in one recount
    // loses.
    for (size_t i = 0; i < worngParts.size() && i < bandsinWrongParts.size(); ++i) {
        if (bandsinWrongParts[i] > 0) continue;
        decided_ = true;
        minigame_hud::HidePromptShowSolution();
        minigame_hud::SetFailure(minigame_hud::Localised(miniGameWrongText));
        minigame_hud::Lose();
        return;
    }
    // With three parts, winCount must climb to 3. The test against 0 keeps an empty parts list
    // from winning as 0 of 0.
    if (winCount != 0 && winCount == static_cast<int>(parts.size())) {
        decided_ = true;
        for (eng::SceneObject* decoy : worngParts) Show(decoy, false);
        minigame_hud::HidePromptShowSolution();
        minigame_hud::SetSolution(minigame_hud::Localised(miniGameSolutionText));
        minigame_hud::Win();
    }
}

}  // namespace twang
