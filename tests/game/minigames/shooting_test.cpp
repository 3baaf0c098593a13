// Whole-game tests of the shooting levels: a small template takes the place of a mystery level,
// the stored mystery switch makes the game play it, and the player taps the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/ui/WorldText.h"
#include "game/cutting/CuttingFixture.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/ShootingManager.h"
#include "game/missions/MissionManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

using twang::LevelManager;
using twang::MissionType;
using twang::ShootingManager;

namespace {

// The line of fire runs at height 3 along z = 0, from x = 10 to x = -2.
constexpr float kLineY = 3.0f;

// Builds one box centred on the line of fire's height. It is 0.2 deep along x, the way the band
// flies, and 0.8 wide and high, so a thing at z = 0 is met by the shot while one at z = 3 stands
// clear of it. The tag decides the rest: "Bomb" gives a purple box, other tags a red one.
eng::Json Thing(const std::string& name, const std::string& tag, float x, float z) {
    eng::Json n =
        cutting_test::Box(name, {x, kLineY, z}, {0.2f, 0.8f, 0.8f}, tag, tag == "Bomb" ? "BandPurple" : "BandRed");
    n.erase("layer");
    // A target carries a switched-off Animator whose sole state, "Hit", lasts 0.3 s and moves
    // nothing. Other things get a hidden "Explosion" instead, as their first child; the bomb test
    // reads it back as child(0), so it has to stay first.
    if (tag == "Target")
        n["components"].push_back(
            {{"type", "Animator"},
             {"enabled", false},
             {"controller",
              {{"states", eng::Json::array({{{"name", "Hit"}, {"length", 0.3}, {"tracks", eng::Json::array()}}})}}}});
    else
        n["children"] = eng::Json::array({{{"name", "Explosion"}, {"active", false}}});
    return n;
}

// `row`: things on the rail the target animation moves (to and fro along z); `still`: things
// that stay where they are.
eng::Json Shooting(eng::Json row, eng::Json still = eng::Json::array(), const std::string& type = "Target",
                   eng::Json colors = eng::Json::array({"BandRed", "BandBlue", "BandGreen", "BandGold"})) {
    // One loop of the rail: out to z = 2 at 1 s, across to z = -2 at 3 s, back to 0 at 4 s. The
    // first and last keys agree, so the loop closes without a jump. A thing placed at z = 2 on the
    // row therefore swings between z = 0 and z = 4.
    eng::Json glide = {
        {"name", "Glide"},
        {"length", 4.0},
        {"loop", true},
        {"tracks",
         eng::Json::array(
             {{{"path", "Row"},
               {"property", "localPosition"},
               {"keys", eng::Json::array({eng::Json::array({0, {0, 0, 0}}), eng::Json::array({1, {0, 0, 2}}),
                                          eng::Json::array({3, {0, 0, -2}}), eng::Json::array({4, {0, 0, 0}})})}}})}};
    // The track's path "Row" is relative to the object holding the Animator, so Row must stay a
    // direct child of Range under that name. Moving Row carries the things parented to it.
    eng::Json range = {
        {"name", "Range"},
        {"components",
         eng::Json::array({{{"type", "Animator"}, {"controller", {{"states", eng::Json::array({glide})}}}}})},
        {"children", eng::Json::array({{{"name", "Row"}, {"children", row}}})}};
    // The hand stands at height 2 and its band one unit above it, which puts the loaded band at
    // height 3, level with StartPoint. The band must stay the first child, since the reload test
    // looks it up as child(0).
    eng::Json hand = {
        {"name", "Hand"},
        {"position", {10, 2, 0}},
        {"components",
         eng::Json::array(
             {{{"type", "Animator"},
               {"controller",
                {{"states",
                  eng::Json::array({{{"name", "Idle"}, {"length", 1}, {"tracks", eng::Json::array()}}})}}}}})},
        {"children", eng::Json::array({cutting_test::Box("Band", {0, 1, 0}, {0.1f, 0.1f, 0.6f}, "", "BandRed")})}};
    hand["children"][0].erase("layer");
    eng::Json children = eng::Json::array({hand,
                                           range,
                                           {{"name", "StartPoint"}, {"position", {10, kLineY, 0}}},
                                           {{"name", "EndPoint"}, {"position", {8, kLineY - 2, 0}}}});
    // These become direct children of the root, outside Row, so Glide does not touch them. Their
    // paths differ for the same reason: a still bomb is "Shot/Bomb", a target on the rail
    // "Shot/Range/Row/T2".
    for (auto& s : still) children.push_back(s);
    // The paths beginning with "Shot/" depend on the root's name given in the return below, and on
    // the child names built above; renaming one side alone breaks the link. The three texts are
    // compared word for word by the tests.
    eng::Json m = {{"type", "ShootingManager"},
                   {"StartPoint", "Shot/StartPoint"},
                   {"EndPoint", "Shot/EndPoint"},
                   {"handAnim", "Shot/Hand"},
                   {"targetAnim", "Shot/Range"},
                   {"rubberBand", "Mystery/fx/FlyingBand"},
                   {"coinText", "Mystery/fx/CoinLabel"},
                   {"miniGameText", "HIT ALL THE TARGETS!"},
                   {"miniGameSolutionText", "BULLSEYE!"},
                   {"miniGameWrongText", "YOU HIT A BOMB!"},
                   {"colors", colors},
                   {"targetType", type}};
    return {{"name", "Shot"},
            {"components", eng::Json::array({{{"type", "BandManger"}, {"currentGameType", "Shooting"}}, m})},
            {"children", children}};
}

// Fixture that puts a template built by Shooting() in the place of a real mystery level and plays
// it through the normal level flow. The helpers read the running game through its singletons, so
// they are of use only once the game has started.
class Shoot : public cutting_test::CuttingTest {
protected:
    // Plays `level` as mystery level number `index` (0 is the tutorial).
    void PlayShooting(const eng::Json& level, int index = 1, int failedBefore = 0) {
        // An empty ordinary level stands in for the regular ones, as the tests leave the mystery
        // level for an ordinary level when it is skipped or fails to load.
        UseLevel(cutting_test::TestLevel({}));
        // The template's name is looked up in the real scene's list rather than written here, so
        // the test follows whatever order that list has. The file written below then takes the
        // place of exactly the level that `index` selects.
        eng::Json lm = game_test::ReadJson(game_test::RealAssets() / "scenes/Level.json");
        for (auto& o : lm["objects"])
            for (auto& c : o.value("components", eng::Json::array()))
                if (c.value("type", "") == "LevelManager") name = c["MysteryLevelTemplates"][index].get<std::string>();
        testAssets.Write("Mystery/" + name + ".json", level.dump());
        // The stored values have to be in place before Play(), because they decide which level
        // comes up: the switch asks for a mystery level and the index picks it. mlFailed shows up
        // in the reports, where 0 gives "new" and 1 gives "fail".
        Preset("MysteryLevel", 1);
        Preset("currentMysteryLevel", index);
        Preset("mlFailed", failedBefore);
        Play();
        // A failed ASSERT here leaves this helper but not the test that called it, so the checks
        // after the call still run and may fail as a consequence. Look at the first failure.
        ASSERT_EQ(View().Level(), "Mystery/" + name);
        ASSERT_TRUE(RunUntil([&] { return View().State() == "Game"; }, 200));
        Seconds(0.3);
    }
    ShootingManager& M() const { return *ShootingManager::instance; }
    // The tap point is fixed; the tests choose what gets hit by where the template puts things, on
    // z = 0 or beside it.
    void Tap() { TapAt({540, 700}); }
    std::string State() const { return View().State(); }
    twang::UIController& Hud() const { return *twang::UIController::instance; }
    // A null object counts as not shown, so EXPECT_FALSE(Shown(...)) also passes when the object
    // does not exist at all.
    bool Shown(eng::SceneObject* o) const { return o && o->activeInHierarchy(); }
    int Count(MissionType t) const { return twang::MissionManager::instance->NormalCount(t); }
    // The "+50" labels on show.
    int Labels() const {
        // The text sits on a child of the label, so the parent's name identifies it. The parent is
        // tested for null first, because a text at the top of the scene has none.
        int n = 0;
        for (auto* t : engine->world().FindObjectsOfType<eng::WorldText>())
            n += t->gameObject->transform.parent() &&
                         t->gameObject->transform.parent()->gameObject()->name == "CoinLabel" && t->value() == "+50"
                     ? 1
                     : 0;
        return n;
    }
    // Gives the first report with this name, or null when there is none; callers assert on the
    // pointer before reading its parameters.
    const twang::AnalyticsReport* Report(const std::string& event) const {
        for (auto& r : Reports())
            if (r.name == event) return &r;
        return nullptr;
    }
    // Template name as the scene lists it, without the "Mystery/" folder or the ".json" ending.
    // PlayShooting fills it in.
    std::string name;
};

// The targets stand at x = 4, 2 and 0, all on z = 0, so the band that starts at x = 10 meets them
// one after another.
TEST_F(Shoot, ThreeTargetHitsPayFiftyEachWithALabelAndTheThirdWins) {
    eng::Json still =
        eng::Json::array({Thing("T1", "Target", 4, 0), Thing("T2", "Target", 2, 0), Thing("T3", "Target", 0, 0)});
    PlayShooting(Shooting(eng::Json::array(), still));
    EXPECT_EQ(M().totalTargets, 3);
    EXPECT_FALSE(Shown(Hud().hud.shopButton));
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameText), "HIT ALL THE TARGETS!");
    // Taken before the tap so that the sum below measures this level alone, whatever the purse
    // held at the start.
    int before = LevelManager::COINSCOUNT;
    Tap();  // one band flies through all three
    int labels = 0;
    // The condition does two jobs: it keeps the highest number of labels seen so far and it ends
    // the wait when the level is decided. Counting after the win instead could miss labels that
    // have already gone.
    ASSERT_TRUE(RunUntil(
        [&] {
            labels = std::max(labels, Labels());
            return State() != "Game";
        },
        60));
    EXPECT_EQ(State(), "Win");
    EXPECT_EQ(labels, 3);
    // 150 for the hits and the win's own 20.
    EXPECT_EQ(LevelManager::COINSCOUNT - before, 150 + 20);
    EXPECT_EQ(Count(MissionType::Target), 3);
    EXPECT_EQ(Count(MissionType::Mystery), 1);
    const twang::AnalyticsReport* done = Report("mysteryLevelCompleted");
    ASSERT_NE(done, nullptr);
    // The level was played at index 1; the reported ID and the stored index of the next level both
    // read 2.
    EXPECT_EQ(done->params["ID"], 2);
    EXPECT_EQ(done->params["missionStartedType"], "new");
    EXPECT_EQ(Stored("currentMysteryLevel"), 2);
    EXPECT_EQ(Stored("MysteryLevel"), 0) << "the next level is an ordinary one";
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameSolution), "BULLSEYE!");
}

