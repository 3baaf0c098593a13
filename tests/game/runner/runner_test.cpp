// The headless runner: replays, stored values from the command line and the state dump.
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/DumpState.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"

using namespace twang;

namespace {

// A malformed replay and a piece of the error it must give. The name becomes the test's suffix, so
// it has to be unique and made of letters and digits.
struct BadReplay {
    const char* name;
    const char* json;
    const char* message;  // part of the error
};

class ReplayErrors : public ::testing::TestWithParam<BadReplay> {};

// The text must be valid JSON, because it is parsed before ParseReplay sees it; what is tested is
// the check of the records. Steps are counted from 1, so a fault in the second record reads "step
// 2".
TEST_P(ReplayErrors, NameTheStep) {
    Replay r;
    std::string error;
    eng::Json doc = eng::Json::parse(GetParam().json);
    EXPECT_FALSE(ParseReplay(doc, "r.json", r, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The day's limits agree at 90 frames a second: 86400 * 90 = 7776000, so a limit of 7776001 is the
// first one refused. The huge frame count is the largest signed 64-bit value, which still fits an
// integer and has to be turned down by the range check. Messages cut short, such as "takes", match
// because the test looks for a substring.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReplayErrors,
    ::testing::Values(
        BadReplay{"NotAList", R"({"frames": 1})", "r.json: expected a list of steps"},
        BadReplay{"UnknownStep", R"([{"frames": 1}, {"jump": 3}])", "step 2: unknown step \"jump\""},
        BadReplay{"UnknownField", R"([{"frames": 2, "speed": 1}])", "step 1: unknown field \"speed\""},
        BadReplay{"LimitWithoutUntil", R"([{"frames": 2, "limit": 5}])", "step 1: unknown field \"limit\""},
        BadReplay{"NegativeFrames", R"([{"frames": -1}])", "step 1: \"frames\" takes"},
        BadReplay{"ShortPoint", R"([{"down": [1]}])", "step 1: \"down\" takes [x, y]"},
        BadReplay{"ClickNotAControlPath", R"([{"click": 3}])", "step 1: \"click\" takes"},
        BadReplay{"BackNotTrue", R"([{"back": false}])", "step 1: \"back\" takes true"},
        BadReplay{"UnknownCondition", R"([{"until": "level:3"}])", "step 1: unknown condition \"level:3\""},
        BadReplay{"ZeroLimit", R"([{"until": "state:Win", "limit": 0}])", "step 1: \"limit\" takes"},
        // Past a day of game time: the run would go on until it was killed.
        BadReplay{"SecondsPastADay", R"([{"seconds": 1e300}])",
                  "step 1: \"seconds\" takes a number from 0 to 86400 (a day of game time)"},
        BadReplay{"FramesPastADay", R"([{"frames": 9223372036854775807}])",
                  "step 1: \"frames\" takes a whole number from 0 to 7776000 (a day of game time)"},
        BadReplay{"LimitPastADay", R"([{"until": "state:Win", "limit": 7776001}])", "step 1: \"limit\" takes"},
        BadReplay{"TwoStepsInOneRecord", R"([{"frames": 1, "seconds": 2}])", "step 1: one step per record"},
        BadReplay{"NotARecord", R"([3])", "step 1: expected a record"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ReplayParse, ReadsEveryStep) {
    Replay r;
    std::string error;
    // The last record gives its limit ahead of the condition, and both must still be read as one
    // step.
    eng::Json doc = eng::Json::parse(R"([{"frames": 3}, {"seconds": 0.5}, {"down": [10, 20]}, {"move": [11, 21]},
        {"up": [12, 22]}, {"click": "Canvas/Retry"}, {"back": true}, {"pause": true},
        {"limit": 50, "until": "state:Win"}])");
    // Fatal, as is the size check after it, because the lines below index into the steps.
    ASSERT_TRUE(ParseReplay(doc, "r.json", r, error)) << error;
    ASSERT_EQ(r.steps.size(), 9u);
    EXPECT_EQ(r.steps[0].frames, 3);
    EXPECT_DOUBLE_EQ(r.steps[1].seconds, 0.5);
    EXPECT_EQ(r.steps[4].position, (eng::Vec2{12, 22}));
    // A click keeps its control path in the same field that an until step uses for its condition,
    // so the meaning of path depends on the kind of step.
    EXPECT_EQ(r.steps[5].path, "Canvas/Retry");
    EXPECT_TRUE(r.steps[7].pause);
    EXPECT_EQ(r.steps[8].path, "state:Win");
    EXPECT_EQ(r.steps[8].limit, 50);
}

TEST(RunnerOptions, ParseTheRunnerFlags) {
    const char* argv[] = {"twang",
                          "--headless",
                          "--replay",
                          "r.json",
                          "--set",
                          "Coins=50",
                          "--set",
                          "levelStartType=retry",
                          "--dump-state",
                          "-",
                          "--ads",
                          "test",
                          "--offline-network"};
    Options o;
    std::string error;
    // The count is passed by hand and must match the array: 13 entries with the program name.
    // Change it together with the list above.
    ASSERT_TRUE(ParseOptions(13, const_cast<char**>(argv), o, error)) << error;
    EXPECT_EQ(o.replay, "r.json");
    // A repeated --set adds to the list, in command line order, instead of replacing the value
    // before it.
    EXPECT_EQ(o.sets, (std::vector<std::string>{"Coins=50", "levelStartType=retry"}));
    EXPECT_EQ(o.dumpState, "-");
    EXPECT_EQ(o.ads, "test");
    EXPECT_TRUE(o.offlineNetwork);
    const char* bad[] = {"twang", "--ads", "premium"};
    EXPECT_FALSE(ParseOptions(3, const_cast<char**>(bad), o, error));
    // A stored value needs a name before the equals sign, so this one is refused.
    const char* badSet[] = {"twang", "--set", "=5"};
    EXPECT_FALSE(ParseOptions(3, const_cast<char**>(badSet), o, error));
    const char* bot[] = {"twang", "--headless", "--autoplay", "3", "--offers", "accept"};
    // A fresh Options, so nothing parsed from the first command line can make these checks pass.
    Options b;
    ASSERT_TRUE(ParseOptions(6, const_cast<char**>(bot), b, error)) << error;
    EXPECT_EQ(b.autoplay, 3);
    EXPECT_TRUE(b.acceptOffers);
    const char* badOffers[] = {"twang", "--offers", "maybe"};
    EXPECT_FALSE(ParseOptions(3, const_cast<char**>(badOffers), b, error));
    EXPECT_NE(error.find("--offers takes accept or decline"), std::string::npos) << error;
}

// Launch makes an engine on the test levels and loads Boot, then Play runs replay steps on it.
// Play can be called several times in a test, each call going on from where the last one left the
// game.
class Runner : public game_test::GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    // What twang does with these options, on the fixture's engine.
    bool Launch(Options o) {
        eng::EngineConfig cfg;
        cfg.systemLanguage = "English";
        MakeEngine(cfg);
        std::string error;
        // The options go in before Boot is loaded, so that stored values are in place when the
        // game first reads them. With VLevel=2 set here, the game opens on template 2.
        if (!PrepareRun(*engine, o, error)) {
            // A fatal ASSERT needs a function returning void, so the failure is recorded here and
            // the caller asserts on the false result.
            ADD_FAILURE() << error;
            return false;
        }
        return engine->scenes().LoadScene("Boot");
    }
    bool Play(const char* json, std::string& error) {
        Replay r;
        // A parse error ends the expression before RunReplay, so a bad replay leaves the engine
        // untouched. Both stages report through the same error string.
        return ParseReplay(eng::Json::parse(json), "r.json", r, error) && RunReplay(*engine, r, error);
    }
};

TEST_F(Runner, AReplayWaitingForThePlaySceneDumpsTheFirstLevel) {
    ASSERT_TRUE(Launch({}));
    std::string error;
    ASSERT_TRUE(Play(R"([{"until": "scene:Gameplay", "limit": 2000}])", error)) << error;
    eng::Json d = DumpState(*engine);
    EXPECT_EQ(d["scene"], "Gameplay");
    EXPECT_EQ(d["gameState"], "Menu");
    EXPECT_EQ(d["template"], "Levels/" + Levels().LevelTemplates[0]);
    EXPECT_EQ(d["gameType"], "Normal");
    // The label and the analytics event count levels from 1, while the template list counts from
    // 0: "Level 1" is LevelTemplates[0].
    EXPECT_EQ(d["label"], "Level 1");
    EXPECT_EQ(d["screens"], eng::Json::parse(R"(["MainMenuScreen"])"));
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["prefs"]["phase"], 1);
    EXPECT_EQ(d["prefs"]["levelStartType"], "new");
    // The mission is reported as started while the state is still Menu, and just once.
    ASSERT_EQ(d["analytics"].size(), 1u);
    EXPECT_EQ(d["analytics"][0]["kind"], "missionStarted");
    EXPECT_EQ(d["analytics"][0]["level"], 1);
    EXPECT_EQ(d["analytics"][0]["params"]["missionStartedType"], "new");
    EXPECT_TRUE(d["frame"].is_number_integer());
    EXPECT_TRUE(d.contains("coins"));
}

TEST_F(Runner, SetStoresNumbersAsIntegersAndTheRestAsText) {
    Options o;
    // The whole text has to be a number to be stored as an integer: "-1" is, but "12a" and
    // "2024-01-01" stay text although they begin with digits.
    o.sets = {"VLevel=2", "levelOrder=-1", "StartTime=2024-01-01", "Note=12a", "Empty="};
    ASSERT_TRUE(Launch(o));
    EXPECT_EQ(engine->prefs().GetInt("VLevel"), 2);
    EXPECT_EQ(engine->prefs().GetInt("levelOrder"), -1);
    EXPECT_EQ(engine->prefs().GetString("StartTime"), "2024-01-01");
    EXPECT_EQ(engine->prefs().GetString("Note"), "12a");
    EXPECT_TRUE(engine->prefs().HasKey("Empty"));
    std::string error;
    ASSERT_TRUE(Play(R"([{"until": "scene:Gameplay"}])", error)) << error;
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates[2]) << "set before the game started";
}

TEST_F(Runner, AConditionNotReachedFailsWithTheStep) {
    ASSERT_TRUE(Launch({}));
    std::string error;
    // This replay parses and fails while running: the two frames pass, then the second step gives
    // up after its own 30 frames.
    EXPECT_FALSE(Play(R"([{"frames": 2}, {"until": "state:Win", "limit": 30}])", error));
    EXPECT_NE(error.find("step 2 (until state:Win): not reached within 30 frames"), std::string::npos) << error;
    // Cleared so that the next search can't match text left by the failure before it.
    error.clear();
    EXPECT_FALSE(Play(R"([{"until": "state:Won"}])", error));
    EXPECT_NE(error.find("unknown game-play state \"Won\""), std::string::npos) << error;
}

TEST_F(Runner, ClickPressesAControlAndWaitsCountTime) {
    Options o;
    o.ads = "test";
    ASSERT_TRUE(Launch(o));
    std::string error;
    // The wait gives the test video game time to become ready, which the next line requires.
    ASSERT_TRUE(Play(R"([{"until": "scene:Gameplay"}, {"seconds": 2.5}])", error)) << error;
    ASSERT_TRUE(PublisherServices::IsRewardedVideoReady());
    // A list instead of a single flag, so the comparison below also shows that the callback ran
    // exactly once. Closing the advert early reports false.
    std::vector<bool> done;
    PublisherServices::PlayRewardedVideo("coinsReward", [&](bool r) { done.push_back(r); });
    ASSERT_TRUE(Play(R"([{"until": "screen:MainMenuScreen"}, {"click": "TestAdOverlay/Panel/Close"}])", error))
        << error;
    EXPECT_EQ(done, std::vector<bool>{false});
    error.clear();
    EXPECT_FALSE(Play(R"([{"click": "TestAdOverlay/Panel/Close"}])", error)) << "hidden now";
    EXPECT_NE(error.find("no shown object"), std::string::npos) << error;
    error.clear();
    // This object exists and is shown, so the click fails for another reason than the hidden one
    // above: it has no button to press.
    EXPECT_FALSE(Play(R"([{"click": "Canvas/MainMenuScreen"}])", error));
    EXPECT_NE(error.find("is not a button"), std::string::npos) << error;
}

TEST_F(Runner, PointerAndPauseStepsReachTheGame) {
    ASSERT_TRUE(Launch({}));
    // Keeps the pause calls in order, so a missing, doubled or swapped call shows up in the
    // comparison at the end.
    struct Listener : eng::Component {
        std::vector<bool> pauses;
        void OnApplicationPause(bool p) override { pauses.push_back(p); }
    };
    auto* l = engine->world().Create("Listener")->AddComponent<Listener>();
    // Boot is still the loaded scene, and the replays run frames in which the game may move on.
    // Without this the listener would go with its scene and l would dangle.
    engine->world().DontDestroyOnLoad(l->gameObject);
    std::string error;
    // The replay ends without an up step, so the pointer stays held between the two runs and can
    // be checked here.
    ASSERT_TRUE(Play(R"([{"down": [540, 900]}, {"move": [540, 700]}])", error)) << error;
    EXPECT_TRUE(eng::Input::pointerDown());
    EXPECT_EQ(eng::Input::mousePosition(), (eng::Vec2{540, 700}));
    ASSERT_TRUE(Play(R"([{"up": [540, 700]}, {"pause": true}, {"pause": false}, {"back": true}])", error)) << error;
    EXPECT_FALSE(eng::Input::pointerDown());
    EXPECT_EQ(l->pauses, (std::vector<bool>{true, false}));
}

TEST_F(Runner, AClickGoesToWhateverCoversTheControl) {
    Options o;
    o.ads = "test";
    ASSERT_TRUE(Launch(o));
    std::string error;
    ASSERT_TRUE(Play(R"([{"until": "scene:Gameplay"}, {"seconds": 2.5}])", error)) << error;
    // A button of the play scene under the advert's overlay.
    eng::World& w = engine->world();
    eng::SceneObject* canvas = w.Find("Canvas");
    eng::SceneObject* retry = w.Create("Retry", &canvas->transform);
    eng::RectTransform::GetOrAdd(retry)->sizeDelta = {400, 150};
    retry->AddComponent<eng::Image>();
    auto* button = retry->AddComponent<eng::Button>();
    // The click while nothing covers the button proves that it can be reached, so the later
    // failure must come from the overlay.
    ASSERT_TRUE(Play(R"([{"click": "Canvas/Retry"}])", error)) << error;
    EXPECT_EQ(button->clickCount(), 1u);
    PublisherServices::PlayRewardedVideo("coinsReward", [](bool) {});
    // The same click with the advert open must fail, name the object that took it, and leave the
    // count at 1.
    EXPECT_FALSE(Play(R"([{"click": "Canvas/Retry"}])", error));
    EXPECT_NE(error.find("did not reach \"Canvas/Retry\" (\"TestAdOverlay/Panel"), std::string::npos) << error;
    EXPECT_EQ(button->clickCount(), 1u);
}

TEST_F(Runner, AMistakeInTheReplayStopsTheRunBeforeItStarts) {
    auto file = data.path() / "bad.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before PrepareRun reads it.
    std::ofstream(file) << R"([{"frames": 1}, {"tap": [1, 2]}])";
    Options o;
    o.replay = file.string();
    // An engine of its own instead of Launch, which would record the expected error as a test
    // failure.
    eng::Engine e(eng::EngineConfig{});
    std::string error;
    EXPECT_FALSE(PrepareRun(e, o, error));
    EXPECT_NE(error.find("step 2: unknown step \"tap\""), std::string::npos) << error;
}

// The committed replay of docs/runner.md: open the shop, buy the cheapest coin knife, close the
// shop and go on to the next level.
TEST_F(Runner, TheShopReplayBuysTheCheapestKnifeAndTheNextLevelHoldsIt) {
    // Enough coins to buy the knife; the balance checks at the end subtract its price from this
    // same 1000.
    Options o;
    o.sets = {"Coins=1000"};
    ASSERT_TRUE(Launch(o));
    Replay r;
    std::string error;
    ASSERT_TRUE(
        LoadReplay(std::filesystem::path(TWANG_SOURCE_ASSETS) / "../docs/replays/buy-cheapest-knife.json", r, error))
        << error;
    ASSERT_TRUE(RunReplay(*engine, r, error)) << error;
    eng::Json d = DumpState(*engine);
    ASSERT_TRUE(d["shop"].is_object());
    EXPECT_EQ(d["shop"]["currentKnife"], 1);
    EXPECT_EQ(d["shop"]["owned"], eng::Json::parse("[0, 1]"));
    EXPECT_EQ(d["shop"]["knifeInHand"], 1);
    EXPECT_EQ(d["shop"]["page"], 1);
    // The cheapest coin knife's price as the catalogue configures it (the shop zeroes an owned one's).
    eng::Json cutter = game_test::ReadJson(game_test::RealAssets() / "Cutting/Cutter.json");
    // Stays -1 if no ShopManager is found, which the check after the loops turns into a failure. A
    // price of 0 fails there too, since the balance would then prove no purchase.
    int price = -1;
    // Looks through the components of the top-level children. The defaults given to value() let
    // children without components, and components without a type, pass by.
    for (auto& c : cutter["children"])
        for (auto& comp : c.value("components", eng::Json::array()))
            if (comp.value("type", "") == "ShopManager") price = comp["Knifes"][1]["coins"].get<int>();
    ASSERT_GT(price, 0);
    // The balance is stored as a number but shown as text, so the two are compared in different
    // types: a price of 300 would give 700 and "700".
    EXPECT_EQ(d["prefs"]["Coins"], 1000 - price);
    EXPECT_EQ(d["coins"], std::to_string(1000 - price));
}

// The committed replay of docs/runner.md: the back key during play asks to quit, the second
// press takes the question back and play goes on.
TEST_F(Runner, TheQuitScreenReplayOpensTheQuitScreenAndClosesItAgain) {
    ASSERT_TRUE(Launch({}));
    Replay r;
    std::string error;
    ASSERT_TRUE(LoadReplay(std::filesystem::path(TWANG_SOURCE_ASSETS) / "../docs/replays/quit-screen.json", r, error))
        << error;
    // The end state checked below is that of ordinary play, so it can't tell whether the quit
    // screen ever opened. That rests on the replay running through without an error.
    ASSERT_TRUE(RunReplay(*engine, r, error)) << error << " (the quit screen did not open)";
    eng::Json d = DumpState(*engine);
    EXPECT_EQ(d["gameState"], "Game");
    EXPECT_EQ(d["screens"], eng::Json::parse(R"(["GamePlayScreen"])"));
    EXPECT_EQ(d["timeScale"], 1.0);
}

TEST_F(Runner, TheDumpGoesToAFile) {
    ASSERT_TRUE(Launch({}));
    auto file = data.path() / "state.json";
    std::string error;
    ASSERT_TRUE(WriteDump(DumpState(*engine), file.string(), error)) << error;
    eng::Json d = game_test::ReadJson(file);
    // No frames have been run since Launch, so the game is still in Boot and has no play state to
    // report.
    EXPECT_EQ(d["scene"], "Boot");
    EXPECT_TRUE(d["gameState"].is_null());
    // Missing folders are not created on the way: the write fails and returns false.
    EXPECT_FALSE(WriteDump(d, (data.path() / "no/such/folder/x.json").string(), error));
}

}  // namespace

