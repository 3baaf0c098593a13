#pragma once
// The readers of the puzzles, one per kind (each in its own file), and what they share:
// the standing bands of a group, and the failure line a loss writes on the game-over screen.
#include <string>
#include <vector>

#include "app/PuzzleEyes.h"

namespace twang {

class BandPuzzle;

PuzzleEyes& MathEyes();
PuzzleEyes& TetrisEyes();
PuzzleEyes& TicTacToeEyes();
PuzzleEyes& BombEyes();
PuzzleEyes& FindObjectEyes();
PuzzleEyes& LightsEyes();
PuzzleEyes& BalloonCutEyes();
PuzzleEyes& AlignEyes();
PuzzleEyes& JigSawEyes();
PuzzleEyes& CutTheRopeEyes();
PuzzleEyes& PullPinEyes();
PuzzleEyes& ShootingEyes();

namespace eyes {

// The bands of `group` still standing, in the group's order.
void Standing(const std::vector<eng::SceneObject*>& group, std::vector<eng::SceneObject*>& out);
// The game-over screen shows the failure line `key`, translated, on its failure text.
bool FailureLineShown(const std::string& key, std::string& expected);
// The same for `puzzle`'s failure line.
bool FailureLineShown(const BandPuzzle* puzzle, std::string& expected);

}  // namespace eyes
}  // namespace twang
