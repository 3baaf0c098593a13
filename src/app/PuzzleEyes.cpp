#include "app/PuzzleEyes.h"

#include "app/eyes/Eyes.h"

namespace twang {

// Each kind's reader is a function-local static of its own file; a kind missing here has every
// band cut.
PuzzleEyes* EyesFor(GameType kind) {
    switch (kind) {
        case GameType::Math:
            return &MathEyes();
        case GameType::Tetris:
            return &TetrisEyes();
        case GameType::TicTacToe:
            return &TicTacToeEyes();
        case GameType::BombDiffuse:
            return &BombEyes();
        case GameType::FindObject:
            return &FindObjectEyes();
        case GameType::Lights:
            return &LightsEyes();
        case GameType::BalloonCut:
            return &BalloonCutEyes();
        case GameType::Align:
            return &AlignEyes();
        case GameType::JigSaw:
            return &JigSawEyes();
        case GameType::CutTheRope:
            return &CutTheRopeEyes();
        case GameType::PullThePin:
            return &PullPinEyes();
        case GameType::Shooting:
            return &ShootingEyes();
        default:
            return nullptr;
    }
}

}  // namespace twang
