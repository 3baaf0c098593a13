/*
 * Checks the static haptics interface at two levels: what the call log records and what reaches a
 * motor device. A fake device notes each rumble with the engine's time, so being logged, being let
 * through by a switch and actually rumbling can be tested apart. The switches, log, capability
 * override and attached device are shared state outside the fixture. Setting up a new engine with
 * haptics resets the first three, and TearDown detaches the device. Patterns of several bursts
 * play out over frames, so tests run frames before counting them.
 */
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/haptics/HapticDevice.h"
#include "engine/time/Time.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Stands in for a controller's motors.
struct FakeMotors final : HapticDevice {
    struct Call {
        float low, high;
        int ms;
        double at;
    };
    // Requests in the order they came. A stop is recorded too, as a call with `ms` 0.
    std::vector<Call> calls;
    bool CanRumble() const override { return true; }
    bool Rumble(float low, float high, int ms) override {
        // Stamped with the engine's time, so gaps between calls can be checked against the number
        // of frames run.
        calls.push_back({low, high, ms, Time::realtimeSinceStartup});
        return true;
    }
};

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/Empty.json", R"({"objects": []})");
        EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<Engine>(cfg);
        InstallHaptics(*engine);
    }
    // Null means no device. GoogleTest runs this before the fixture's members are destroyed, even
    // after a fatal assertion.
    void TearDown() override { SetHapticDevice(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    testing_support::TempDir assets;
    FakeMotors motors;  // attached by the tests that feel the motors; detached before it goes
    std::unique_ptr<Engine> engine;
};

TEST_F(HapticsTest, EveryCallIsLoggedInOrderWithItsParameters) {
    EXPECT_FALSE(Haptics::HasVibrator()) << "a desktop without a controller";
    EXPECT_FALSE(Haptics::HasAmplitudeControl());
    Frames(3);
    Haptics::PlayPreset(HapticPreset::HeavyImpact, false);
    Frames(18);  // 0.2 s
    Haptics::Light();
    Haptics::PlayContinuous(0.6f, 0.5f, 3.5f, HapticPreset::None);
    Haptics::StopContinuous();
    Haptics::Failure();

    ASSERT_EQ(Haptics::LogCount(), 5u);
    const HapticEvent& preset = Haptics::LogAt(0);
    EXPECT_EQ(preset.call, HapticCall::Preset);
    EXPECT_EQ(preset.preset, HapticPreset::HeavyImpact);
    EXPECT_FALSE(preset.fallback);
    // `played` means that the switches let the call through, not that anything moved: without a
    // device it is true while `rumbled` is false.
    EXPECT_TRUE(preset.played);
    EXPECT_FALSE(preset.rumbled) << "nothing to rumble here";
    EXPECT_EQ(Haptics::LogAt(1).call, HapticCall::Light);
    EXPECT_NEAR(Haptics::LogAt(1).time - preset.time, 0.2, 1e-4);
    EXPECT_EQ(Haptics::LogAt(1).frame - preset.frame, 18);
    const HapticEvent& cont = Haptics::LogAt(2);
    EXPECT_EQ(cont.call, HapticCall::Continuous);
    EXPECT_FLOAT_EQ(cont.intensity, 0.6f);
    EXPECT_FLOAT_EQ(cont.sharpness, 0.5f);
    EXPECT_FLOAT_EQ(cont.duration, 3.5f);
    EXPECT_EQ(Haptics::LogAt(3).call, HapticCall::StopContinuous);
    EXPECT_EQ(Haptics::Last()->call, HapticCall::Failure);
    EXPECT_EQ(Haptics::CountPlayed(HapticCall::Light), 1);
}

TEST_F(HapticsTest, EachSwitchSilencesItsOwnCalls) {
    struct Case {
        bool haptics, pulses;
        bool presetPlays, continuousPlays, pulsePlays;
    };
    // The haptics switch governs presets and continuous vibration, the pulses switch Light,
    // Medium, Heavy and Failure. In the second row only the pulses play.
    const Case cases[] = {
        {true, true, true, true, true},
        {false, true, false, false, true},
        {true, false, true, true, false},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "haptics " << c.haptics << ", pulses " << c.pulses);
        // Starts each case at index 0, so positions 0 to 6 match the seven calls below.
        Haptics::ClearLog();
        Haptics::SetHapticsEnabled(c.haptics);
        Haptics::SetPulsesEnabled(c.pulses);
        EXPECT_EQ(Haptics::hapticsEnabled(), c.haptics);
        EXPECT_EQ(Haptics::pulsesEnabled(), c.pulses);
        Haptics::PlayPreset(HapticPreset::Success);
        Haptics::PlayContinuous(1, 1, 1);
        Haptics::Light();
        Haptics::Medium();
        Haptics::Heavy();
        Haptics::Failure();
        Haptics::StopContinuous();
        ASSERT_EQ(Haptics::LogCount(), 7u) << "silenced calls are still written down";
        EXPECT_EQ(Haptics::LogAt(0).played, c.presetPlays);
        EXPECT_EQ(Haptics::LogAt(1).played, c.continuousPlays);
        // Positions 2 to 5 hold the four pulse calls.
        for (size_t i = 2; i < 6; ++i) EXPECT_EQ(Haptics::LogAt(i).played, c.pulsePlays) << i;
        EXPECT_TRUE(Haptics::LogAt(6).played) << "stopping always works";
    }
}

