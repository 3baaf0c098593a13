// Whole-game tests of the band puzzles: the real play scene and the real puzzle templates on a
// headless engine. Bands are cut through the knife's own cut (the piece, the buzz and the report
// to the band bookkeeper), several in one frame where a stroke would take several; the bot's
// strokes through the real pointer path win and lose every template in the content check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/BombDiffuseManager.h"
#include "game/minigames/FindObjectManager.h"
#include "game/minigames/LightsManager.h"
#include "game/minigames/MiniGame.h"
#include "game/missions/MissionManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"
#include "support/TempDir.h"

namespace {

using twang::GameManager;
using twang::MissionType;
using State = GameManager::GamePlayState;

// Fixture for puzzles played from their real templates. PlayPuzzle boots into one, CutInOneFrame
// hands bands to the knife, and the remaining helpers read the outcome: the game state, the daily
// mission counts, the reports and the animators on the level's parts.
class PuzzleTest : public game_test::GameTest {
protected:
    // Boots into the mini-game template `name` of the real list and presses start.
    void PlayPuzzle(const std::string& name, const std::string& language = "English") {
        // The stored mini-game counter is an index into the list, so the name is turned into its
        // position first. Together with VTotalLevel at 1, which makes a mini-game due, it has to
        // be stored before Start() reads it.
        int index = game_test::MiniGameIndex(name);
        ASSERT_GE(index, 0) << name << " is not in the mini-game list";
        Preset("VMiniGameCount", index);
        Preset("VTotalLevel", 1);
        Preset("VlevelCount", 2);
        Start("offline", language);
        ReachPlay();
        ASSERT_EQ(twang::LevelManager::instance->loadedTemplate(), "MiniGames/" + name);
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
        // The prompt comes 0.3 s into the level; a shuffle takes longer.
        Seconds(0.5);
        // The manager exists in the find-the-object puzzles alone, so the other kinds skip this.
        // Without the wait a test would cut while the knife is still switched off.
        if (auto* find = twang::FindObjectManager::instance) {
            ASSERT_TRUE(RunUntil([find] { return !find->Shuffling(); }, 1500));
        }
    }
    // Paths run from the object that holds the band bookkeeper, the root of the level. A wrong
    // path records a failure and gives null without ending the test; CutInOneFrame and Enabled
    // accept that null, while a caller that uses the result directly needs the part to exist.
    eng::SceneObject* Part(const std::string& path) const {
        eng::Transform* t = twang::BandManger::instance->gameObject->transform.Find(path);
        if (!t) ADD_FAILURE() << "the level has no " << path;
        return t ? t->gameObject() : nullptr;
    }
    // The bands of one stroke, cut in one frame the way the knife's pass cuts them.
    void CutInOneFrame(const std::vector<std::string>& bands) {
        // The tag of a band picks the cut, upright or level, and the cut is made at the band's own
        // position. No frame runs between the bands, so a decision made by the first ones is
        // already in force when the later ones arrive.
        twang::InputManager* knife = twang::InputManager::instance;
        for (const std::string& b : bands) {
            eng::SceneObject* band = Part(b);
            if (!band) return;
            if (band->tag == "Vertical")
                knife->SpawnVerticalRubberband(band, band->transform.position());
            else
                knife->SpawnHorizontalRubberband(band, band->transform.position());
        }
        Frames(1);
    }
    State GameState() const { return GameManager::Instance->CURRENTGAMEPLAYSTATE(); }
    int Missions(MissionType t) const { return twang::MissionManager::instance->DailyCount(t); }
    twang::UIController& UI() const { return *twang::UIController::instance; }
    // Counts completed and failed levels together and leaves out the start report, so 1 means a
    // single decision, whichever way it went.
    int LevelResults() const {
        int n = 0;
        for (const auto& r : Reports())
            if (r.kind == twang::AnalyticsReport::Kind::MissionCompleted ||
                r.kind == twang::AnalyticsReport::Kind::MissionFailed)
                ++n;
        return n;
    }
    // Effects and lids in these templates rest with their animator disabled and are set off by
    // enabling it, so an enabled animator stands for "this has been triggered". A missing object
    // or animator counts as not triggered.
    static bool Enabled(eng::SceneObject* o) {
        auto* a = o ? o->GetComponent<eng::Animator>() : nullptr;
        return a && a->enabled();
    }
};

// ---- The two-group puzzles: numbers, blocks, marks ---------------------------------------------

struct GroupCase {
    const char* name;
    const char* level;
    // The outer list is strokes in order, a frame apart; the inner list is the bands cut within
    // one stroke.
    std::vector<std::vector<std::string>> strokes;
    State state;
    const char* line;  // the solution line on a win, the failure line on a loss
    MissionType mission;
    // Expected daily count of that mission at the end: 1 after a win, 0 after a loss or while the
    // puzzle is open.
    int missions;
};

// Numbers, blocks and marks share one rule and so one test: the puzzle is decided when one group
// has lost its last band, and which group that is makes it a win or a loss.
class GroupPuzzle : public PuzzleTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupPuzzle, DecidesOnTheLastBandOfAGroup) {
    const GroupCase& c = GetParam();
    PlayPuzzle(c.level);
    EXPECT_TRUE(twang::ObjectOf(UI().hud.miniGameText)->activeInHierarchy())
        << "the prompt shows while the puzzle is open";
    for (const auto& stroke : c.strokes) CutInOneFrame(stroke);
    EXPECT_EQ(GameState(), c.state);
    EXPECT_EQ(Missions(c.mission), c.missions);
    // With bands standing in both groups nothing may have been reported and the prompt must still
    // be there. The row's line is empty in this case and is not looked at.
    if (c.state == State::Game) {
        EXPECT_EQ(LevelResults(), 0) << "an open puzzle reports nothing";
        EXPECT_TRUE(twang::ObjectOf(UI().hud.miniGameText)->activeInHierarchy());
        return;
    }
    EXPECT_EQ(LevelResults(), 1) << "one decision, one report";
    EXPECT_FALSE(twang::ObjectOf(UI().hud.miniGameText)->activeInHierarchy());
    // The solution object is switched on after a loss as well; the texts differ, a win being
    // checked in miniGameSolution and a loss in LevelFailed.
    EXPECT_TRUE(twang::ObjectOf(UI().hud.miniGameSolution)->activeSelf());
    if (c.state == State::Win)
        EXPECT_EQ(UI().hud.miniGameSolution->text, c.line);
    else
        EXPECT_EQ(UI().hud.LevelFailed->text, c.line);
}

