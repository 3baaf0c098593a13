#pragma once
// The axis of a drag (and of a band piece's flight): the knife locks the axis it moved along last.
#include "engine/core/Enum.h"

namespace twang {

ENG_ENUM(CutRotation, Horizontal, Vertical)

}  // namespace twang
