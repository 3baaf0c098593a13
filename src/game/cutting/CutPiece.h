#pragma once
// What a cut throws off when it is not a piece of rubber band: put on a band (a lock of hair, say),
// the cut spawns `piece` in place of the knife's band piece. The piece is an ordinary band piece
// (a Band with its tail and strip), so it flies, lands and counts exactly as a band's does; only
// its shape differs. Without one, a cut throws the knife's own pieces.
#include "engine/core/Component.h"
#include "engine/scene/Content.h"

namespace eng {
class Describer;
}

namespace twang {

class CutPiece : public eng::Component {
public:
    eng::TemplateRef piece;

    void Describe(eng::Describer& d);
};

}  // namespace twang