// Builds the paths of a whole group, numbered from 1: Bands("Answer", 3) gives Answer/Stroke1,
// Answer/Stroke2 and Answer/Stroke3.
std::vector<std::string> Bands(const std::string& group, int n, const char* stem = "Stroke") {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(group + "/" + stem + std::to_string(i));
    return out;
}
// Turns a list of bands into as many strokes of one band, so they are cut in successive frames.
std::vector<std::vector<std::string>> OneEach(const std::vector<std::string>& bands) {
    std::vector<std::vector<std::string>> out;
    for (const auto& b : bands) out.push_back({b});
    return out;
}
// Joins two runs of strokes. The first is taken by value, so the copy can be extended and
// returned.
std::vector<std::vector<std::string>> Then(std::vector<std::vector<std::string>> a,
                                           const std::vector<std::vector<std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In Math1 the answer has three bands and the other number four. Three wrong cuts followed by the
// answer's three still win, and the fourth wrong cut loses. In the row that goes on through the
// rest of the frame, two answer bands fall first and the third falls together with the four wrong
// ones, so both groups end up empty and the order within the frame decides.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupPuzzle,
    ::testing::Values(
        // 7 (three strokes) against 4 (four): cutting some of the 4 is free while one stands.
        GroupCase{"MathWinsAfterFreeWrongCuts", "Math1",
                  Then(OneEach({"Other/Stroke1", "Other/Stroke2", "Other/Stroke3"}), OneEach(Bands("Answer", 3))),
                  State::Win, "2 + 5 = 7", MissionType::Math, 1},
        GroupCase{"MathLosesOnTheLastWrongBand", "Math1", OneEach(Bands("Other", 4)), State::Lose, "WRONG ANSWER",
                  MissionType::Math, 0},
        GroupCase{"MathStaysOpenWhileBothStand", "Math1", OneEach({"Other/Stroke1", "Answer/Stroke1"}), State::Game, "",
                  MissionType::Math, 0},
        GroupCase{"MathSeveralBandsInOneStroke",
                  "Math2",
                  {Bands("Answer", 5)},
                  State::Win,
                  "9 - 6 = 3",
                  MissionType::Math,
                  1},
        // The stroke that cut the last band of the answer goes on through the whole other
        // number in the same frame: the win stands.
        GroupCase{"MathDecidedIgnoresTheRestOfTheFrame", "Math1",
                  Then({{"Answer/Stroke1", "Answer/Stroke2"}},
                       {{"Answer/Stroke3", "Other/Stroke1", "Other/Stroke2", "Other/Stroke3", "Other/Stroke4"}}),
                  State::Win, "2 + 5 = 7", MissionType::Math, 1},
        GroupCase{"TetrisWinsWithTheFittingBlock", "Tetris1", OneEach(Bands("Fits", 3, "Strap")), State::Win,
                  "PERFECT FIT!", MissionType::Tertris, 1},
        GroupCase{"TetrisLosesWithTheOther", "Tetris1", OneEach(Bands("DoesNotFit", 4, "Strap")), State::Lose,
                  "THAT BLOCK DOES NOT FIT", MissionType::Tertris, 0},
        GroupCase{"TicTacToeOneStrokeThroughTheX",
                  "TicTacToe1",
                  {{"WinningMove/Down", "WinningMove/Up"}},
                  State::Win,
                  "THREE IN A ROW!",
                  MissionType::TicTacToe,
                  1},
        GroupCase{"TicTacToeLosesOnTheOtherMark", "TicTacToe2", OneEach({"OtherMove/Up", "OtherMove/Down"}),
                  State::Lose, "NO ROW THERE", MissionType::TicTacToe, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A won number puzzle swaps pictures: the solution board comes on, the whole other group goes off,
// and the board for a wrong answer stays hidden.
TEST_F(PuzzleTest, MathShowsItsBoardsAndHidesTheOtherGroup) {
    PlayPuzzle("Math1");
    CutInOneFrame(Bands("Answer", 3));
    EXPECT_TRUE(Part("SolutionBoard")->activeSelf());
    EXPECT_FALSE(Part("Other")->activeSelf()) << "the wrong number goes";
    EXPECT_FALSE(Part("WrongBoard")->activeSelf());
}

// The opposite of the number puzzle: after a win the bands of the losing group stay in the
// picture.
TEST_F(PuzzleTest, TicTacToeKeepsTheOtherMarkOnAWin) {
    PlayPuzzle("TicTacToe1");
    CutInOneFrame({"WinningMove/Down", "WinningMove/Up"});
    EXPECT_TRUE(Part("OtherMove/Down")->activeSelf());
    EXPECT_TRUE(Part("OtherMove/Up")->activeSelf());
}

// ---- The bomb ----------------------------------------------------------------------------------

TEST_F(PuzzleTest, BombCountsTheDefuseMissionOnEveryRecount) {
    // Two red wires among four: the first cut counts one, the second counts both again.
    PlayPuzzle("Bomb2");
    ASSERT_TRUE(UI().hud.BombText->activeInHierarchy());
    EXPECT_TRUE(eng::ChildAt(UI().hud.BombText, 1)->activeSelf()) << "the red hint";
    CutInOneFrame({"Wire2Red"});
    EXPECT_EQ(GameState(), State::Game);
    EXPECT_EQ(Missions(MissionType::Diffuse), 1);
    EXPECT_TRUE(Enabled(Part("Spark2"))) << "the cut wire's spark runs";
    CutInOneFrame({"Wire4Red"});
    EXPECT_EQ(GameState(), State::Win);
    // The first cut adds 1 and the second adds 2, because it counts the earlier wire again, which
    // makes 3.
    EXPECT_EQ(Missions(MissionType::Diffuse), 3);
    EXPECT_EQ(UI().hud.miniGameSolution->text, "BOMB DEFUSED!");
    EXPECT_FALSE(UI().hud.BombText->activeSelf());
}

TEST_F(PuzzleTest, BombGoesOffAtTheFirstWrongWire) {
    PlayPuzzle("Bomb1");
    // Kept from before the cut, so the check below shows that the loss left the failure text as it
    // was.
    std::string failure = UI().hud.LevelFailed->text;
    CutInOneFrame({"Wire1Red"});
    EXPECT_EQ(GameState(), State::Lose);
    EXPECT_FALSE(UI().hud.BombText->activeSelf());
    EXPECT_TRUE(Enabled(Part("Blast"))) << "the explosion";
    EXPECT_TRUE(UI().levelEnd.gameOverBlast->activeSelf()) << "the game-over card comes with its blast behind it";
    EXPECT_EQ(UI().hud.LevelFailed->text, failure) << "the picture says it: no failure line";
    // The third child of the game-over screen holds the wire entries, and its first entry belongs
    // to the green wire. Within an entry the first child is the English line and the second the
    // translated one.
    eng::SceneObject* entry = eng::ChildAt(eng::ChildAt(UI().levelEnd.GameOverScreen, 2), 0);
    EXPECT_TRUE(entry->activeSelf()) << "the game-over screen names the green wire";
    EXPECT_TRUE(eng::ChildAt(entry, 0)->activeSelf()) << "in English, the English line";
    EXPECT_EQ(Missions(MissionType::Diffuse), 0);
}

TEST_F(PuzzleTest, BombHintOutsideEnglishIsTheTranslatedPhrase) {
    PlayPuzzle("Bomb1", "German");
    // The hint object must stay active although its English text is off: the translated text sits
    // on its child and would vanish with it. That is why the component is disabled and not the
    // object.
    eng::SceneObject* hud = eng::ChildAt(UI().hud.BombText, 0);
    ASSERT_TRUE(hud->activeInHierarchy());
    EXPECT_FALSE(hud->GetComponent<eng::Text>()->enabled()) << "the English words are off";
    EXPECT_EQ(eng::ChildAt(hud, 0)->GetComponent<eng::Text>()->text, "SCHNEIDE DEN GRÜNEN DRAHT");
    eng::SceneObject* over = eng::ChildAt(eng::ChildAt(UI().levelEnd.GameOverScreen, 2), 0);
    EXPECT_TRUE(over->activeSelf());
    // In German the two lines of the entry change places: the English one is hidden and the
    // translated one shown.
    EXPECT_FALSE(eng::ChildAt(over, 0)->activeSelf());
    EXPECT_TRUE(eng::ChildAt(over, 1)->activeSelf());
    EXPECT_EQ(eng::ChildAt(over, 1)->GetComponent<eng::Text>()->text, "SCHNEIDE DEN GRÜNEN DRAHT");
}

// Every kind's prompt during play is the player's language, not the template's English words.
class PromptInGerman : public PuzzleTest, public ::testing::WithParamInterface<const char*> {};

// Compares the prompt on screen with the English text read from the template file. It asks for a
// difference and not for a certain phrase, so the rows need no German text of their own.
TEST_P(PromptInGerman, IsTheTranslatedPhrase) {
    PlayPuzzle(GetParam(), "German");
    eng::Json level = game_test::ReadJson(game_test::RealAssets() / (std::string("MiniGames/") + GetParam() + ".json"));
    std::string english;
    // The component with the prompt may sit at any depth, so the whole tree is searched. The
    // lambda is held in a std::function because it has to call itself by name.
    std::function<void(const eng::Json&)> read = [&](const eng::Json& n) {
        for (auto& c : n.value("components", eng::Json::array()))
            if (!c.value("miniGameText", "").empty()) english = c.value("miniGameText", "");
        for (auto& child : n.value("children", eng::Json::array())) read(child);
    };
    read(level);
    // Without a text in the template the comparison at the end would pass for any prompt. The
    // check for an empty prompt below closes the same gap from the other side.
    ASSERT_FALSE(english.empty());
    eng::Text* prompt = UI().hud.miniGameText;
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->gameObject->activeInHierarchy());
    EXPECT_FALSE(prompt->text.empty());
    EXPECT_NE(prompt->text, english) << "shown in English";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PromptInGerman,
                         ::testing::Values("CutTheRope1", "PullPin1", "HairCutting1", "JigSaw1", "Align1", "Math1"));

// ---- The lights --------------------------------------------------------------------------------

TEST_F(PuzzleTest, LightsLightABulbPerWireAndCountEveryLitBulbOnEveryCut) {
    PlayPuzzle("Lights2");
    // A bulb is lit by enabling its animator, so all that follows depends on it starting disabled.
    EXPECT_FALSE(Enabled(Part("Bulb1"))) << "dark at the start";
    CutInOneFrame({"Wire1"});
    EXPECT_TRUE(Enabled(Part("Bulb1")));
    EXPECT_FALSE(Enabled(Part("Bulb2")));
    CutInOneFrame({"Wire2"});
    CutInOneFrame({"Wire3"});
    EXPECT_EQ(GameState(), State::Win);
    // Each cut counts the bulbs lit so far, not just the new one: 1, then 2, then 3, six in all
    // for three wires.
    EXPECT_EQ(Missions(MissionType::Lights), 1 + 2 + 3);
    EXPECT_EQ(UI().hud.miniGameSolution->text, "LIGHTS ON!");
}

// Two of the three wires are already cut, so this shows that progress does not soften the loss:
// one frayed band ends the level at once.
TEST_F(PuzzleTest, LightsLoseOnAFrayedBandWithOneWireLeft) {
    PlayPuzzle("Lights2");
    CutInOneFrame({"Wire1"});
    CutInOneFrame({"Wire2"});
    CutInOneFrame({"Frayed1"});
    EXPECT_EQ(GameState(), State::Lose);
    EXPECT_TRUE(Part("FaultSpark")->activeSelf());
    EXPECT_EQ(UI().hud.LevelFailed->text, "SHORT CIRCUIT!");
    // The blast behind the game-over card belongs to the bomb puzzle, where
    // BombGoesOffAtTheFirstWrongWire expects it on.
    EXPECT_FALSE(UI().levelEnd.gameOverBlast->activeSelf()) << "no bomb went off";
}

// ---- Find the object ---------------------------------------------------------------------------

TEST_F(PuzzleTest, FindObjectKeepsTheKnifeOffThroughTheShuffle) {
    // Boots by hand because PlayPuzzle waits until the shuffle is over, and this test has to look
    // at the knife while it is still running.
    int index = game_test::MiniGameIndex("FindObject1");
    Preset("VMiniGameCount", index);
    Preset("VTotalLevel", 1);
    Start();
    ReachPlay();
    twang::FindObjectManager* find = twang::FindObjectManager::instance;
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->Shuffling());
    twang::InputManager* knife = twang::InputManager::instance;
    EXPECT_TRUE(knife->inputDisable);
    EXPECT_FALSE(knife->scissor->activeSelf()) << "the knife is away";
    // The shop opened and closed during the shuffle leaves the knife off.
    ASSERT_NE(twang::ShopManager::instance, nullptr);
    // Closing the shop normally gives the knife back to the player. During the shuffle it must
    // not, so the input is checked again after two frames.
    twang::ShopManager::instance->OpenCloseShop(true);
    Frames(2);
    twang::ShopManager::instance->OpenCloseShop(false);
    Frames(2);
    EXPECT_TRUE(knife->inputDisable) << "closing the shop mid-shuffle";
    ASSERT_TRUE(RunUntil([find] { return !find->Shuffling(); }, 1500));
    // The end of the shuffle gives back both halves that were taken away: the input and the
    // visible knife.
    EXPECT_FALSE(knife->inputDisable);
    EXPECT_TRUE(knife->scissor->activeSelf());
    EXPECT_EQ(UI().hud.miniGameText->text, "FIND THE CANDY") << "the upper-cased key, translated";
}

// One row per set of strokes. The three flags tell which boxes must have their animator running at
// the end, the opened ones and the ones left shut alike.
struct BoxCase {
    const char* name;
    std::vector<std::vector<std::string>> strokes;
    State state;
    bool solutionOpens, box1Opens, box2Opens;
};

class FindObject : public PuzzleTest, public ::testing::WithParamInterface<BoxCase> {};

// A box is held by two straps and opens when the second is cut. The box with the candy wins and
// counts one candy mission; an empty box loses and counts none.
TEST_P(FindObject, OpensTheFreedBoxesOnly) {
    const BoxCase& c = GetParam();
    PlayPuzzle("FindObject1");
    for (const auto& s : c.strokes) CutInOneFrame(s);
    EXPECT_EQ(GameState(), c.state);
    EXPECT_EQ(Enabled(Part("Boxes/SolutionBox")), c.solutionOpens);
    EXPECT_EQ(Enabled(Part("Boxes/Box1")), c.box1Opens);
    EXPECT_EQ(Enabled(Part("Boxes/Box2")), c.box2Opens);
    EXPECT_EQ(Missions(MissionType::Candy), c.state == State::Win ? 1 : 0);
    if (c.state == State::Lose) {
        EXPECT_EQ(UI().hud.LevelFailed->text, "EMPTY BOX");
    }
    if (c.state == State::Win) {
        EXPECT_EQ(UI().hud.miniGameSolution->text, "YOU FOUND IT!");
    }
}

// In the last row Box1 and Box2 each lose one strap before Box1 loses its second. Box2 is still
// held by StrapUp, so it has to stay shut although the level is lost.
INSTANTIATE_TEST_SUITE_P(
    Table, FindObject,
    ::testing::Values(
        BoxCase{"TheCandyBoxWins",
                {{"Boxes/SolutionBox/StrapAcross"}, {"Boxes/SolutionBox/StrapUp"}},
                State::Win,
                true,
                false,
                false},
        BoxCase{
            "AnEmptyBoxLoses", {{"Boxes/Box2/StrapAcross"}, {"Boxes/Box2/StrapUp"}}, State::Lose, false, false, true},
        // Both empty boxes down to their last strap: the cut that frees one opens that one.
        BoxCase{"OnlyTheFreedEmptyBoxOpens",
                {{"Boxes/Box1/StrapAcross"}, {"Boxes/Box2/StrapAcross"}, {"Boxes/Box1/StrapUp"}},
                State::Lose,
                false,
                true,
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Bad content -------------------------------------------------------------------------------

struct BadCase {
    // One row per broken rule. The field does double duty: it selects the damage done to the
    // template and is part of the path expected in the log line.
    const char* name;
    const char* level;
    const char* component;
    const char* field;
    const char* why;
};

class BadPuzzle : public PuzzleTest, public ::testing::WithParamInterface<BadCase> {
protected:
    // The damage is done in a copy of the assets, so the real ones stay whole for the other tests.
    testing_support::TempDir copy;
};

// A template that breaks a rule of its kind stops its load with one line naming the file and the
// field, and the game goes on to the next level instead of an empty one.
TEST_P(BadPuzzle, StopsItsLoadAndTheGameMovesOn) {
    const BadCase& c = GetParam();
    namespace fs = std::filesystem;
    fs::copy(game_test::RealAssets(), copy.path(), fs::copy_options::recursive);
    fs::path file = copy.path() / "MiniGames" / (std::string(c.level) + ".json");
    eng::Json t = game_test::ReadJson(file);
    // Each row breaks its rule with a small edit: Lights1 loses its last bulb, leaving 1 for 2
    // wires, and Bomb1 loses the effects for its wrong wires.
    for (auto& comp : t["components"]) {
        if (comp["type"] != c.component) continue;
        if (std::string(c.field) == "bulbs")
            comp["bulbs"].erase(comp["bulbs"].end() - 1);
        else if (std::string(c.field) == "wrongEffect")
            comp["wrongEffect"] = eng::Json::array();
    }
    // For the number puzzle the manager's record is left alone. The damage is in the level's tree,
    // where the group called Answer keeps just its first child and so has no band left.
    if (std::string(c.field) == "Solution")
        for (auto& child : t["children"])
            if (child["name"] == "Answer") child["children"] = eng::Json::array({child["children"][0]});
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before Start() loads it.
    std::ofstream(file) << t.dump(1);
    assets = copy.path();
    Preset("VMiniGameCount", game_test::MiniGameIndex(c.level));
    Preset("VTotalLevel", 1);
    // Switched on before the boot, since the broken template is loaded during it, and off again
    // before the first assertion, so a failure that leaves the test early does not leave it on.
    eng::log::SetCapture(true);
    Start();
    // Being in play is not enough, as the scene could be up without a level; a loaded template is
    // required too.
    bool moved = RunUntil([this] { return InPlay() && twang::LevelManager::instance->loadedTemplate() != ""; }, 3000);
    eng::log::SetCapture(false);
    ASSERT_TRUE(moved) << "the game was left without a level";
    // The manager is the second component of the root in these templates, hence index 1 in the
    // path.
    std::string where = std::string("MiniGames/") + c.level + ".json: $.components[1]." + c.field + ": " + c.why;
    // Gathers the log lines that mention this level, for the failure message alone.
    std::string lines;
    for (const std::string& l : eng::log::Captured())
        if (l.find(c.level) != std::string::npos) lines += l + "\n";
    EXPECT_TRUE(eng::log::CapturedContains(where)) << where << "\n" << lines;
    // rfind with position 0 can match at the very start only, so 0 means the name begins with
    // Levels/: an ordinary level took the place of the mini-game.
    EXPECT_EQ(twang::LevelManager::instance->loadedTemplate().rfind("Levels/", 0), 0u)
        << twang::LevelManager::instance->loadedTemplate();
    EXPECT_EQ(Stored("VMiniGameCount"), game_test::MiniGameIndex(c.level) + 1) << "the broken one is passed over";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPuzzle,
    ::testing::Values(BadCase{"BulbsShorterThanWires", "Lights1", "LightsManager", "bulbs",
                              "has 1 entries, needs one per entry of wireBands (2)"},
                      BadCase{"EffectsShorterThanWires", "Bomb1", "BombDiffuseManager", "wrongEffect",
                              "has 0 entries, needs one per entry of wrongBands (2)"},
                      BadCase{"NumberWithoutBands", "Math1", "NumberManager", "Solution", "\"Answer\" holds no bands"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
