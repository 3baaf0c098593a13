#pragma once
// The path of a cut piece: a straight line from the cut to the ground with an arc on top, up for
// a vertical piece and forward for a horizontal one. Largest (height x waveLength / 4) at t = 0.5.
#include "engine/core/Math.h"
#include "game/shared/CutRotation.h"

namespace twang {

struct BandFlight {
    eng::Vec3 start, end;
    float height = 1, waveLength = 1;
    CutRotation axis = CutRotation::Horizontal;

    eng::Vec3 At(float t) const {
        eng::Vec3 p = start + (end - start) * eng::Clamp01(t);
        float arc = (t - t * t) * height * waveLength;
        if (axis == CutRotation::Vertical)
            p.y += arc;
        else
            p.z += arc;
        return p;
    }
};

}  // namespace twang
