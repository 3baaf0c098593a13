// The vibration patterns: the cut buzz of each knife style with and without a preset-capable
// vibrator (on a real cut too), the bonus-knife and coin patterns with their timing, and the
// settings switch that silences them all.
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time/Time.h"
#include "game/GameFixture.h"
#include "game/cutting/CuttingFixture.h"
#include "game/cutting/EffectsController.h"
#include "game/presentation/HapticsManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using eng::HapticCall;
using eng::Haptics;

namespace {

// Copies only the kinds of call, in log order, so a whole pattern compares as one list. A start at
// or past the end of the log gives an empty list.
std::vector<HapticCall> CallsSince(size_t from) {
    std::vector<HapticCall> out;
    for (size_t i = from; i < Haptics::LogCount(); ++i) out.push_back(Haptics::LogAt(i).call);
    return out;
}

class HapticsTest : public game_test::GameTest {
protected:
    // The presets must be stored before Start, which boots the game on them. The log is cleared
    // last, so index 0 is the first pulse the test itself causes.
    void SetUp() override {
        UseTestLevels();
        // A returning player with vibration on.
        Preset("isDefault", 1);
        // The stored value is inverted: 0 means vibration is on, and switching it off makes it
        // nonzero.
        Preset("Vibrate", 0);
        Start();
        ReachPlay();
        Haptics::ClearLog();
    }
    // The override is static and would otherwise carry over into the next test.
    void TearDown() override { Haptics::ClearCapabilityOverride(); }
    HapticsManager& H() { return *HapticsManager::instance; }
};

struct BuzzCase {
    HapticPreset preset;
    bool vibrator;
    // The exact calls expected, in order; an empty list means the style must stay silent.
    std::vector<HapticCall> calls;
};

// GoogleTest picks this overload up to print the parameter, so a failed case names its style
// rather than showing raw bytes.
void PrintTo(const BuzzCase& c, std::ostream* os) {
    *os << eng::EnumName(c.preset) << (c.vibrator ? " with vibrator" : " without vibrator");
}

class CutBuzz : public HapticsTest, public ::testing::WithParamInterface<BuzzCase> {};

TEST_P(CutBuzz, FollowsTheKnifeStyle) {
    const BuzzCase& c = GetParam();
    // Both capabilities go on or off together here; the long rumble test below separates them.
    Haptics::OverrideCapabilities(c.vibrator, c.vibrator);
    H().currentHaptics = c.preset;
    H().PlayKnifeHaptic();
    EXPECT_EQ(CallsSince(0), c.calls);
    // Without a vibrator a style may log nothing at all, so only the preset cases can rely on a
    // last event.
    if (c.vibrator) {
        ASSERT_NE(Haptics::Last(), nullptr);
        EXPECT_EQ(Haptics::Last()->preset, c.preset);
        EXPECT_FALSE(Haptics::Last()->fallback);
        EXPECT_TRUE(Haptics::Last()->played);
    }
}

using C = std::vector<HapticCall>;
// With a vibrator the style is played as its own preset, so even Selection buzzes. Without one the
// impact styles collapse to three pulses: Light and Soft to Light, Medium to Medium, Heavy and
// Rigid to Heavy. The remaining styles have no pulse.
INSTANTIATE_TEST_SUITE_P(
    Styles, CutBuzz,
    ::testing::Values(BuzzCase{HapticPreset::HeavyImpact, true, C{HapticCall::Preset}},
                      BuzzCase{HapticPreset::Selection, true, C{HapticCall::Preset}},
                      BuzzCase{HapticPreset::LightImpact, false, C{HapticCall::Light}},
                      BuzzCase{HapticPreset::SoftImpact, false, C{HapticCall::Light}},
                      BuzzCase{HapticPreset::MediumImpact, false, C{HapticCall::Medium}},
                      BuzzCase{HapticPreset::HeavyImpact, false, C{HapticCall::Heavy}},
                      BuzzCase{HapticPreset::RigidImpact, false, C{HapticCall::Heavy}},
                      BuzzCase{HapticPreset::Selection, false, C{}}, BuzzCase{HapticPreset::Success, false, C{}},
                      BuzzCase{HapticPreset::Warning, false, C{}}, BuzzCase{HapticPreset::Failure, false, C{}},
                      BuzzCase{HapticPreset::None, false, C{}}),
    [](const auto& i) {
        return std::string(eng::EnumName(i.param.preset)) + (i.param.vibrator ? "WithVibrator" : "Without");
    });

TEST_F(HapticsTest, TheBonusKnifeAnnouncementRisesAndEndsWithAFailurePulse) {
    double start = eng::Time::time;
    // ContinusHaptics is a sequence that StartSequence runs over the following frames, so the test
    // has to advance time until the closing Failure pulse.
    H().StartSequence(H().ContinusHaptics());
    ASSERT_TRUE(RunUntil([] { return Haptics::CountPlayed(HapticCall::Failure) == 1; }, 400));
    EXPECT_EQ(CallsSince(0), (C{HapticCall::Light, HapticCall::Light, HapticCall::Light, HapticCall::Medium,
                                HapticCall::Medium, HapticCall::Failure}));
    EXPECT_NEAR(Haptics::Last()->time - start, 1.2, 0.07);  // each wait may run a frame over
    // Index 3 is the first Medium pulse, where the pattern steps up. Its tolerance is tighter than
    // the last pulse's because fewer waits have added their overrun by then.
    EXPECT_NEAR(Haptics::LogAt(3).time - start, 0.6, 0.05);
}

TEST_F(HapticsTest, TheCoinPayoutPulsesTwiceAfterItsDelay) {
    // The zero delay is a case of its own: its first pulse must come inside the call, before any
    // frame runs.
    for (float delay : {1.3f, 0.0f}) {
        Haptics::ClearLog();
        double start = eng::Time::time;
        H().CoinContinusHaptics(delay);
        if (delay == 0) {
            EXPECT_EQ(Haptics::LogCount(), 1u) << "an immediate payout pulses on the call";
        }
        // The second pulse comes 0.2 after the first, so waiting 0.3 past the delay covers both
        // and would also catch a third one in that margin.
        Seconds(delay + 0.3);
        ASSERT_EQ(CallsSince(0), (C{HapticCall::Medium, HapticCall::Medium})) << delay;
        EXPECT_NEAR(Haptics::LogAt(0).time - start, delay, 0.04);
        EXPECT_NEAR(Haptics::LogAt(1).time - start, delay + 0.2, 0.04);
    }
}

TEST_F(HapticsTest, AWinWithBonusKnifeCoinsPulsesTheCoinPayout) {
    EffectsController* fx = EffectsController::instance;
    ASSERT_NE(fx, nullptr);
    // Set directly so that the win has bonus coins to pay out without playing a level for them.
    fx->coinCount = 3;
    double won = eng::Time::time;
    // The state passes through Game first, so that Win is entered from play.
    GameManager::Instance->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Game);
    GameManager::Instance->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
    ASSERT_TRUE(RunUntil([] { return Haptics::CountPlayed(HapticCall::Medium) == 2; }, 400));
    std::vector<double> medium;
    // A win may log other pulses as well, so only the Medium ones are timed. They are expected at
    // 1.3 and 1.5: a payout delay of 1.3, then the 0.2 gap.
    for (size_t i = 0; i < Haptics::LogCount(); ++i)
        if (Haptics::LogAt(i).call == HapticCall::Medium) medium.push_back(Haptics::LogAt(i).time - won);
    ASSERT_EQ(medium.size(), 2u);
    EXPECT_NEAR(medium[0], 1.3, 0.04);
    EXPECT_NEAR(medium[1], 1.5, 0.04);
}