TEST_F(Shoot, ABombAfterAllButOneTargetLosesAndShowsTheSkip) {
    // The line meets two targets, then a bomb; the third target stands aside.
    eng::Json still = eng::Json::array({Thing("T1", "Target", 4, 0), Thing("T2", "Target", 2, 0),
                                        Thing("Bomb", "Bomb", 0, 0), Thing("T3", "Target", 0, 3)});
    // The last argument stores one earlier failure, which is why the report below says "fail"
    // where the winning test gets "new".
    PlayShooting(Shooting(eng::Json::array(), still), 1, 1);
    Tap();
    ASSERT_TRUE(RunUntil([&] { return State() != "Game"; }, 60));
    EXPECT_EQ(State(), "Lose");
    // totalTargets counts down with the hits: three targets less the two in front of the bomb
    // leaves T3, which stands at z = 3 out of the band's way.
    EXPECT_EQ(M().totalTargets, 1);
    eng::SceneObject* bomb = engine->world().Find("Shot/Bomb");
    ASSERT_NE(bomb, nullptr);
    // The bomb object stays in the scene after the hit. Its own mesh is switched off and the
    // Explosion child is switched on in its place.
    EXPECT_FALSE(bomb->GetComponent<eng::MeshRenderer>()->enabled());
    EXPECT_TRUE(bomb->child(0)->activeSelf()) << "the explosion shows";
    EXPECT_TRUE(Hud().levelEnd.gameOverBlast->activeSelf()) << "and the game-over card's blast behind the card";
    EXPECT_EQ(twang::TextOf(Hud().hud.LevelFailed), "YOU HIT A BOMB!");
    const twang::AnalyticsReport* failed = Report("mysteryLevelFailed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->params["missionStartedType"], "fail");
    EXPECT_EQ(Stored("MysteryLevel"), 1) << "a retry plays it again";
    // The game-over screen comes with its skip control, and the skip moves on.
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud().levelEnd.GameOverScreen); }, 400));
    ASSERT_TRUE(Press("Canvas/GameOverScreen/Skip")) << lastPress;
    // rfind with position 0 is a test for the prefix "Levels/", the mark of an ordinary level. The
    // skip ends as a win does: switch cleared, index moved from 1 to 2.
    ASSERT_TRUE(RunUntil([&] { return InPlay() && View().Level().rfind("Levels/", 0) == 0; }, 400)) << View().Level();
    EXPECT_EQ(Stored("MysteryLevel"), 0);
    EXPECT_EQ(Stored("currentMysteryLevel"), 2);
    EXPECT_NE(Report("mysteryLevelSkipped"), nullptr);
}

