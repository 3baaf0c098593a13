/*
 * Judges a puzzle whose pieces must come free in list order. CheckBands recounts the whole bands
 * on the pieces and hands over to CheckObjects, which compares the index of each free piece with
 * order. A piece freed in turn starts its animator and moves order and winCount on; one freed
 * ahead of its turn loses. Either result sets decided_, which ends the judging.
 */
#include "game/minigames/JigSawManager.h"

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

ENG_COMPONENT(JigSawManager);

void JigSawManager::Describe(eng::Describer& d) {
    d.field("pieces", pieces);
    d.field("piecesIndicator", piecesIndicator);
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("startPos", startPos);
    d.require("pieces", [this] { return !pieces.empty() ? std::string() : std::string("needs at least one piece"); });
    // A turn without its indicator leaves the player guessing which piece comes next.
    d.require("piecesIndicator", [this] {
        return piecesIndicator.size() >= pieces.size()
                   ? std::string()
                   : std::string("has " + std::to_string(piecesIndicator.size()) + " indicators for " +
                                 std::to_string(pieces.size()) + " pieces");
    });
}

void JigSawManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
    // Both lists follow the index of pieces. The counting loops stop at the shorter length, so a
    // piece added after this point would go uncounted.
    bandsinPieces.assign(pieces.size(), 0);
    totalBandsInPieces.assign(pieces.size(), 0);
}

void JigSawManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void JigSawManager::Start() {
    if (InputManager* knife = InputManager::instance; knife && knife->scissor && startPos)
        knife->scissor->transform.SetPosition(startPos->position());
    // Not delayed like the prompt, so the indicator matching order is on from the start.
    SwitchIndication();
    StartSequence(InitLater());
}

eng::Sequence JigSawManager::InitLater() {
    co_await eng::Seconds(kPromptDelay);
    Init();
}

void JigSawManager::Init() { minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText)); }

void JigSawManager::GetTotalNumberBands() {
    for (size_t i = 0; i < pieces.size() && i < totalBandsInPieces.size(); ++i) {
        totalBandsInPieces[i] = UncutBands(pieces[i]);
        eng::log::Debug("JigSawManager: piece {} holds {} bands", i, totalBandsInPieces[i]);
    }
}

void JigSawManager::CheckBands() {
    // Every piece is counted before the first is judged, so one stroke that frees several is seen
    // as a whole.
    for (size_t i = 0; i < pieces.size() && i < bandsinPieces.size(); ++i) bandsinPieces[i] = UncutBands(pieces[i]);
    CheckObjects();
}

void JigSawManager::CheckObjects() {
    for (size_t i = 0; i < pieces.size() && i < bandsinPieces.size(); ++i) {
        // A stroke can free several pieces in one frame; the first decision stands.
        if (decided_) return;
        // Pieces placed earlier also have no bands left and get past this test; their index is
        // below turn, so neither branch below touches them.
        if (bandsinPieces[i] > 0) continue;
        // `order` is read afresh: placing piece i makes piece i + 1 the one whose turn it is
        // within this same pass.
        auto turn = static_cast<size_t>(order);
        // With order at 0, freeing pieces 0 and 1 in one stroke places both: i = 0 raises order to
        // 1, which i = 1 then matches. Freeing 0 and 2 instead loses, because 2 is greater than 1.
        if (i == turn) {
            auto* anim = pieces[i] ? pieces[i]->GetComponent<eng::Animator>() : nullptr;
            // A piece counts as placed when its animator goes from off to on. A piece with no
            // animator is counted at once.
            if (anim && anim->enabled()) continue;
            if (anim) anim->SetEnabled(true);
            order += 1;
            CheckWinState();
        } else if (i > turn) {
            decided_ = true;
            minigame_hud::HidePromptShowSolution();
            minigame_hud::SetFailure(minigame_hud::Localised(miniGameWrongText));
            minigame_hud::Lose();
        }
    }
}

void JigSawManager::SwitchIndication() {
    for (size_t i = 0; i < piecesIndicator.size(); ++i) {
        eng::SceneObject* indicator = piecesIndicator[i];
        if (!indicator) continue;
        bool now = static_cast<int>(i) == order;
        indicator->SetActive(now);
        if (auto* anim = indicator->GetComponent<eng::Animator>()) anim->SetEnabled(now);
    }
}

// Runs once for each piece placed, after order has moved on. The final piece returns before
// SwitchIndication, so its indicator is left as it is.
void JigSawManager::CheckWinState() {
    winCount += 1;
    if (winCount == static_cast<int>(pieces.size())) {
        decided_ = true;
        minigame_hud::HidePromptShowSolution();
        minigame_hud::SetSolution(minigame_hud::Localised(miniGameSolutionText));
        minigame_hud::Win();
        return;
    }
    SwitchIndication();
}

}  // namespace twang
