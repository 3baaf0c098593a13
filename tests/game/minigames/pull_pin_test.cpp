// Whole-game tests of pull the pin: a small template takes the place of the first mini-game, the
// player presses PLAY and the real knife cuts the pins; physics does the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KnifePuzzleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/ui/WorldText.h"
#include "game/minigames/PullPinManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIController.h"

using namespace puzzle_test;
using twang::MissionType;
using twang::PullPinManager;

namespace {

// Builds small pull-the-pin levels as JSON, plays them with knife strokes and checks score,
// outcome, effects and mission counts. The builder functions make balls, pins, bombs, bucket and
// floor, and PinLevel joins them into one template that PlayPuzzle loads in place of the real
// mini-game. A test then lets the balls settle, cuts a pin with CutPin and runs frames until the
// state leaves "Game". Positions are chosen so that each ball's fall is known beforehand, so the
// sizes in the builders and the coordinates in the tests must be changed together.
constexpr float kX = 1.0f;  // the plane the balls fall in, in front of the wall
// Used for both the mesh and the collider. A ball lying on a pin has its centre at pin height +
// 0.08 + kR, where 0.08 is half the pin's thickness: 6.28 for a pin at 6.
constexpr float kR = 0.2f;

// The frozen x position keeps a ball in the plane of pins and bucket, so z alone decides where it
// lands. The sound is off on awake, so that playing means a touch has started it.
eng::Json BallAt(int i, float y, float z) {
    return {{"name", "Ball" + std::to_string(i)},
            {"tag", "Ball"},
            {"position", {kX, y, z}},
            {"components",
             eng::Json::array({{{"type", "MeshFilter"}, {"primitive", "Sphere"}, {"radius", kR}},
                               {{"type", "MeshRenderer"}, {"material", "BandGold"}},
                               {{"type", "SphereCollider"}, {"radius", kR}},
                               {{"type", "Rigidbody"}, {"mass", 0.3}, {"freezePositionX", true}},
                               {{"type", "Ball"}},
                               {{"type", "AudioSource"}, {"clip", "sounds/BallSound"}, {"playOnAwake", false}}})}};
}

// A pin across the balls' way at height y from z0 to z1.
eng::Json PinAt(const std::string& name, float y, float z0, float z1) {
    // The ends become a centre and a length: z0 = -1.3 and z1 = 1.3 give centre 0 and length 2.6.
    // z1 must be the larger one.
    return cutting_test::Box(name, {kX, y, (z0 + z1) / 2}, {1.0f, 0.16f, z1 - z0}, "Horizontal", "BandRed");
}

// The bucket on the floor at z = 0, 2.4 wide inside, with its score and catch effect.
eng::Json Bucket(bool withTrigger = true) {
    // A base and two walls. The walls are 0.2 thick and centred at 1.3 on either side, so their
    // inner faces lie at 1.2; the base's top is at y = 0.2 and the walls end at 1.6.
    eng::Json colliders =
        eng::Json::array({{{"type", "BoxCollider"}, {"center", {0, 0.1, 0}}, {"size", {1.4, 0.2, 2.8}}},
                          {{"type", "BoxCollider"}, {"center", {0, 0.8, -1.3}}, {"size", {1.4, 1.6, 0.2}}},
                          {{"type", "BoxCollider"}, {"center", {0, 0.8, 1.3}}, {"size", {1.4, 1.6, 0.2}}}});
    // The catching zone spans y from 0.2 to 0.8, right on the base, and stays 0.05 clear of each
    // wall. Without it the bucket is solid but catches nothing, which one of the bad templates
    // needs.
    if (withTrigger)
        colliders.push_back(
            {{"type", "BoxCollider"}, {"center", {0, 0.5, 0}}, {"size", {1.2, 0.6, 2.3}}, {"isTrigger", true}});
    // The paths start at the template's root, Puzzle, and follow the node names given below, so
    // renaming Bucket, Score or Catch means changing them here too.
    colliders.push_back({{"type", "PullPinManager"},
                         {"miniGameText", "PULL THE PINS!"},
                         {"miniGameSolutionText", "ALL IN!"},
                         {"miniGameWrongText", "BOOM! A BALL HIT THE BOMB"},
                         {"ballsInBucketText", "Puzzle/Bucket/Score"},
                         {"ballParticle", "Puzzle/Bucket/Catch"},
                         {"bombPartcile", "MiniGames/fx/BombBlast"},
                         {"KnifeStart", "Puzzle/KnifeStart"}});
    eng::Json text = {{"name", "Text"},
                      {"components", eng::Json::array({{{"type", "RectTransform"}, {"sizeDelta", {300, 100}}},
                                                       {{"type", "Text"}, {"text", ""}}})}};
    eng::Json score = {
        {"name", "Score"},
        {"position", {0.8, 0.8, 0}},
        {"components", eng::Json::array({{{"type", "WorldText"}, {"text", "Puzzle/Bucket/Score/Canvas/Text"}}})},
        {"children", eng::Json::array({{{"name", "Canvas"},
                                        {"components", eng::Json::array({{{"type", "Canvas"}}})},
                                        {"children", eng::Json::array({text})}}})}};
    // Neither starts by itself nor loops, so the effect stays still until it is played.
    eng::Json fx = {
        {"name", "Catch"},
        {"components", eng::Json::array({{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"loop", false}}})}};
    return {{"name", "Bucket"},
            {"position", {kX, 0, 0}},
            {"components", colliders},
            {"children", eng::Json::array({score, fx})}};
}

