#include "game/minigames/MiniGame.h"

namespace twang {

// Not the managers' usual claim: an older mini-game's object belongs to its own level template
// and goes with it, so the newer one only takes the slot.
void MiniGame::Awake() { current = this; }

void MiniGame::OnDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace twang