TEST_F(Shoot, TheTutorialTargetsStandStillUntilTheFirstHit) {
    // T1 is on the line and T2 two units beside it. With the row at rest the tap finds T1 although
    // more than a second has passed; a gliding row could have carried it away by then.
    eng::Json row = eng::Json::array({Thing("T1", "Target", 4, 0), Thing("T2", "Target", 2, 2)});
    PlayShooting(Shooting(row), 0);
    eng::SceneObject* t2 = engine->world().Find("Shot/Range/Row/T2");
    ASSERT_NE(t2, nullptr);
    eng::Vec3 at = t2->transform.position();
    EXPECT_TRUE(Shown(Hud().hud.mysteryTutorial));
    EXPECT_FALSE(Shown(twang::ObjectOf(Hud().hud.miniGameText)));
    Seconds(1.0);
    // An exact comparison of floats is right here, since a row that stands still leaves the value
    // untouched.
    EXPECT_EQ(t2->transform.position().z, at.z) << "still before the first hit";
    Tap();
    ASSERT_TRUE(RunUntil([&] { return M().totalTargets == 1; }, 60));
    EXPECT_FALSE(Shown(Hud().hud.mysteryTutorial));
    EXPECT_EQ(twang::TextOf(Hud().hud.miniGameText), "HIT ALL THE TARGETS!");
    // Glide brings the row back through its starting place at 2 s and 4 s. Half a second is well
    // short of both, so a moving row cannot look like a resting one.
    Seconds(0.5);
    EXPECT_NE(t2->transform.position().z, at.z) << "moving after it";
}