// The top face lies at y = 0 and the floor runs from z = -6 to 6; the test of the floor's edge
// drops a ball beyond that.
eng::Json Floor() { return cutting_test::Box("Plane", {kX, -0.2f, 0}, {3, 0.4f, 12}, "", "BandBlue"); }

eng::Json BombAt(const std::string& name, float y, float z, eng::Vec3 size) {
    eng::Json b = cutting_test::Box(name, {kX, y, z}, size, "Bomb", "BandPurple");
    b["components"].push_back({{"type", "Bomb"}});
    return b;
}

// The template: bucket, floor, knife start high on the right, and `parts`.
eng::Json PinLevel(eng::Json parts, bool withTrigger = true) {
    // The fixed nodes come first and the parts are added one by one behind them, so that all of
    // them are direct children of the root.
    eng::Json all =
        eng::Json::array({Bucket(withTrigger), Floor(), {{"name", "KnifeStart"}, {"position", {6.5, 10.5, 3.5}}}});
    for (auto& p : parts) all.push_back(p);
    return Puzzle("PullThePin", nullptr, all);
}

class PullPin : public KnifePuzzleTest {
protected:
    PullPinManager& M() const { return *PullPinManager::instance; }
    // An up-and-down stroke across the pin at height y, in line z.
    void CutPin(float y, float z) {
        // The two targets lie one unit above and one below the pin, so the way between them
        // crosses it: from 7 down to 5 for a pin at 6.
        Stroke({{y + 1.0f, z}});
        Stroke({{y - 1.0f, z}});
    }
    std::string Score() const { return M().ballsInBucketText->value(); }
    std::string Failure() const { return twang::TextOf(Hud().hud.LevelFailed); }
    int Count(MissionType t) const { return twang::MissionManager::instance->NormalCount(t); }
    int Blasts() const {
        // Counts the particle systems named BombBlast that exist now, so a second blast for the
        // same bomb would give 2.
        int n = 0;
        for (auto* p : engine->world().FindObjectsOfType<eng::ParticleSystem>())
            n += p->gameObject->name == "BombBlast" ? 1 : 0;
        return n;
    }
    bool AllDown() const {
        // Reads each ball's own flag. An empty list would give true, so this means something only
        // in a level with balls.
        for (eng::SceneObject* b : M().ballList)
            if (!b->GetComponent<twang::Ball>()->ballDropped) return false;
        return true;
    }
};

