/*
 * Runs animators through whole headless engine frames and checks the poses, events and state
 * changes that come out. Scenes are written as JSON into the fixture's temporary asset folder and
 * loaded. The tests then set triggers or call Play, step frames and read the transforms, the
 * active flags and a test component's fields. A frame is 1/90 s and a newly entered state spends
 * its first frame at time 0, which is why the frame counts stop just short of a key or just past
 * it. The later tests cover controller files, content errors and a coroutine that waits for a
 * state to finish.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// A coloured thing of this test's own, registered the way renderers and widgets register theirs.
class Tint : public Component {
public:
    // Written by the colour track in kCoin through the setter registered below; the trigger test
    // reads its alpha.
    Color color;
    // Counts calls of the event method, so a test can tell one firing from none or from a repeat.
    int bumps = 0;
    void Bump() { ++bumps; }
    // The event in kCoin calls Bump by the name given here. The EventMethodMissing case depends on
    // "Nope" not being among these names.
    void Describe(Describer& d) {
        d.field("color", color);
        d.method("Bump", &Tint::Bump);
    }
};
// Lets scene JSON create the component with "type": "Tint".
ENG_COMPONENT(Tint);
// Runs during static initialisation, before any test loads a scene, because the "colour" track in
// kCoin needs a getter and a setter for Tint by then. The constant has no reader; it exists so
// that the lambda is called.
[[maybe_unused]] const bool kTintAnimated = [] {
    AnimTargets::RegisterColor<Tint>(
        "Tint", [](Tint& t) { return t.color; }, [](Tint& t, Color c) { t.color = c; });
    return true;
}();

// Idle (looping bob) -> Pop on "Trigger": the label shows at 0.5 s, the icon moves, the tint fades;
// Pop returns to Idle when it ends.
const char* kCoin = R"([{"name": "Coin", "components": [{"type": "Animator", "controller": {
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "loop": true, "tracks": [
         {"path": "Icon", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]], [2, [0, 0, 0]]]}]},
      {"name": "Pop", "length": 1.5, "tracks": [
         {"path": "Label", "property": "active", "keys": [[0, false], [0.5, true]]},
         {"path": "Icon", "property": "localPosition", "ease": "linear", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]},
         {"path": "Icon", "property": "colour", "keys": [[0, "#FFFFFF"], [1, "#FFFFFF00"]]}],
       "events": [{"time": 0.75, "path": "Icon", "component": "Tint", "method": "Bump"}]}],
    "transitions": [
      {"from": "Any", "to": "Pop", "trigger": "Trigger"},
      {"from": "Pop", "to": "Idle", "exitTime": 1}]}}],
  "children": [{"name": "Label", "active": false}, {"name": "Icon", "components": [{"type": "Tint"}]}]}])";

// Loads kCoin before each test and keeps pointers to its parts. The objects belong to the engine's
// world, so the pointers are good only while this scene stays loaded.
class AnimatorTest : public AnimTest {
protected:
    void SetUp() override {
        LoadObjects(kCoin);
        coin = Find("Coin");
        animator = coin->GetComponent<Animator>();
        icon = coin->transform.Find("Icon")->gameObject();
        // Label starts inactive, and looking it up through the parent's transform still finds it.
        label = coin->transform.Find("Label")->gameObject();
    }
    SceneObject* coin = nullptr;
    SceneObject* icon = nullptr;
    SceneObject* label = nullptr;
    Animator* animator = nullptr;
};

// Idle has no "length", so its last key at 2 s sets the length of a pass. After the first frame at
// time 0, 90 frames reach the key at 1 s. Another 135 frames make 2.5 s, which is 0.5 s into the
// second pass and 2.5 / 2 = 1.25 in normalised time.
TEST_F(AnimatorTest, DefaultStateLoopsAndWraps) {
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(icon->transform.localPosition().y, 0.0f) << "a state shows its time 0 on its first frame";
    Seconds(1.0f);
    EXPECT_NEAR(icon->transform.localPosition().y, 2.0f, 0.05f);
    Seconds(1.5f);  // 2.5 s in: half a second into the second pass
    EXPECT_NEAR(icon->transform.localPosition().y, 1.0f, 0.05f);
    EXPECT_NEAR(animator->normalizedTime(), 1.25f, 0.01f) << "normalised time counts the passes";
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Follows Pop by frame count from the frame that enters it at time 0. The checks fall at 43, 46,
// 82, 118 and 145 frames, or about 0.48, 0.51, 0.91, 1.31 and 1.61 s, on either side of the label
// key at 0.5 s, the event at 0.75 s and the end at 1.5 s.
TEST_F(AnimatorTest, TriggerChangesStateAndTracksApplyOnTime) {
    Frames(5);
    animator->SetTrigger("Trigger");
    EXPECT_TRUE(animator->IsTriggerSet("Trigger"));
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Pop");
    EXPECT_FALSE(animator->IsTriggerSet("Trigger")) << "the transition used the trigger up";
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), 1.5f);
    // The false key at time 0 is applied on the frame that enters the state.
    EXPECT_FALSE(label->activeSelf());

    Frames(FramesFor(0.5f) - 2);  // just before 0.5 s
    EXPECT_FALSE(label->activeSelf());
    Frames(3);  // just after
    EXPECT_TRUE(label->activeSelf());
    // The track is linear from 0 to 4 over 1 s, so 46 frames give about 2.04. The alpha fades over
    // the same second and stands near 0.49.
    EXPECT_NEAR(icon->transform.localPosition().x, 2.0f, 0.05f);
    EXPECT_NEAR(icon->GetComponent<Tint>()->color.a, 0.5f, 0.03f);
    EXPECT_EQ(icon->GetComponent<Tint>()->bumps, 0);

    Seconds(0.4f);  // 0.9 s: the event at 0.75 s has fired once
    EXPECT_EQ(icon->GetComponent<Tint>()->bumps, 1);
    Seconds(0.4f);  // 1.3 s: held at the last key, not yet over
    // The last position key is at 1 s but "length" is 1.5 s. A track past its last key holds that
    // value until the state ends.
    EXPECT_NEAR(icon->transform.localPosition().x, 4.0f, 1e-4f);
    EXPECT_EQ(animator->currentStateName(), "Pop");
    Seconds(0.3f);  // past 1.5 s: back to Idle by exit time
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // About 0.11 s is left over after Pop's 1.5 s. Idle starts with that remainder, roughly 0.06
    // of its 2 s pass, instead of at zero.
    EXPECT_LT(animator->normalizedTime(), 0.1f) << "the rest of the frame carries into the next state";
    EXPECT_EQ(icon->GetComponent<Tint>()->bumps, 1);
}

// A trigger is held until a transition uses it or ResetTrigger takes it back, and setting a name
// the controller lacks logs a line.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
    Frames(1);
    animator->Play("Pop");
    Frames(2);
    animator->SetTrigger("Trigger");  // "Any" includes Pop itself: the state starts again
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Pop");
    // Two frames had already moved Pop forward, so a time of 0 shows that the state was entered
    // again and did not merely carry on.
    EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f);

    animator->SetTrigger("Trigger");
    animator->ResetTrigger("Trigger");
    Frames(3);
    // The state was at time 0 before these three frames. Had the trigger survived the reset, Pop
    // would have started over and the time would be shorter.
    EXPECT_NEAR(animator->stateTime(), 3.0f / 90.0f, 1e-4f) << "a reset trigger moves nothing";

    log::SetCapture(true);
    animator->SetTrigger("Missing");
    log::SetCapture(false);
    EXPECT_TRUE(log::CapturedContains("no trigger 'Missing'"));
    // The captured lines are global to the log, so they are dropped here before another test
    // searches them.
    log::ClearCaptured();
}

TEST_F(AnimatorTest, PlayJumpsAndDisablingFreezesThePose) {
    Frames(1);
    // The second argument is a normalised start: 0.5 of Pop's 1.5 s is 0.75 s. The first frame
    // shows exactly that time without advancing, so the linear icon track stands at 4 * 0.75 = 3.
    animator->Play("Pop", 0.5f);
    Frames(1);
    EXPECT_NEAR(icon->transform.localPosition().x, 4.0f * 0.75f, 1e-4f);
    animator->SetEnabled(false);
    Seconds(0.5f);
    EXPECT_NEAR(icon->transform.localPosition().x, 3.0f, 1e-4f) << "a disabled animator drives nothing";
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "enabling starts again from the default state";
}

// Hiding the object has the same effect as disabling the animator: once shown again it begins at
// the default state. The restart also leaves the state time at 0, which the clock checks below
// start from.
TEST_F(AnimatorTest, HiddenObjectRestartsWhenShownAndUnscaledTimeIgnoresTheTimeScale) {
    Frames(1);
    animator->Play("Pop");
    Seconds(0.3f);
    coin->SetActive(false);
    Frames(3);
    coin->SetActive(true);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    Time::timeScale = 0;
    Seconds(0.5f);
    EXPECT_NEAR(animator->stateTime(), 0.0f, 1e-6f) << "game time stands still";
    // Read while the state is running, so the switch of clock needs no restart: 45 frames add 0.5
    // s although timeScale is still 0.
    animator->unscaledTime = true;
    Seconds(0.5f);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 0.02f);
    // timeScale is static and would otherwise stay at 0 for whatever runs next in this process.
    Time::timeScale = 1;
}

// The reported length is in seconds of the animator's clock, not of its keys: 1.5 / 2 = 0.75 s.
// The speed is read when asked, so setting it after Play still counts. The 72 frames that follow
// cover 1.6 s of Pop, enough to leave it.
TEST_F(AnimatorTest, SpeedScalesTheStateLength) {
    Frames(1);
    animator->Play("Pop");
    animator->speed = 2;
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), 0.75f);
    Seconds(0.8f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Made in code: the controller assigned to the field after the component was added.
TEST_F(AnimTest, ControllerAssignedInCode) {
    LoadObjects(R"([{"name": "Door"}])");
    // The context and the "$" root supply the file name and JSON path that parse errors report. No
    // file is behind this controller, so "code" stands in its place.
    LoadContext ctx;
    ctx.file = "code";
    auto controller = ParseAnimController(Json::parse(R"({"states": [{"name": "Shut", "length": 1},
        {"name": "Open", "tracks": [{"property": "localRotation", "ease": "OutQuad", "keys": [[0, [0, 0, 0]], [0.5, [0, 90, 0]]]}]}],
        "transitions": [{"from": "Shut", "to": "Open", "trigger": "Knock"}]})"),
                                          ctx, "$");
    SceneObject* door = Find("Door");
    auto* a = door->AddComponent<Animator>();
    a->controller = controller;
    // Set before the animator has run a frame. The trigger has to survive until Shut is entered,
    // since the transition to Open starts from there.
    a->SetTrigger("Knock");
    // 54 frames leave enough time for the 0.5 s turn even after the first frames are spent on
    // Shut. No transition leads out of Open, so it then holds its last key.
    Seconds(0.6f);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_NEAR(door->transform.localEulerAngles().y, 90.0f, 0.01f);
}

// A shared controller file, referenced by path from two objects.
TEST_F(AnimTest, SharedControllerFromTheAnimsFolder) {
    assets.Write("anims/Blink.json", R"({"states": [
        {"name": "Off", "length": 0.2},
        {"name": "On", "length": 0.2, "tracks": [{"property": "active", "path": "Light", "keys": [[0, true], [0.1, false]]}]}],
      "transitions": [{"from": "Off", "to": "On", "trigger": "Flash"}]})");
    LoadObjects(R"([
        {"name": "A", "components": [{"type": "Animator", "controller": "anims/Blink"}], "children": [{"name": "Light", "active": false}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "anims/Blink"}], "children": [{"name": "Light", "active": false}]}])");
    auto* a = Find("A")->GetComponent<Animator>();
    auto* b = Find("B")->GetComponent<Animator>();
    // Both animators point at one parsed controller, so the playing state and the triggers have to
    // live in the animator. The checks below set Flash on one and find the other still in Off.
    EXPECT_EQ(a->controller, b->controller) << "loaded once";
    Frames(1);
    a->SetTrigger("Flash");
    Frames(1);
    EXPECT_TRUE(a->IsInState("On"));
    EXPECT_TRUE(b->IsInState("Off"));
    EXPECT_TRUE(Find("A")->transform.Find("Light")->gameObject()->activeSelf());
    // Rounds to 14 frames, about 0.156 s: past the key at 0.1 s that hides the light, and still
    // within the state's 0.2 s.
    Seconds(0.15f);
    EXPECT_FALSE(Find("A")->transform.Find("Light")->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 0.2f);
}

// One faulty controller: "name" becomes the test's suffix, "controller" is JSON pasted in as the
// field's value (an object or a quoted file name), and "where" is text that the logged error has
// to contain.
struct BadController {
    const char* name;
    const char* controller;
    const char* where;
};

class AnimContentErrors : public AnimTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(AnimContentErrors, StopTheLoadNamingFileAndPath) {
    // Booted directly because LoadObjects asserts that its scene loads, and here the load has to
    // fail.
    Boot();
    assets.Write("scenes/Bad.json",
                 std::string(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": )") +
                     GetParam().controller + "}]}]}");
    log::SetCapture(true);
    // Empties the log before the load, so that a line left from earlier cannot satisfy the search
    // below.
    log::ClearCaptured();
    EXPECT_FALSE(engine->scenes().LoadScene("Bad"));
    log::SetCapture(false);
    EXPECT_TRUE(log::CapturedContains(GetParam().where)) << "expected a line with: " << GetParam().where;
    // A failed load leaves none of its objects behind, not even the one whose component was at
    // fault.
    EXPECT_EQ(world().Find("A"), nullptr);
    log::ClearCaptured();
}

// The expected text points at the smallest faulty piece. Keys at 1 and then 0.5 blame keys[1], the
// one out of order, and a number for "active" blames keys[0][1], the value half of the pair. The
// names become part of the test names, so gtest needs them unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimContentErrors,
    ::testing::Values(
        BadController{"UnknownProperty",
                      R"({"states": [{"name": "S", "tracks": [{"property": "wobble", "keys": [[0, 1]]}]}]})",
                      "Bad.json: $.objects[0].components[0].controller.states[0].tracks[0].property"},
        BadController{
            "KeysOutOfOrder",
            R"({"states": [{"name": "S", "tracks": [{"property": "localScale", "keys": [[1, 1], [0.5, 2]]}]}]})",
            "controller.states[0].tracks[0].keys[1]"},
        BadController{"WrongValueKind",
                      R"({"states": [{"name": "S", "tracks": [{"property": "active", "keys": [[0, 1]]}]}]})",
                      "controller.states[0].tracks[0].keys[0][1]"},
        BadController{
            "UnknownCurve",
            R"({"states": [{"name": "S", "tracks": [{"property": "localScale", "ease": "wobbly", "keys": [[0, 1]]}]}]})",
            "controller.states[0].tracks[0].ease"},
        BadController{"TransitionToNowhere",
                      R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T", "trigger": "Go"}]})",
                      "controller.transitions[0].to"},
        BadController{"TransitionWithoutCondition",
                      R"({"states": [{"name": "S"}, {"name": "T"}], "transitions": [{"from": "S", "to": "T"}]})",
                      "controller.transitions[0]: a transition needs"},
        BadController{"EventMethodMissing",
                      R"({"states": [{"name": "S", "events": [{"time": 0, "component": "Tint", "method": "Nope"}]}]})",
                      "controller.states[0].events[0].method"},
        BadController{"MissingSharedFile", R"("anims/Nowhere")",
                      "Bad.json: $.objects[0].components[0].controller: animation \"anims/Nowhere\" not found"},
        BadController{"PathOutsideTheAssets", R"("../secrets")", "controller: animation \"../secrets\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside a shared file the JSON path starts again at "$", so the message has to carry the name of
// that file and not of the scene that refers to it.
TEST_F(AnimTest, ErrorsInASharedFileNameThatFile) {
    Boot();
    assets.Write("anims/Broken.json", R"({"states": [{"name": "S", "loop": true}]})");
    assets.Write("scenes/Bad.json",
                 R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "anims/Broken"}]}]})");
    log::SetCapture(true);
    log::ClearCaptured();
    EXPECT_FALSE(engine->scenes().LoadScene("Bad"));
    log::SetCapture(false);
    EXPECT_TRUE(log::CapturedContains("anims/Broken.json: $.states[0].loop")) << "a looping state needs a length";
    log::ClearCaptured();
}

}  // namespace

// A sequence that starts a one-shot animation and goes on once it has played: the way a level's
// intro keeps its controls off until the shuffle is over.
namespace {
// Waits by coroutine: Start launches Run, which is suspended at co_await and picked up again by
// later frames.
class Intro : public Component {
public:
    // Set from the scene, where "anim" names the object that holds the animator. Run uses it
    // without a check, so a scene with an Intro has to fill it.
    Animator* anim = nullptr;
    bool over = false;
    void Describe(Describer& d) { d.field("anim", anim); }
    void Start() override { StartSequence(Run()); }
    Sequence Run() {
        // Enabling enters the default state, and that is the state StatePlayed then waits for, so
        // this has to come first.
        anim->SetEnabled(true);
        co_await StatePlayed(*anim);
        over = true;
        anim->SetEnabled(false);
    }
};
ENG_COMPONENT(Intro);
}  // namespace

// One combination of speed and clock. The test turns "expected" into headless frames, so it is the
// time the 1.2 s of keys take as those frames count it.
struct StatePlayedCase {
    const char* name;
    float speed;
    bool unscaled;
    float timeScale;
    float expected;  // seconds of the clock the animator runs on
};

class StatePlayedTest : public AnimTest, public ::testing::WithParamInterface<StatePlayedCase> {};

TEST_P(StatePlayedTest, ASequenceGoesOnWhenTheStartedStateHasPlayed) {
    const StatePlayedCase& c = GetParam();
    // The animator is disabled in the scene, so nothing moves until Intro enables it. The doubled
    // braces are literal ones, since the text goes through format.
    LoadObjects(eng::format(R"([
      {{"name": "Boxes", "components": [{{"type": "Animator", "enabled": false, "speed": {}, "unscaledTime": {},
        "controller": {{"defaultState": "Shuffle", "states": [
          {{"name": "Shuffle", "tracks": [{{"property": "localPosition", "ease": "linear",
            "keys": [[0, [0, 0, 0]], [1.2, [3, 0, 0]]]}}]}}]}}}}]}},
      {{"name": "Level", "components": [{{"type": "Intro", "anim": "Boxes"}}]}}])",
                            c.speed, c.unscaled ? "true" : "false"));
    // Set before the first frame so that the whole animation runs at this scale.
    Time::timeScale = c.timeScale;
    auto* intro = Find("Level")->GetComponent<Intro>();
    auto* anim = Find("Boxes")->GetComponent<Animator>();
    Frames(1);
    ASSERT_TRUE(anim->enabled()) << "the sequence started the animation on the first frame";
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 1.2f / c.speed) << "known the moment it is enabled";
    // Stops two frames short of the end and then goes one past it. For 1.2 s that is 106 frames
    // still playing and 109 finished.
    Frames(FramesFor(c.expected) - 2);
    EXPECT_FALSE(intro->over) << "still playing";
    Frames(3);
    EXPECT_TRUE(intro->over);
    EXPECT_FALSE(anim->enabled());
    EXPECT_NEAR(Find("Boxes")->transform.localPosition().x, 3.0f, 0.05f) << "the last pose was shown";
    Time::timeScale = 1;
}

// The keys last 1.2 s: double speed makes that 0.6 s, half time scale 2.4 s, and with unscaled
// time the same half scale leaves it at 1.2 s.
INSTANTIATE_TEST_SUITE_P(Anim, StatePlayedTest,
                         ::testing::Values(StatePlayedCase{"GameTime", 1, false, 1, 1.2f},
                                           StatePlayedCase{"TwiceTheSpeed", 2, false, 1, 0.6f},
                                           StatePlayedCase{"HalfTimeScale", 1, false, 0.5f, 2.4f},
                                           StatePlayedCase{"UnscaledIgnoresTheTimeScale", 1, true, 0.5f, 1.2f}),
                         [](const auto& info) { return std::string(info.param.name); });
