/*
 * Answers two questions for the puzzle readers: which objects of a group are still active, and
 * whether the HUD's failure text is visible and equal to a translated line.
 */
#include "app/eyes/Eyes.h"

#include "engine/core/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/minigames/BandPuzzle.h"
#include "game/ui/UIController.h"

namespace twang::eyes {

void Standing(const std::vector<eng::SceneObject*>& group, std::vector<eng::SceneObject*>& out) {
    for (eng::SceneObject* b : group)
        if (b && b->activeInHierarchy()) out.push_back(b);
}

// `expected` is filled before the first return, so the caller has the wanted text even without a
// HUD.
bool FailureLineShown(const std::string& key, std::string& expected) {
    expected = eng::Localization::Get().Translate(key);
    UIController* ui = UIController::instance;
    if (!ui || !ui->hud.LevelFailed) return false;
    return ui->hud.LevelFailed->gameObject->activeInHierarchy() && ui->hud.LevelFailed->text == expected;
}

bool FailureLineShown(const BandPuzzle* puzzle, std::string& expected) {
    if (!puzzle) {
        expected = "(no puzzle)";
        return false;
    }
    return FailureLineShown(puzzle->miniGameWrongText, expected);
}

}  // namespace twang::eyes
