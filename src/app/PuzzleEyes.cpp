#include "app/PuzzleEyes.h"

namespace twang {

// Each kind's reader is a function-local static of its own file; a kind missing here has every
// band cut.
PuzzleEyes* EyesFor(GameType kind) {
    switch (kind) {
        default: return nullptr;
    }
}

}  // namespace twang