TEST_F(Shoot, ADuckLevelCountsDucks) {
    // The objects keep the tag "Target"; it is targetType, "Duck", that decides which mission kind
    // a hit adds to. D2 stands aside so that one target is left and the level goes on.
    eng::Json still = eng::Json::array({Thing("D1", "Target", 4, 0), Thing("D2", "Target", 0, 3)});
    PlayShooting(Shooting(eng::Json::array(), still, "Duck"));
    EXPECT_EQ(Count(MissionType::Mystery), 1) << "counted at the start";
    Tap();
    ASSERT_TRUE(RunUntil([&] { return M().totalTargets == 1; }, 60));
    EXPECT_EQ(Count(MissionType::Ducks), 1);
    EXPECT_EQ(Count(MissionType::Target), 0);
}

TEST_F(Shoot, ASecondTapWithinTheReloadFiresTheSameColour) {
    // The lone target is off the line at z = 4, so neither shot hits it and the level stays in
    // play for both.
    PlayShooting(Shooting(eng::Json::array(), eng::Json::array({Thing("T1", "Target", 0, 4)})));
    eng::SceneObject* loaded = M().handAnim->gameObject->child(0);
    Tap();  // down and up: two frames, well inside the reload
    EXPECT_FALSE(loaded->activeSelf()) << "the hand shows no band while it reloads";
    Tap();
    // The bands are read while both are in the air. The template offers four colours, so equal
    // red, green and blue mean the second shot reused the first one's colour.
    std::vector<eng::Color> flying;
    for (auto* band : engine->world().FindObjectsOfType<twang::ShootingBand>())
        flying.push_back(band->gameObject->GetComponentInChildren<eng::MeshRenderer>()->material()->color);
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0].r, flying[1].r);
    EXPECT_EQ(flying[0].g, flying[1].g);
    EXPECT_EQ(flying[0].b, flying[1].b);
    Seconds(0.2);
    EXPECT_TRUE(loaded->activeSelf()) << "loaded again after the reload";
}