namespace {

// The rescue offer's replays of docs/runner.md, one per case of the simulated network.
struct NetworkCase {
    const char* name;
    const char* replay;
    bool offline;
    bool fill;
    // Compared as a prefix, so a case fixes the kind of level and not which one.
    const char* level;  // the level the run ends on, by its folder
    bool watched;
    const char* message;  // the toast at the end, or null
};

class RescueReplays : public game_test::GameTest, public ::testing::WithParamInterface<NetworkCase> {};

// Runs a replay from the docs against a simulated network and checks the level reached, the videos
// watched and the toast. There is no switch to the test levels here, unlike in Runner.
TEST_P(RescueReplays, EndAsTheDocsSay) {
    const NetworkCase& c = GetParam();
    Options o;
    o.ads = "test";
    o.offlineNetwork = c.offline;
    // The case says whether a video is available, the option says that none is, hence the
    // negation.
    o.noVideoFill = !c.fill;
    eng::EngineConfig cfg;
    cfg.systemLanguage = "English";
    MakeEngine(cfg);
    std::string error;
    ASSERT_TRUE(PrepareRun(*engine, o, error)) << error;
    ASSERT_TRUE(engine->scenes().LoadScene("Boot"));
    Replay r;
    std::ifstream in(game_test::RealAssets().parent_path() / "docs/replays" / c.replay);
    ASSERT_TRUE(ParseReplay(eng::Json::parse(in), c.replay, r, error)) << error;
    ASSERT_TRUE(RunReplay(*engine, r, error)) << error;
    eng::Json d = DumpState(*engine);
    // rfind from position 0 can match at the very start and nowhere else, which makes this a
    // "starts with" test: "Levels/x" gives 0 for "Levels/" and npos for "Rescue/".
    EXPECT_EQ(d["template"].get<std::string>().rfind(c.level, 0), 0u) << d["template"];
    int watched = 0;
    // Events without a name count as not watched, because value() falls back to an empty one.
    for (const auto& a : d["analytics"]) watched += a.value("name", "") == "rvWatched";
    EXPECT_EQ(watched, c.watched ? 1 : 0);
    // Both branches are built as Json to give the conditional one type, and a null pointer is
    // turned into a JSON null without being read as a string.
    EXPECT_EQ(d["message"], c.message ? eng::Json(c.message) : eng::Json(nullptr));
}

// The last two cases play the same replay and differ in the network alone. NoConnection leaves the
// video available, so its toast can come from the lost connection and not from a lack of adverts.
INSTANTIATE_TEST_SUITE_P(
    Docs, RescueReplays,
    ::testing::Values(NetworkCase{"Watched", "rescue-offer.json", false, true, "Rescue/", true, nullptr},
                      NetworkCase{"LeftEarly", "rescue-offer-left-early.json", false, true, "Levels/", false, nullptr},
                      NetworkCase{"NotReady", "rescue-offer-no-video.json", false, false, "Levels/", false,
                                  "NO ADS AVAILABLE"},
                      NetworkCase{"NoConnection", "rescue-offer-no-video.json", true, true, "Levels/", false,
                                  "NO INTERNET CONNECTION"}),
    [](const auto& i) { return std::string(i.param.name); });

// With --autoplay, --ads test turns accepting on by itself, an explicit --offers decline wins over
// that, and without --ads the bot declines.
TEST(RunnerOptions, TheBotTakesOffersOnTheSimulatedNetworkUnlessToldOtherwise) {
    std::string error;
    const char* test[] = {"twang", "--headless", "--autoplay", "3", "--ads", "test"};
    Options a;
    ASSERT_TRUE(ParseOptions(6, const_cast<char**>(test), a, error)) << error;
    EXPECT_TRUE(a.acceptOffers);
    const char* declining[] = {"twang", "--headless", "--autoplay", "3", "--ads", "test", "--offers", "decline"};
    Options b;
    ASSERT_TRUE(ParseOptions(8, const_cast<char**>(declining), b, error)) << error;
    EXPECT_FALSE(b.acceptOffers);
    const char* offline[] = {"twang", "--headless", "--autoplay", "3"};
    Options c;
    ASSERT_TRUE(ParseOptions(4, const_cast<char**>(offline), c, error)) << error;
    EXPECT_FALSE(c.acceptOffers);
    // The flag is refused on its own instead of being silently ignored, and the error names the
    // option it depends on.
    const char* fill[] = {"twang", "--no-video-fill"};
    Options d;
    EXPECT_FALSE(ParseOptions(2, const_cast<char**>(fill), d, error));
    EXPECT_NE(error.find("--no-video-fill does nothing without --ads test"), std::string::npos) << error;
}

}  // namespace
