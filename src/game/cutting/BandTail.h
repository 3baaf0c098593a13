#pragma once
// The bend of a cut piece: on the piece's first child, it curls the band strip of the second
// child. A landed piece curls to `curveY` degrees with a short elastic wobble whose size is
// `maxStretch`; while it flies both are 0 and the strip keeps its authored shape.
#include "engine/core/Component.h"

namespace eng {
class Describer;
class MeshFilter;
}  // namespace eng

namespace twang {

class BandTail : public eng::Component {
public:
    float curveY = 0;      // degrees of curl to settle at
    float maxStretch = 0;  // wobble size; 0 holds the curl still

    void Describe(eng::Describer& d);
    void Update() override;
    void OnSpawn() override;

    // Settles at once (tests and the pool).
    void Reset();
    float currentBend() const { return bend_; }

private:
    eng::MeshFilter* Strip();
    eng::MeshFilter* strip_ = nullptr;
    float bend_ = 0;
    float age_ = 0;
};

}  // namespace twang
