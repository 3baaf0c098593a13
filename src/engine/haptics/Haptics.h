#pragma once
// The vibration facility. Two kinds of calls, each behind its own global switch:
//   - presets (named styles) and continuous vibration with intensity and sharpness, switched by
//     SetHapticsEnabled;
//   - four simple pulses (light, medium, heavy, failure), switched by SetPulsesEnabled.
// A call made while its switch is off does nothing but is still written to the log, marked not
// played. The capability queries say whether the device can vibrate at all and whether it can
// vary the strength.
//
// On a desktop the vibrator is a game controller's rumble (through SDL), when one with rumble is
// plugged in; without one every call still lands in the log. The log is a ring of the last
// kLogCapacity calls, oldest first, written without allocating; tests read it to see what the
// player would have felt.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Enum.h"

namespace eng {

class Engine;

// Stored in content by name and compared by value: never reorder, only append.
ENG_ENUM(HapticPreset, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact,
         SoftImpact, None)

ENG_ENUM(HapticCall, Preset, Continuous, StopContinuous, Light, Medium, Heavy, Failure)

struct HapticEvent {
    HapticCall call = HapticCall::Preset;
    HapticPreset preset = HapticPreset::None;  // Preset: the style; Continuous: the fallback
    float intensity = 0, sharpness = 0, duration = 0;
    bool fallback = false;  // Preset: may fall back to a plain vibration
    bool played = false;    // its switch was on
    bool rumbled = false;   // a controller felt it
    double time = 0;        // game time of the call
    double realTime = 0;
    int64_t frame = 0;
};

class Haptics {
public:
    static constexpr size_t kLogCapacity = 256;

    // Capabilities.
    static bool HasVibrator();
    static bool HasAmplitudeControl();
    // Pretend to be a given device (tests, and trying a phone's paths on a desktop).
    static void OverrideCapabilities(bool hasVibrator, bool hasAmplitudeControl);
    static void ClearCapabilityOverride();

    // The two global switches (both on at start).
    static void SetHapticsEnabled(bool on);
    static bool hapticsEnabled();
    static void SetPulsesEnabled(bool on);
    static bool pulsesEnabled();

    static void PlayPreset(HapticPreset preset, bool fallbackToVibrate = true);
    // intensity and sharpness in 0..1, duration in seconds. A device that cannot vary strength
    // plays `fallback` instead (nothing for None).
    static void PlayContinuous(float intensity, float sharpness, float duration,
                               HapticPreset fallback = HapticPreset::None);
    static void StopContinuous();
    static void Light();
    static void Medium();
    static void Heavy();
    static void Failure();

    // The log, oldest first.
    static size_t LogCount();
    static const HapticEvent& LogAt(size_t i);
    static const HapticEvent* Last();
    static std::vector<HapticEvent> LogCopy();
    static int CountPlayed(HapticCall call);
    static void ClearLog();

    // Switches on, log empty, no override, nothing rumbling (a new engine starts here).
    static void Reset();
};

// Plugs the facility into the frame: controller rumble on a desktop, and the timing of multi-pulse
// patterns. Calls work (and are logged) without it.
void InstallHaptics(Engine& engine);

}  // namespace eng
