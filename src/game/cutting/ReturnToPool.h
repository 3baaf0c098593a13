#pragma once
// Hands a spawned effect (a hit sound, cut particles, a balloon burst) back to the object pool
// once it has played, so the next cut reuses it instead of building another.
#include "engine/core/Component.h"

namespace eng {
class Describer;
}

namespace twang {

class ReturnToPool : public eng::Component {
public:
    float after = 1.0f;  // seconds of game time from the spawn

    void Describe(eng::Describer& d);
    void OnEnable() override;

private:
    eng::Sequence ReturnLater();
};

}  // namespace twang
