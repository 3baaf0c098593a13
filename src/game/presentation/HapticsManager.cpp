/*
 * Turns the held knife's style and two fixed patterns into calls on the haptics facility. The
 * knife cut and the long rumble first ask what the device can do and fall back to one plain pulse
 * chosen from `currentHaptics`. The patterns are sequences that wait between pulses: the coin one
 * is started here on this component, while ContinusHaptics is handed back for its caller to run.
 */
#include "game/presentation/HapticsManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/haptics/Haptics.h"

namespace twang {

ENG_COMPONENT(HapticsManager);

void HapticsManager::Describe(eng::Describer& d) {
    d.field("currentHaptics", currentHaptics);
    d.method("PlayContinousHaptic", &HapticsManager::PlayContinousHaptic);
    d.method("Stop", &HapticsManager::Stop);
}

void HapticsManager::Awake() { eng::ClaimInstance(instance, this); }
void HapticsManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void HapticsManager::PulseForPreset() {
    switch (currentHaptics) {
        case HapticPreset::LightImpact:
        case HapticPreset::SoftImpact:
            eng::Haptics::Light();
            break;
        case HapticPreset::MediumImpact:
            eng::Haptics::Medium();
            break;
        case HapticPreset::HeavyImpact:
        case HapticPreset::RigidImpact:
            eng::Haptics::Heavy();
            break;
        default:
            break;  // the notification styles have no plain pulse of their own
    }
}

void HapticsManager::PlayKnifeHaptic() {
    if (eng::Haptics::HasVibrator())
        eng::Haptics::PlayPreset(currentHaptics, false);
    else
        PulseForPreset();
}

// The pulses fall at 0, 0.2, 0.4, 0.6, 0.8 and 1.2 s; the longer last gap sets the closing one
// apart.
eng::Sequence HapticsManager::ContinusHaptics() {
    eng::Haptics::Light();
    co_await eng::Seconds(0.2f);
    eng::Haptics::Light();
    co_await eng::Seconds(0.2f);
    eng::Haptics::Light();
    co_await eng::Seconds(0.2f);
    eng::Haptics::Medium();
    co_await eng::Seconds(0.2f);
    eng::Haptics::Medium();
    co_await eng::Seconds(0.4f);
    eng::Haptics::Failure();
}

void HapticsManager::CoinContinusHaptics(float delay) { StartSequence(CoinHaptics(delay)); }

eng::Sequence HapticsManager::CoinHaptics(float delay) {
    // No wait at all for an immediate payout (a wait always lasts at least a frame).
    if (delay > 0) co_await eng::Seconds(delay);
    // With a delay of 0.5 the two pulses come at 0.5 s and 0.7 s.
    eng::Haptics::Medium();
    co_await eng::Seconds(0.2f);
    eng::Haptics::Medium();
}

void HapticsManager::PlayContinousHaptic() {
    // The long rumble needs amplitude control, a stricter question than the one PlayKnifeHaptic
    // asks.
    if (eng::Haptics::HasAmplitudeControl())
        eng::Haptics::PlayContinuous(0.6f, 0.5f, 3.5f, HapticPreset::None);
    else
        PulseForPreset();
}

void HapticsManager::Stop() { eng::Haptics::StopContinuous(); }

}  // namespace twang