TEST_F(HapticsTest, TheLongRumbleAndItsStop) {
    Haptics::OverrideCapabilities(true, true);
    H().PlayContinousHaptic();
    ASSERT_NE(Haptics::Last(), nullptr);
    // Copied rather than referenced, because Stop and the later calls add to the log and Last
    // moves on.
    const eng::HapticEvent e = *Haptics::Last();
    EXPECT_EQ(e.call, HapticCall::Continuous);
    EXPECT_FLOAT_EQ(e.intensity, 0.6f);
    EXPECT_FLOAT_EQ(e.sharpness, 0.5f);
    EXPECT_FLOAT_EQ(e.duration, 3.5f);
    EXPECT_EQ(e.preset, HapticPreset::None);
    H().Stop();
    EXPECT_EQ(Haptics::Last()->call, HapticCall::StopContinuous);
    // Without strength control it falls back to the knife's pulse.
    Haptics::OverrideCapabilities(true, false);
    // The fallback follows the knife's style, so MediumImpact must come out as a Medium pulse, as
    // in the table for the cut buzz.
    H().currentHaptics = HapticPreset::MediumImpact;
    H().PlayContinousHaptic();
    EXPECT_EQ(Haptics::Last()->call, HapticCall::Medium);
}

TEST_F(HapticsTest, VibrationOffInTheSettingsSilencesEveryPattern) {
    ASSERT_NE(UIController::instance, nullptr);
    // This is a toggle: it switches vibration off only because SetUp stored it as on. The
    // assertion after it guards that.
    UIController::instance->VibrateOnOff();
    ASSERT_NE(LevelManager::VIBRATE, 0);
    Haptics::OverrideCapabilities(true, true);
    H().PlayKnifeHaptic();
    // Taking the capabilities away sends the second knife buzz down the plain pulse path, so both
    // ways of buzzing are tried with vibration off.
    Haptics::OverrideCapabilities(false, false);
    H().currentHaptics = HapticPreset::HeavyImpact;
    H().PlayKnifeHaptic();
    H().StartSequence(H().ContinusHaptics());
    H().CoinContinusHaptics(0);
    // Long enough for the announcement, whose last pulse comes at about 1.2, and for the second
    // coin pulse at 0.2.
    Seconds(1.5);
    ASSERT_EQ(Haptics::LogCount(), 10u);  // preset, heavy, six announcement pulses, two coin pulses
    // Silenced calls are still logged; only their played flag is false. That is why the count
    // above is 10 and not 0.
    for (size_t i = 0; i < Haptics::LogCount(); ++i) EXPECT_FALSE(Haptics::LogAt(i).played) << i;
}

