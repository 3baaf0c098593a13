/*
 * Decides between two numbers built of bands by counting what is left of each. GetTotalNumberBands
 * collects the band lists and Recount counts their active members, so collecting must come first:
 * with empty lists the wrong number would already count as fully cut.
 */
#include "game/minigames/NumberManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(NumberManager);

void NumberManager::Describe(eng::Describer& d) {
    DescribeTexts(d);
    d.field("Numbers", Numbers);
    d.field("Solution", Solution);
    d.field("WrongNumber", WrongNumber);
    d.field("solutionBoard", solutionBoard);
    d.field("wrongBoard", wrongBoard);
    d.require("Solution", [this] { return GroupRule(Solution, 1); });
    d.require("WrongNumber", [this] { return GroupRule(WrongNumber, 1); });
}

void NumberManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void NumberManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void NumberManager::Start() { StartSequence(InitAfter(0.3f)); }

void NumberManager::GetTotalNumberBands() {
    Collect(Solution, 1, solutionBands);
    Collect(WrongNumber, 1, wrongNumberBands);
    totalSolutionBands = static_cast<int>(solutionBands.size());
    totalWrongNumberBands = static_cast<int>(wrongNumberBands.size());
}

BandPuzzle::Verdict NumberManager::Recount() {
    totalSolutionBands = CountActive(solutionBands);
    totalWrongNumberBands = CountActive(wrongNumberBands);
    // The wrong number counts against the player only at zero: if it has 3 bands, cutting 2 leaves
    // 1 and the first argument stays false.
    return Judge(totalWrongNumberBands <= 0, totalSolutionBands);
}

void NumberManager::OnLost() {
    Show(wrongBoard, true);
    Hide(wrongNumberBands);
}

void NumberManager::OnWon() {
    Show(solutionBoard, true);
    // The wrong number goes as a whole, while the solution loses only its collected bands.
    Show(WrongNumber, false);
    Hide(solutionBands);
}

}  // namespace twang
