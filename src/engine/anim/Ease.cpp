/*
 * Turns linear progress into eased progress with one closed formula per curve, and turns curve
 * names from content into enum values. Evaluate clamps its input to 0..1 before it picks the
 * formula, so callers may pass progress that has run over. ParseEase tries a short alias table
 * before the enum's own names. Nothing here keeps state between calls.
 */
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace eng {

namespace {
// Four parabolas joined so that the value meets 1 at each bounce. With n = d * d, the first
// reaches 1 at t = 1/d (about 0.364), and the second starts there at n * (0.5/d)^2 + 0.75 = 0.25 +
// 0.75 = 1. Changing n or d alone breaks the joins.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Smooth:
            return t * t * (3.0f - 2.0f * t);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * kPi);
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) return (4.0f * t * t * ((c2 + 1.0f) * 2.0f * t - c2)) * 0.5f;
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
        }
        case Ease::OutElastic: {
            // At t = 1 the formula still gives about 1.0005, so both ends are returned exactly.
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::Step:
            return t >= 1.0f ? 1.0f : 0.0f;
    }
    return t;
}

// `out` keeps its old value when the name is unknown, so a caller can fill in a default first.
bool ParseEase(std::string_view name, Ease& out) {
    struct Alias {
        std::string_view word;
        Ease ease;
    };
    static constexpr Alias kAliases[] = {
        {"linear", Ease::Linear},   {"ease", Ease::Smooth}, {"easeInOut", Ease::Smooth}, {"easeIn", Ease::InQuad},
        {"easeOut", Ease::OutQuad}, {"step", Ease::Step},   {"constant", Ease::Step},
    };
    for (const Alias& a : kAliases)
        if (a.word == name) {
            out = a.ease;
            return true;
        }
    int v = DescribeEnum(Ease{}).Find(name);
    if (v < 0) return false;
    out = static_cast<Ease>(v);
    return true;
}

}  // namespace eng