TEST_F(HapticsTest, SwitchedOffMeansTheMotorsStayStill) {
    SetHapticDevice(&motors);
    Haptics::SetHapticsEnabled(false);
    Haptics::SetPulsesEnabled(false);
    // Later counts are relative to this one, so anything sent while attaching the device or
    // switching off does not matter.
    size_t before = motors.calls.size();
    Haptics::PlayPreset(HapticPreset::HeavyImpact);
    Haptics::PlayContinuous(0.6f, 0.5f, 3.5f);
    Haptics::Heavy();
    Haptics::Failure();
    // Thirty frames are 0.33 s, long enough for the later bursts of Failure, due at 0.12 and 0.24
    // s, to show up if they had been queued.
    Frames(30);
    EXPECT_EQ(motors.calls.size(), before);
    Haptics::SetPulsesEnabled(true);
    Haptics::Heavy();
    ASSERT_EQ(motors.calls.size(), before + 1);
    EXPECT_TRUE(Haptics::Last()->rumbled);
}

TEST_F(HapticsTest, CapabilitiesFollowTheDeviceOrTheOverride) {
    SetHapticDevice(&motors);
    EXPECT_TRUE(Haptics::HasVibrator());
    EXPECT_TRUE(Haptics::HasAmplitudeControl());

    // Continuous vibration on a device without strength control plays its fallback preset.
    Haptics::OverrideCapabilities(true, false);
    EXPECT_TRUE(Haptics::HasVibrator());
    // The same motors are still attached, so the changed answer comes from the override alone,
    // which outranks the device.
    EXPECT_FALSE(Haptics::HasAmplitudeControl());
    motors.calls.clear();
    Haptics::PlayContinuous(0.6f, 0.5f, 3.5f, HapticPreset::None);
    EXPECT_TRUE(motors.calls.empty()) << "fallback None: nothing";
    Haptics::PlayContinuous(0.6f, 0.5f, 3.5f, HapticPreset::RigidImpact);
    ASSERT_EQ(motors.calls.size(), 1u);
    EXPECT_EQ(motors.calls[0].ms, 25);

    Haptics::OverrideCapabilities(true, true);
    motors.calls.clear();
    Haptics::PlayContinuous(0.6f, 0.5f, 3.5f);
    ASSERT_EQ(motors.calls.size(), 1u);
    // The 3.5 s arrive as one request of 3500 ms, unlike the 25 ms of the fallback preset above.
    EXPECT_EQ(motors.calls[0].ms, 3500);
    EXPECT_GT(motors.calls[0].low + motors.calls[0].high, 0.5f);
    Haptics::StopContinuous();
    EXPECT_EQ(motors.calls.back().ms, 0);

    // Presets with no vibrator: a plain buzz when the caller allows the fallback, else nothing.
    Haptics::OverrideCapabilities(false, false);
    motors.calls.clear();
    Haptics::PlayPreset(HapticPreset::HeavyImpact, false);
    EXPECT_TRUE(motors.calls.empty());
    Haptics::PlayPreset(HapticPreset::HeavyImpact, true);
    EXPECT_EQ(motors.calls.size(), 1u);

    // From here the answer follows the device again, and with that detached there is no vibrator.
    Haptics::ClearCapabilityOverride();
    SetHapticDevice(nullptr);
    EXPECT_FALSE(Haptics::HasVibrator());
}

