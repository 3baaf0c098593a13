/*
 * Writes the puzzles' lines to the HUD and announces their outcome. The text and visibility
 * helpers do nothing when there is no UIController, and Win and Lose skip whichever manager is
 * absent, so callers need no checks of their own.
 */
#include "game/minigames/MiniGameHud.h"

#include "engine/text/Localization.h"
#include "game/flow/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang::minigame_hud {

std::string Localised(std::string_view key) { return eng::Localization::Get().Translate(key); }

void ShowPrompt(std::string_view text) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    Show(ObjectOf(ui->hud.miniGameText), true);
    SetText(ui->hud.miniGameText, text);
}

void HidePromptShowSolution() {
    UIController* ui = UIController::instance;
    if (!ui) return;
    Show(ObjectOf(ui->hud.miniGameText), false);
    Show(ObjectOf(ui->hud.miniGameSolution), true);
}

// Sets the text without showing the line; HidePromptShowSolution makes it visible.
void SetSolution(std::string_view text) {
    if (UIController* ui = UIController::instance) SetText(ui->hud.miniGameSolution, text);
}

void SetFailure(std::string_view text) {
    if (UIController* ui = UIController::instance) SetText(ui->hud.LevelFailed, text);
}

void ShowGameOverBlast() {
    if (UIController* ui = UIController::instance) Show(ui->levelEnd.gameOverBlast, true);
}

void Win() {
    // Reported as one more than the stored count: 4 goes out as 5. The report comes first, so
    // nothing the state change sets off can alter that number.
    if (AnalyticsManager* a = AnalyticsManager::instance) a->LevelComplete("level", Progress::LEVELCOUNT.plus(1));
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
}

// Writes no reason itself, so a caller that wants one shown calls SetFailure first.
void Lose() {
    if (AnalyticsManager* a = AnalyticsManager::instance) a->LevelFailed("level", Progress::LEVELCOUNT.plus(1));
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Lose);
}

}  // namespace twang::minigame_hud
