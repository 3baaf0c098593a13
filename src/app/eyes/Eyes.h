#pragma once
// The readers of the band puzzles, one per kind (each in its own file), and what they share:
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

namespace eyes {

// The bands of `group` still standing, in the group's order.
void Standing(const std::vector<eng::SceneObject*>& group, std::vector<eng::SceneObject*>& out);
// The game-over screen shows `puzzle`'s failure line, translated, on its failure text.
bool FailureLineShown(const BandPuzzle* puzzle, std::string& expected);

}  // namespace eyes
}  // namespace twang