TEST_F(HapticsTest, MultiBurstPatternsKeepTheirTiming) {
    SetHapticDevice(&motors);
    Frames(2);
    Haptics::Failure();  // three bursts: 60 ms, 60 ms gap, 60 ms, 60 ms gap, 120 ms
    // Half a second, longer than the whole pattern of 360 ms.
    Frames(45);
    ASSERT_EQ(motors.calls.size(), 3u);
    // Bursts start on frame boundaries, so a gap can be off by one frame, 1/90 s or 0.0111, just
    // inside the tolerance.
    EXPECT_NEAR(motors.calls[1].at - motors.calls[0].at, 0.12, 0.012);
    EXPECT_NEAR(motors.calls[2].at - motors.calls[0].at, 0.24, 0.012);
    EXPECT_EQ(motors.calls[2].ms, 120);

    // A new call replaces the rest of a running pattern.
    motors.calls.clear();
    Haptics::Failure();
    Haptics::Light();
    Frames(45);
    // The first burst of Failure and the one of Light. The bursts due at 0.12 and 0.24 s were
    // dropped.
    EXPECT_EQ(motors.calls.size(), 2u);
}

TEST_F(HapticsTest, TheLogKeepsTheLatestCallsWithoutGrowing) {
    for (int i = 0; i < 300; ++i) {
        // Odd calls are Light and even ones presets, so an entry's kind shows whether the log
        // begins at the right call.
        if (i % 2)
            Haptics::Light();
        else
            Haptics::PlayPreset(static_cast<HapticPreset>(i % 10));
    }
    ASSERT_EQ(Haptics::LogCount(), Haptics::kLogCapacity);
    // The oldest kept is call 300 - 256 = 44, a preset (even).
    EXPECT_EQ(Haptics::LogAt(0).call, HapticCall::Preset);
    // Call 44 was made with preset 44 % 10 = 4, which pins down the exact entry and not just its
    // kind.
    EXPECT_EQ(Haptics::LogAt(0).preset, static_cast<HapticPreset>(44 % 10));
    EXPECT_EQ(Haptics::LogAt(1).call, HapticCall::Light);
    EXPECT_EQ(Haptics::Last()->call, HapticCall::Light);
    Haptics::ClearLog();
    EXPECT_EQ(Haptics::LogCount(), 0u);
    EXPECT_EQ(Haptics::Last(), nullptr);
}

TEST_F(HapticsTest, ANewEngineStartsWithBothSwitchesOnAndAnEmptyLog) {
    // Each setting is moved off its starting value first, so the checks at the end cannot pass
    // unless something reset it.
    Haptics::SetHapticsEnabled(false);
    Haptics::SetPulsesEnabled(false);
    Haptics::OverrideCapabilities(true, true);
    Haptics::Light();
    // The old engine is gone before the next is built, as in a real restart within one process.
    engine.reset();
    EngineConfig cfg;
    cfg.headless = true;
    cfg.assets = assets.path();
    engine = std::make_unique<Engine>(cfg);
    InstallHaptics(*engine);
    EXPECT_TRUE(Haptics::hapticsEnabled());
    EXPECT_TRUE(Haptics::pulsesEnabled());
    EXPECT_FALSE(Haptics::HasVibrator());
    EXPECT_EQ(Haptics::LogCount(), 0u);
}

}  // namespace
