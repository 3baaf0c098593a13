/*
 * Runs the puzzle of two band marks on top of BandPuzzle: the bands are gathered once into two
 * lists, and each Recount derives the totals from those still active.
 */
#include "game/minigames/TicTacToeManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace twang {

ENG_COMPONENT(TicTacToeManager);

void TicTacToeManager::Describe(eng::Describer& d) {
    DescribeTexts(d);
    d.field("Solution", Solution);
    d.field("Wrong", Wrong);
    d.require("Solution", [this] { return GroupRule(Solution, 1); });
    d.require("Wrong", [this] { return GroupRule(Wrong, 1); });
}

void TicTacToeManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void TicTacToeManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void TicTacToeManager::Start() { StartSequence(InitAfter(0.3f)); }

void TicTacToeManager::GetTotalNumberBands() {
    // Collecting starts at child 1, which leaves the tile at child 0 out of the totals.
    Collect(Solution, 1, solutionBands);
    Collect(Wrong, 1, wrongBands);
    totalSolutionBands = static_cast<int>(solutionBands.size());
    totalWrongBands = static_cast<int>(wrongBands.size());
}

// Needs the lists from GetTotalNumberBands; the first argument to Judge says that no wrong band is
// left.
BandPuzzle::Verdict TicTacToeManager::Recount() {
    totalSolutionBands = CountActive(solutionBands);
    totalWrongBands = CountActive(wrongBands);
    return Judge(totalWrongBands <= 0, totalSolutionBands);
}

}  // namespace twang