// A real drag of a real knife over a band buzzes in the knife's style.
struct KnifeCase {
    const char* name;
    int knife;           // position in the shipped catalogue
    HapticPreset style;  // its record's haptic
    bool vibrator;
    HapticCall expected;  // what a cut must play
    bool anyPulse;        // without a vibrator: does the style have a pulse at all
};
void PrintTo(const KnifeCase& c, std::ostream* os) { *os << c.name; }

// Built on the cutting fixture, not on HapticsTest, so the test stores the vibration settings and
// drops the capability override itself.
class KnifeCut : public cutting_test::CuttingTest, public ::testing::WithParamInterface<KnifeCase> {};

TEST_P(KnifeCut, BuzzesInTheKnifesStyle) {
    const KnifeCase& c = GetParam();
    Preset("isDefault", 1);
    Preset("Vibrate", 0);
    UseLevel(cutting_test::TestLevel({{"Horizontal"}}));
    Play(c.knife);
    // Checks that equipping the knife passed its record's haptic on to the manager; the buzz
    // checks below depend on it.
    ASSERT_EQ(HapticsManager::instance->currentHaptics, c.style);
    Haptics::OverrideCapabilities(c.vibrator, c.vibrator);
    // Cleared after Play, so only pulses from the stroke are counted.
    Haptics::ClearLog();
    Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.2f}, {6.5f, 0.0f}});
    // Without a real cut, an empty log would prove nothing for the style that has no pulse.
    ASSERT_TRUE(Cut(0));
    int presets = 0, expected = 0;
    for (size_t i = 0; i < Haptics::LogCount(); ++i) {
        const eng::HapticEvent& e = Haptics::LogAt(i);
        if (e.call == HapticCall::Preset) {
            ++presets;
            EXPECT_EQ(e.preset, c.style);
            EXPECT_FALSE(e.fallback);
        }
        if (e.call == c.expected) ++expected;
    }
    if (c.vibrator || c.anyPulse) {
        // At least one rather than exactly one, since a single stroke may buzz more than once.
        EXPECT_GE(expected, 1);
    } else {
        // A style without a pulse must leave the log completely empty, so the expected call listed
        // for SelectionWithout is never compared.
        EXPECT_EQ(Haptics::LogCount(), 0u);
    }
    if (!c.vibrator) {
        EXPECT_EQ(presets, 0);
    }
    Haptics::ClearCapabilityOverride();
}

INSTANTIATE_TEST_SUITE_P(
    Knives, KnifeCut,
    ::testing::Values(KnifeCase{"LightWithVibrator", 0, HapticPreset::LightImpact, true, HapticCall::Preset, true},
                      KnifeCase{"LightWithout", 0, HapticPreset::LightImpact, false, HapticCall::Light, true},
                      KnifeCase{"HeavyWithVibrator", 3, HapticPreset::HeavyImpact, true, HapticCall::Preset, true},
                      KnifeCase{"HeavyWithout", 3, HapticPreset::HeavyImpact, false, HapticCall::Heavy, true},
                      KnifeCase{"SelectionWithout", 4, HapticPreset::Selection, false, HapticCall::Light, false}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