// The balls lie at z = -0.9 to 0.9 in steps of 0.45, which leaves 0.05 between them at a diameter
// of 0.4. The outer edges reach 1.1, inside the bucket's 1.2, so a straight fall brings all five
// in.
TEST_F(PullPin, FiveOfFiveCaughtWinsAtFiveAndCountsEachBall) {
    eng::Json parts = eng::Json::array({PinAt("Pin", 6, -1.3f, 1.3f)});
    for (int i = 0; i < 5; ++i) parts.push_back(BallAt(i, 6 + 0.08f + kR, -0.9f + 0.45f * static_cast<float>(i)));
    PlayPuzzle(PinLevel(parts));
    EXPECT_EQ(M().totalBalls, 5);
    EXPECT_EQ(Score(), "0/5");
    // Gives the balls time to come to rest on the pin before it is cut.
    Frames(40);
    CutPin(6, 0);
    // Starts with the score as it stands after the cut, so back() is valid on the first pass.
    std::vector<std::string> seen{Score()};
    ASSERT_TRUE(RunUntil(
        [&] {
            // Noted before the state is looked at, so the last score is in the list even if the
            // win comes in the same frame. Two balls may land in one frame, so a score may be
            // skipped.
            if (Score() != seen.back()) seen.push_back(Score());
            // Nothing is decided before the fifth ball is in.
            if (State() == "Win") return true;
            EXPECT_EQ(State(), "Game") << "at " << Score();
            return false;
        },
        400));
    EXPECT_EQ(seen.back(), "5/5");
    // Compares the scores as text, which gives the right order here because both numbers have one
    // digit.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]) << "the score only goes up";
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameSolution), "ALL IN!");
    EXPECT_FALSE(Shown(Hud().hud.miniGameText));
    EXPECT_EQ(Count(MissionType::Balls), 5);
    // At rest in the bucket, not through it.
    Seconds(1.0);
    // The base's top is at 0.2 and a resting ball's centre at about 0.4, so a centre below 0.2
    // would mean it had sunk through.
    for (eng::SceneObject* b : M().ballList) EXPECT_GT(b->transform.position().y, 0.2f) << b->name;
}

// The fifth ball waits on a higher pin at z = 3.1, well outside the bucket's outer wall at 1.4, so
// it can only reach the floor. Cutting the pins one after the other separates "four caught" from
// "all down".
TEST_F(PullPin, FourCaughtAndOneOnTheFloorLosesWhenTheLastComesDown) {
    eng::Json parts = eng::Json::array({PinAt("Pin", 6, -1.3f, 1.3f), PinAt("High", 9, 2.6f, 3.6f)});
    for (int i = 0; i < 4; ++i) parts.push_back(BallAt(i, 6 + 0.08f + kR, -0.7f + 0.45f * static_cast<float>(i)));
    parts.push_back(BallAt(4, 9 + 0.08f + kR, 3.1f));
    PlayPuzzle(PinLevel(parts));
    Frames(40);
    CutPin(6, 0);
    ASSERT_TRUE(RunUntil([&] { return Score() == "4/5"; }, 300));
    // A full second after the fourth catch, so that a loss decided too early would have time to
    // show.
    Seconds(1.0);
    EXPECT_EQ(State(), "Game") << "one ball is still up";
    CutPin(9, 3.1f);
    ASSERT_TRUE(RunUntil([&] { return State() != "Game"; }, 300));
    EXPECT_EQ(State(), "Lose");
    EXPECT_TRUE(AllDown());
    EXPECT_EQ(Score(), "4/5");
    EXPECT_EQ(Failure(), "MISSED SOME BALLS");
    EXPECT_EQ(Count(MissionType::Balls), 4);
}

