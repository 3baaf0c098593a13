/*
 * Turns haptic calls into timed motor bursts and keeps a ring log of them. Public calls that
 * vibrate or stop vibration first write a log entry, then, if their switch is on, hand a pattern
 * to Play, which sends the first burst at once and queues the rest. PumpHapticPatterns must be
 * called repeatedly to send those later bursts when they fall due. Switches, capability override,
 * device, log and queue share one State, so there is a single pattern at a time and a new one
 * replaces whatever was pending.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/haptics/HapticDevice.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// One burst of a pattern: the two motors' strengths for `ms`, `gap` ms after the previous one.
struct Burst {
    float low, high;
    int ms;
    int gap;
};

// Holds at most four bursts, the same size as State's queue and due arrays, which Play fills by
// the same index; a longer pattern needs all three enlarged.
struct Pattern {
    std::array<Burst, 4> bursts;
    int count;
};

// How each style feels on two rumble motors: impacts are one burst, notifications a few.
Pattern PresetPattern(HapticPreset p) {
    switch (p) {
        case HapticPreset::Selection:
            return {{{{0.0f, 0.3f, 15, 0}}}, 1};
        case HapticPreset::Success:
            return {{{{0.3f, 0.5f, 40, 0}, {0.5f, 0.8f, 60, 60}}}, 2};
        case HapticPreset::Warning:
            return {{{{0.6f, 0.4f, 60, 0}, {0.6f, 0.4f, 60, 80}}}, 2};
        case HapticPreset::Failure:
            return {{{{0.8f, 0.4f, 60, 0}, {0.8f, 0.4f, 60, 60}, {1.0f, 0.6f, 120, 60}}}, 3};
        case HapticPreset::LightImpact:
            return {{{{0.2f, 0.35f, 30, 0}}}, 1};
        case HapticPreset::MediumImpact:
            return {{{{0.45f, 0.5f, 45, 0}}}, 1};
        case HapticPreset::HeavyImpact:
            return {{{{0.85f, 0.7f, 70, 0}}}, 1};
        case HapticPreset::RigidImpact:
            return {{{{0.6f, 1.0f, 25, 0}}}, 1};
        case HapticPreset::SoftImpact:
            return {{{{0.35f, 0.15f, 60, 0}}}, 1};
        case HapticPreset::None:
            // A count of 0 makes Play return false without touching the motors, though bursts
            // still pending are dropped.
            return {{}, 0};
    }
    return {{}, 0};
}

struct State {
    bool hapticsOn = true;
    bool pulsesOn = true;
    bool overridden = false;
    bool vibrator = false;
    bool amplitude = false;
    // Not owned: it is never deleted here, so it must be replaced or set to null before the device
    // is destroyed.
    HapticDevice* device = nullptr;
    std::array<HapticEvent, Haptics::kLogCapacity> ring{};
    size_t head = 0;  // next write
    size_t count = 0;
    // The pattern being played: bursts still to come, due at real times.
    std::array<Burst, 4> queue{};
    // In seconds on the realtimeSinceStartup clock, so patterns keep their rhythm when game time
    // is scaled or stopped.
    std::array<double, 4> due{};
    // Bursts wait only while next < queued; setting both to 0 cancels the rest of a pattern.
    int queued = 0;
    int next = 0;
};

State& S() {
    static State s;
    return s;
}

// The slot is cleared first because the ring reuses it, and a stale field would otherwise show up
// in the new entry. Callers fill in the rest through the returned reference, which stays theirs
// until kLogCapacity further calls wrap around to it.
HapticEvent& Record(HapticCall call, bool played) {
    State& s = S();
    HapticEvent& e = s.ring[s.head];
    e = HapticEvent{};
    e.call = call;
    e.played = played;
    e.time = Time::time;
    e.realTime = Time::realtimeSinceStartup;
    e.frame = Time::frameCount;
    s.head = (s.head + 1) % Haptics::kLogCapacity;
    s.count = std::min(s.count + 1, Haptics::kLogCapacity);
    return e;
}

// Starts a pattern on the device; true if the device took it.
bool Play(const Pattern& p) {
    State& s = S();
    // Done before the device check, so even a pattern that cannot play cancels the previous one's
    // remaining bursts.
    s.queued = s.next = 0;
    if (!s.device || !s.device->CanRumble() || p.count == 0) return false;
    double at = Time::realtimeSinceStartup;
    for (int i = 0; i < p.count; ++i) {
        // A gap counts from the end of the previous burst. For Failure, 60 ms plus a 60 ms gap
        // puts the second burst at 0.12 s and the third at 0.24 s.
        if (i > 0) at += (p.bursts[static_cast<size_t>(i - 1)].ms + p.bursts[static_cast<size_t>(i)].gap) / 1000.0;
        s.queue[static_cast<size_t>(i)] = p.bursts[static_cast<size_t>(i)];
        s.due[static_cast<size_t>(i)] = at;
    }
    s.queued = p.count;
    const Burst& b = s.queue[0];
    s.next = 1;
    return s.device->Rumble(b.low, b.high, b.ms);
}

// Goes straight to Play without asking HasVibrator, so a capability override does not affect
// pulses. Returns the switch state, not whether a motor ran.
bool Pulse(HapticCall call, const Pattern& p) {
    bool on = S().pulsesOn;
    HapticEvent& e = Record(call, on);
    if (on) e.rumbled = Play(p);
    return on;
}

}  // namespace

void SetHapticDevice(HapticDevice* device) {
    State& s = S();
    // The outgoing device is silenced while its pointer is still held; setting the same device
    // again skips this but still drops pending bursts.
    if (s.device && s.device != device) s.device->Rumble(0, 0, 0);
    s.device = device;
    s.queued = s.next = 0;
}

void PumpHapticPatterns(double now) {
    State& s = S();
    // `now` must come from the same clock as `due`. After a long frame several bursts may be
    // overdue; they are sent in order, each replacing the one before.
    while (s.device && s.next < s.queued && s.due[static_cast<size_t>(s.next)] <= now) {
        const Burst& b = s.queue[static_cast<size_t>(s.next++)];
        s.device->Rumble(b.low, b.high, b.ms);
    }
}

bool Haptics::HasVibrator() {
    State& s = S();
    if (s.overridden) return s.vibrator;
    return s.device && s.device->CanRumble();
}

bool Haptics::HasAmplitudeControl() {
    State& s = S();
    if (s.overridden) return s.amplitude;
    // Rumble motors take a strength per call.
    return s.device && s.device->CanRumble();
}

void Haptics::OverrideCapabilities(bool hasVibrator, bool hasAmplitudeControl) {
    State& s = S();
    s.overridden = true;
    s.vibrator = hasVibrator;
    s.amplitude = hasAmplitudeControl;
}

void Haptics::ClearCapabilityOverride() { S().overridden = false; }

void Haptics::SetHapticsEnabled(bool on) {
    S().hapticsOn = on;
    if (!on) {
        // Whatever runs stops with the switch.
        State& s = S();
        // Queue and motors are shared with the simple pulses, so a pulse under way is cut too,
        // although its own switch stays on.
        s.queued = s.next = 0;
        if (s.device) s.device->Rumble(0, 0, 0);
    }
}
bool Haptics::hapticsEnabled() { return S().hapticsOn; }
void Haptics::SetPulsesEnabled(bool on) { S().pulsesOn = on; }
bool Haptics::pulsesEnabled() { return S().pulsesOn; }

void Haptics::PlayPreset(HapticPreset preset, bool fallbackToVibrate) {
    bool on = S().hapticsOn;
    HapticEvent& e = Record(HapticCall::Preset, on);
    e.preset = preset;
    e.fallback = fallbackToVibrate;
    if (!on) return;
    if (HasVibrator())
        e.rumbled = Play(PresetPattern(preset));
    else if (fallbackToVibrate && preset != HapticPreset::None)
        e.rumbled = Play({{{{0.5f, 0.5f, 50, 0}}}, 1});
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration, HapticPreset fallback) {
    bool on = S().hapticsOn;
    HapticEvent& e = Record(HapticCall::Continuous, on);
    e.intensity = Clamp01(intensity);
    e.sharpness = Clamp01(sharpness);
    e.duration = std::max(0.0f, duration);
    e.preset = fallback;
    if (!on) return;
    if (HasAmplitudeControl()) {
        // Sharp vibration lives on the light motor, dull on the heavy one.
        float low = e.intensity * (1.0f - 0.6f * e.sharpness);
        float high = e.intensity * (0.4f + 0.6f * e.sharpness);
        int ms = static_cast<int>(e.duration * 1000.0f);
        e.rumbled = Play({{{{low, high, ms, 0}}}, 1});
    } else if (HasVibrator()) {
        e.rumbled = Play(PresetPattern(fallback));
    }
}

void Haptics::StopContinuous() {
    HapticEvent& e = Record(HapticCall::StopContinuous, true);
    State& s = S();
    s.queued = s.next = 0;
    if (s.device) e.rumbled = s.device->Rumble(0, 0, 0);
}

void Haptics::Light() { Pulse(HapticCall::Light, PresetPattern(HapticPreset::LightImpact)); }
void Haptics::Medium() { Pulse(HapticCall::Medium, PresetPattern(HapticPreset::MediumImpact)); }
void Haptics::Heavy() { Pulse(HapticCall::Heavy, PresetPattern(HapticPreset::HeavyImpact)); }
void Haptics::Failure() { Pulse(HapticCall::Failure, PresetPattern(HapticPreset::Failure)); }

size_t Haptics::LogCount() { return S().count; }

const HapticEvent& Haptics::LogAt(size_t i) {
    State& s = S();
    // After 300 calls head is 44 and count 256, so the oldest entry is slot 44; after 3 calls it
    // is slot 0. An index past the end yields the newest entry.
    size_t oldest = (s.head + kLogCapacity - s.count) % kLogCapacity;
    return s.ring[(oldest + std::min(i, s.count ? s.count - 1 : 0)) % kLogCapacity];
}

const HapticEvent* Haptics::Last() {
    State& s = S();
    return s.count ? &s.ring[(s.head + kLogCapacity - 1) % kLogCapacity] : nullptr;
}

std::vector<HapticEvent> Haptics::LogCopy() {
    std::vector<HapticEvent> out;
    for (size_t i = 0; i < LogCount(); ++i) out.push_back(LogAt(i));
    return out;
}

// Counts calls whose switch was on, whether or not a controller rumbled, and only among those
// still in the ring.
int Haptics::CountPlayed(HapticCall call) {
    int n = 0;
    for (size_t i = 0; i < LogCount(); ++i) n += (LogAt(i).call == call && LogAt(i).played) ? 1 : 0;
    return n;
}

void Haptics::ClearLog() {
    S().head = 0;
    S().count = 0;
}

// The device stays plugged in; only its rumble and pending bursts are stopped.
void Haptics::Reset() {
    State& s = S();
    s.hapticsOn = s.pulsesOn = true;
    s.overridden = false;
    s.queued = s.next = 0;
    if (s.device) s.device->Rumble(0, 0, 0);
    ClearLog();
}

}  // namespace eng
