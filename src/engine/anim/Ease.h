#pragma once
// Easing curves shared by animator keyframes and tweens: each maps progress 0..1 to eased 0..1
// (Back and Elastic overshoot on purpose; Step holds the start value until the end).
#include <string_view>

#include "engine/core/Enum.h"

namespace eng {

ENG_ENUM(Ease, Linear, Smooth, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
         InBack, OutBack, InOutBack, OutElastic, OutBounce, Step)

float Evaluate(Ease ease, float t);

// Content names curves either by the enum name or by the short words animators are written
// with: "linear", "ease" (smooth in and out), "easeIn", "easeOut", "step". False if unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace eng