// The bomb spans z from -0.9 to -0.3, right under ball 0. Ball 1 covers 0.4 to 0.8 and falls past
// it, yet it must be switched off as well.
TEST_F(PullPin, ABallOnABombLosesAtOnceWithOneBlowAndTheBallsGo) {
    eng::Json parts = eng::Json::array({PinAt("Pin", 6, -1.3f, 1.3f), BallAt(0, 6 + 0.08f + kR, -0.6f),
                                        BallAt(1, 6 + 0.08f + kR, 0.6f), BombAt("Bomb", 4, -0.6f, {1, 0.6f, 0.6f})});
    PlayPuzzle(PinLevel(parts));
    Frames(40);
    CutPin(6, 0.6f);  // the pin goes whole: both balls fall, the left one onto the bomb
    ASSERT_TRUE(RunUntil([&] { return State() != "Game"; }, 300));
    EXPECT_EQ(State(), "Lose");
    EXPECT_EQ(Count(MissionType::Blow), 1);
    EXPECT_EQ(Blasts(), 1);
    EXPECT_FALSE(engine->world().Find("Puzzle/Bomb")) << "the bomb is gone";
    // The balls are switched off and not destroyed, so the entries in ballList can still be read.
    for (eng::SceneObject* b : M().ballList) EXPECT_FALSE(b->activeSelf()) << b->name;
    EXPECT_EQ(Failure(), "BOOM! A BALL HIT THE BOMB");
    EXPECT_TRUE(twang::UIController::instance->levelEnd.gameOverBlast->activeSelf()) << "the card's blast";
}

// The bomb is 2.0 wide and level, and the balls start at the same height on both sides of its
// middle, so both reach it in the same physics step.
TEST_F(PullPin, TwoBallsOnOneBombInOneStepBlastAndCountOnce) {
    eng::Json parts = eng::Json::array({PinAt("Pin", 6, -1.3f, 1.3f), BallAt(0, 6 + 0.08f + kR, -0.4f),
                                        BallAt(1, 6 + 0.08f + kR, 0.4f), BombAt("Bomb", 4, 0, {1, 0.4f, 2.0f})});
    PlayPuzzle(PinLevel(parts));
    Frames(40);
    // Cut at z = 1.0, clear of the balls, whose outer edges lie at 0.6.
    CutPin(6, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return State() != "Game"; }, 300));
    // A few more frames, so that a late second blast or count would still be caught.
    Frames(10);
    EXPECT_EQ(Count(MissionType::Blow), 1);
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(PullPin, ABallSoundsOnlyInItsFirstHalfSecondOnTheBucketAndEveryTouchPulses) {
    PlayPuzzle(PinLevel(eng::Json::array({PinAt("Pin", 6, -0.6f, 0.6f), BallAt(0, 6 + 0.08f + kR, 0)})));
    eng::SceneObject* ball = M().ballList.at(0);
    auto* sound = ball->GetComponent<eng::AudioSource>();
    Frames(40);
    CutPin(6, 0);
    ASSERT_TRUE(RunUntil([&] { return sound->isPlaying(); }, 300)) << "no sound at the first touch";
    Seconds(PullPinManager::kSoundTime + 0.1);
    // The source itself is disabled, not just silent, which is why a later touch cannot play it
    // again.
    EXPECT_FALSE(sound->enabled()) << "silent after its first half second";
    // Lifted and dropped again inside the bucket: a pulse, no sound.
    auto lightPulses = [] {
        int n = 0;
        for (const eng::HapticEvent& e : eng::Haptics::LogCopy()) n += e.call == eng::HapticCall::Light ? 1 : 0;
        return n;
    };
    // Only the growth of the log counts, since the first landing has already left pulses in it.
    int pulses = lightPulses();
    // Lifts the centre from about 0.4 to 1.2, still below the wall tops at 1.6, so the ball falls
    // back into the bucket.
    ball->transform.SetPosition(ball->transform.position() + eng::Vec3{0, 0.8f, 0});
    Seconds(1.0);
    EXPECT_GT(lightPulses(), pulses);
    EXPECT_FALSE(sound->isPlaying());
}

