#pragma once
// The swinging needle of the chest bonus: while it swings it shows the coins its angle would
// pay (the pinata's coins times the multiplier under the needle), and when the player claims,
// the angle at that moment fixes the multiplied coins the video pays.
//
// The multiplier is largest with the needle upright and falls by one every `maxCount` / `splits`
// degrees to either side: |(|z| / step) - maxMultiplier|.
#include "engine/core/Component.h"

namespace eng {
class Describer;
}

namespace twang {

class CounterArrow : public eng::Component {
public:
    float maxCount = 36;    // degrees of the full scale
    float splits = 3;       // parts of the full scale
    int maxMultiplier = 5;  // with the needle upright
    bool startCounter = false;
    int multipliedCoins = 0;

    void Describe(eng::Describer& d);
    // After the animators: the coins are those of the angle shown this frame.
    void LateUpdate() override;
    // Freezes the needle where it is and hands its coins to the pinata.
    void StopArrow();

    // The multiplier for a needle at `z` degrees (any turn; 300 counts as -60).
    static float Multiplier(float z, float maxCount, float splits, int maxMultiplier);

private:
    void ShowCoins();
    int shown_ = -1;
};

}  // namespace twang