// ---- Templates without what the kind needs ------------------------------------------------------

struct BadShotCase {
    const char* name;
    // A plain function, called inside the test body, so the JSON is built when the test runs and
    // not while the cases are being registered.
    eng::Json (*level)();
    // The word the stopped load has to mention, which ties the failure to the thing that was left
    // out.
    const char* field;
};

class BadShooting : public Shoot, public ::testing::WithParamInterface<BadShotCase> {};

// PlayShooting is no use here, because it waits for the mystery level to reach "Game". This test
// writes the template itself and expects the game to end up in an ordinary level, with the switch
// cleared so that the bad template is not asked for again.
TEST_P(BadShooting, StopsItsLoadNamingTheFieldAndTheGameMovesOn) {
    const BadShotCase& c = GetParam();
    UseLevel(cutting_test::TestLevel({}));
    testAssets.Write("Mystery/Shooting1.json", c.level().dump());
    Preset("MysteryLevel", 1);
    // Index 0 has to select Shooting1, the file written above; if the scene's list changes its
    // first entry, this pair must change with it.
    Preset("currentMysteryLevel", 0);
    Start();
    ASSERT_TRUE(RunUntil([&] { return InPlay() && View().Level().rfind("Levels/", 0) == 0; }, 3000))
        << "the game stayed on " << View().Level();
    EXPECT_EQ(Stored("MysteryLevel"), 0);
    EXPECT_TRUE(game_test::LoadStopsNaming("Mystery/Shooting1", c.field));
}

INSTANTIATE_TEST_SUITE_P(Rules, BadShooting,
                         ::testing::Values(BadShotCase{"NoColours",
                                                       [] {
                                                           // Each case leaves out one thing: here the target is
                                                           // present and the colour list empty, while the other
                                                           // case keeps the default colours and has no target.
                                                           return Shooting(
                                                               eng::Json::array(),
                                                               eng::Json::array({Thing("T", "Target", 0, 0)}), "Target",
                                                               eng::Json::array());
                                                       },
                                                       "colors"},
                                           BadShotCase{"NoTargets", [] { return Shooting(eng::Json::array()); },
                                                       "targets"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