// The ledge's top is at 5.1 and its ball rests at 5.3, never reaching the floor. Such a ball would
// keep the level open for good, so lying still for kRestAsDown seconds counts as down, but only
// when no pin remains.
TEST_F(PullPin, ABallAtRestOffTheFloorCountsAsDownOnlyOnceNoPinIsLeft) {
    // One ball lies on a ledge beside the bucket from the start; the other waits on the pin.
    eng::Json ledge = cutting_test::Box("Ledge", {kX, 5, 3.2f}, {1, 0.2f, 1.0f}, "", "BandBlue");
    eng::Json parts = eng::Json::array(
        {PinAt("Pin", 6, -0.6f, 0.6f), BallAt(0, 6 + 0.08f + kR, 0), ledge, BallAt(1, 5 + 0.1f + kR, 3.2f)});
    PlayPuzzle(PinLevel(parts));
    // Waits longer than the rest limit while the pin stands, which shows that rest alone does not
    // end the level.
    Seconds(PullPinManager::kRestAsDown + 1.0);
    EXPECT_EQ(State(), "Game") << "a pin still stands: the player may yet move things";
    CutPin(6, 0);
    ASSERT_TRUE(RunUntil([&] { return Score() == "1/2"; }, 300));
    // Taken at the catch, which comes later than the cut by the time of the fall. The wait
    // measured from here is therefore shorter than kRestAsDown, and the lower bound leaves 1.2
    // seconds for that.
    double caught = eng::Time::time;
    EXPECT_EQ(State(), "Game");
    ASSERT_TRUE(RunUntil([&] { return State() != "Game"; }, 600));
    EXPECT_EQ(State(), "Lose");
    EXPECT_EQ(Failure(), "MISSED SOME BALLS");
    // The ledge ball had lain still all along; the clock starts when the last pin goes.
    EXPECT_LT(eng::Time::time - caught, PullPinManager::kRestAsDown + 0.1);
    EXPECT_GT(eng::Time::time - caught, PullPinManager::kRestAsDown - 1.2) << "the cut came a moment before the catch";
}

// The long pin carries one ball over the bucket and one at z = 7, a full unit past the floor's
// edge. That second ball touches neither floor nor bucket, so the level can end only if falling
// past counts as down.
TEST_F(PullPin, ABallThatFallsPastTheFloorsEdgeIsDown) {
    // The floor reaches z = 6; the second ball drops beyond it.
    PlayPuzzle(PinLevel(eng::Json::array(
        {PinAt("Pin", 6, -0.5f, 7.5f), BallAt(0, 6 + 0.08f + kR, 0), BallAt(1, 6 + 0.08f + kR, 7.0f)})));
    Frames(40);
    CutPin(6, 3.0f);
    ASSERT_TRUE(RunUntil([&] { return State() != "Game"; }, 600)) << "the level stayed open";
    EXPECT_EQ(State(), "Lose");
    EXPECT_EQ(Score(), "1/2");
    EXPECT_EQ(Failure(), "MISSED SOME BALLS");
}

// ---- Templates without what the kind needs ------------------------------------------------------

struct BadPinCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. The
    // template is built only when the test runs.
    eng::Json (*level)();
    const char* field;
};

class BadPullPin : public PullPin, public ::testing::WithParamInterface<BadPinCase> {};

// The bad template must not leave the player stuck: the load stops with a message holding the
// field's name, and the game goes on to an ordinary level within 3000 frames.
TEST_P(BadPullPin, StopsItsLoadNamingTheFieldAndTheGameMovesOn) {
    const BadPinCase& c = GetParam();
    UsePuzzle(c.level());
    Start();
    ASSERT_TRUE(RunUntil([&] { return InPlay() && View().Level().rfind("Levels/", 0) == 0; }, 3000))
        << "the game stayed on " << View().Level();
    EXPECT_TRUE(game_test::LoadStopsNaming("MiniGames/" + names[0], c.field));
}

// Each row leaves out one thing only: the first has a working bucket but no ball, the second a
// ball but no trigger in the bucket. The message can thus be traced to a single rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadPullPin,
    ::testing::Values(BadPinCase{"NoBalls", [] { return PinLevel(eng::Json::array({PinAt("Pin", 6, -1, 1)})); },
                                 "balls"},
                      BadPinCase{"NoCatchingBucket",
                                 [] { return PinLevel(eng::Json::array({BallAt(0, 6.3f, 0)}), false); }, "bucket"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
