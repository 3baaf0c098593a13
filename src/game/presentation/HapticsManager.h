#pragma once
// Game moments turned into vibration: the buzz of each cut in the held knife's style, the rising
// pattern that announces the bonus knife and the double pulse of a coin payout. Single pulses
// (a lost level, shop taps, the pinata's cracks) go to the haptics facility directly. Every
// pattern is silent while vibration is switched off in the settings, because the settings turn
// the facility's switches off.
#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "game/shared/KnifeTypes.h"

namespace eng {
class Describer;
}

namespace twang {

class HapticsManager : public eng::Component {
public:
    // The newest one wins; the older one's object goes.
    static inline HapticsManager* instance = nullptr;

    // The current knife's cut style, set whenever the knife changes.
    HapticPreset currentHaptics = HapticPreset::LightImpact;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // The cut buzz of `currentHaptics`.
    void PlayKnifeHaptic();
    // The bonus knife's announcement, 1.2 s from the first pulse to the failure-style last one.
    // ContinusHaptics and CoinContinusHaptics are the names the game's design spells.
    eng::Sequence ContinusHaptics();
    // The coin payout's double pulse after `delay` seconds, run on this component.
    void CoinContinusHaptics(float delay);
    eng::Sequence CoinHaptics(float delay);
    // For controls and animation events: a long rumble, and its stop.
    void PlayContinousHaptic();
    void Stop();

private:
    // The pulse a device without a preset-capable vibrator plays for `currentHaptics`.
    void PulseForPreset();
};

}  // namespace twang
