#include "app/PuzzleEyes.h"

namespace twang {

PuzzleEyes* BalloonCutEyes();
PuzzleEyes* AlignEyes();
PuzzleEyes* JigSawEyes();
PuzzleEyes* CutTheRopeEyes();

// Each kind's reader is a function-local static of its own file; a kind missing here has every
// band cut.
PuzzleEyes* EyesFor(GameType kind) {
    switch (kind) {
        case GameType::BalloonCut: return BalloonCutEyes();
        case GameType::Align: return AlignEyes();
        case GameType::JigSaw: return JigSawEyes();
        case GameType::CutTheRope: return CutTheRopeEyes();
        default: return nullptr;
    }
}

}  // namespace twang
