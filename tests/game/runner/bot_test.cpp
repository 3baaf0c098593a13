// The level bot on the real game: it moves on only through the controls on the screen, so a
// level end whose controls lead nowhere stops it, naming where.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/cutting/CutRandom.h"
#include "game/cutting/CuttingFixture.h"
#include "game/cutting/MaterialManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

using namespace twang;

namespace {

class Bot : public game_test::GameTest {
protected:
    // Plays `levels` levels from a fresh boot on the real content.
    bool Play(int levels, OfferChoice offers = OfferChoice::Decline, const std::string& ads = "offline",
              bool offlineNetwork = false) {
        Start(ads, "English", offlineNetwork);
        SeedRandom(1);
        bot = std::make_unique<LevelBot>(*engine);
        bot->offers = offers;
        return bot->Play(levels, nullptr);
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const AutoplayResult& r : bot->results()) out.push_back(r.level + " " + r.result);
        return out;
    }
    std::unique_ptr<LevelBot> bot;
};

TEST_F(Bot, MovesOnThroughTheLevelEndControls) {
    ASSERT_TRUE(Play(3)) << bot->deadEnd();
    EXPECT_EQ(Played(),
              (std::vector<std::string>{"Levels/Level1 won", "MiniGames/BalloonPop1 won", "Piniata/Piniata1 won"}));
    EXPECT_EQ(bot->deadEnd(), "");
}

TEST_F(Bot, WithTheTripleCoinSwitchTheOffersOwnControlsLeadOn) {
    Preset("isTripleCoin", 1);
    ASSERT_TRUE(Play(2)) << bot->deadEnd();
    ASSERT_EQ(bot->results().size(), 2u);
    EXPECT_EQ(bot->results()[0].offersSeen, (std::vector<std::string>{"FloatingKnife", "TripleCoinOffer"}))
        << "the floating knife is on in every normal run";
    EXPECT_TRUE(bot->results()[0].offersTaken.empty()) << "declined";
    // A won level pays 20 and the coins it collected: the gold bands of the two templates played.
    int goldBands = 0;
    for (const AutoplayResult& r : bot->results()) {
        if (r.gameType == "BalloonPop") continue;  // a popped balloon pays no gold
        std::string text = game_test::ReadJson(game_test::RealAssets() / (r.level + ".json")).dump();
        for (size_t at = text.find("\"BandGold\""); at != std::string::npos; at = text.find("\"BandGold\"", at + 1))
            ++goldBands;
    }
    ASSERT_TRUE(MaterialManager::instance);
    EXPECT_EQ(Stored("Coins"), 2 * 20 + goldBands * MaterialManager::instance->goldCoins)
        << "two level rewards, nothing tripled";
}

// With missions on, the bot claims through the mission screens: two tasks waiting at the first
// menu (the badge), the third reached by its cuts and claimed on the screen after the win; the
// full meter brings the first gift knife, collected on the gift screen.
TEST_F(Bot, ClaimsFinishedTasksAndCollectsTheGift) {
    Preset("isMission", 1);
    Preset("VlevelCount", 3);
    Preset("Coins", 100);
    Preset("m_1_currentCount", 14);  // Cut 15 bands
    Preset("m_2_currentCount", 3);   // Cut 3 red bands
    Preset("m_3_currentCount", 3);   // Cut 3 gold bands
    ASSERT_TRUE(Play(2)) << bot->deadEnd();
    EXPECT_EQ(Stored("m_1_Completed"), 1);
    EXPECT_EQ(Stored("m_2_Completed"), 1);
    EXPECT_EQ(Stored("m_3_Completed"), 1);
    EXPECT_EQ(Stored("normalMissionID"), 1);
    EXPECT_EQ(Stored("giftCount"), 1);
    EXPECT_EQ(Stored("Knife9"), 1) << "the first gift knife is owned";
    EXPECT_EQ(Stored("CurrentKnife"), 9) << "and in the hand";
    const int levelPay = 20 + 20;  // two levels won, no coins collected on the way
    EXPECT_GE(Stored("Coins"), 100 + 50 + 50 + 75 + levelPay) << "the three prizes were paid";
}

// The mystery offer comes after the first level here. Declined, the game goes on; accepted on
// the simulated network, the bot watches the video to its end and plays the mystery level;
// accepted with no video to show, it reads the message and declines after all.
TEST_F(Bot, ADeclinedOfferLeadsOn) {
    Preset("mysteryCount", 8);
    ASSERT_TRUE(Play(2, OfferChoice::Decline)) << bot->deadEnd();
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_EQ(Stored("mystertLevelCount"), 1) << "the offer was shown";
    EXPECT_EQ(Stored("MysteryLevel"), 0);
}

TEST_F(Bot, AnAcceptedOfferIsWatchedToTheEndAndItsLevelPlayed) {
    Preset("mysteryCount", 8);
    ASSERT_TRUE(Play(2, OfferChoice::Accept, "test")) << bot->deadEnd();
    ASSERT_EQ(bot->results().size(), 2u);
    EXPECT_EQ(bot->results()[0].offersTaken, std::vector<std::string>{"mysteryLevelScreen"});
    EXPECT_EQ(bot->results()[1].level, "Mystery/Shooting1") << "the first mystery level, the shooting tutorial";
    int watched = 0;
    for (const AnalyticsReport& r : Reports())
        if (r.name == "rvWatched" && r.params["location"] == "mysteryLevelReward") ++watched;
    EXPECT_EQ(watched, 1);
}

TEST_F(Bot, AnOfferWithNoVideoIsDeclinedAfterTheMessage) {
    Preset("mysteryCount", 8);
    ASSERT_TRUE(Play(2, OfferChoice::Accept, "test", true)) << bot->deadEnd();
    ASSERT_EQ(bot->results().size(), 2u);
    const AutoplayResult& first = bot->results()[0];
    EXPECT_EQ(first.offersSeen, (std::vector<std::string>{"FloatingKnife", "mysteryLevelScreen"}));
    EXPECT_TRUE(first.offersTaken.empty());
    EXPECT_EQ(first.messages, std::vector<std::string>{"NO INTERNET CONNECTION"});
    EXPECT_NE(first.Line().find("message \"NO INTERNET CONNECTION\""), std::string::npos) << first.Line();
    EXPECT_NE(bot->results()[1].level.rfind("Mystery/", 0), 0u) << bot->results()[1].level;
    EXPECT_EQ(Stored("MysteryLevel"), 0);
}

// Over an ordinary level the bot taps the floating knife first, once it has settled and a video
// is ready (the network's first one is not, that early in the first level).
TEST_F(Bot, TakesTheFloatingKnifeWhenAVideoIsReady) {
    Preset("isfloatingknife", 1);
    ASSERT_TRUE(Play(4, OfferChoice::Accept, "test")) << bot->deadEnd();
    ASSERT_EQ(bot->results().size(), 4u);
    const AutoplayResult& first = bot->results()[0];
    EXPECT_TRUE(first.offersTaken.empty());
    EXPECT_EQ(first.messages, std::vector<std::string>{"NO ADS AVAILABLE"});
    const AutoplayResult& fourth = bot->results()[3];
    EXPECT_EQ(fourth.level, "Levels/Level2");
    EXPECT_EQ(fourth.offersTaken, std::vector<std::string>{"FloatingKnife"});
    EXPECT_TRUE(fourth.won());
    EXPECT_EQ(Levels().bonusKnife, 1) << "the level was won with the bonus knife";
}

// The content check reaches every template through the game's own level select, and says which
// ones no control reaches yet.
TEST_F(Bot, CheckContentPlaysEveryTemplateReachedThroughTheLevelSelect) {
    Start();
    testing::internal::CaptureStdout();
    // Every template with a knife of each kind, the gun too: its shots cut whatever they meet,
    // so a puzzle such as Lights3 (a wire between frayed bands) is won only where it is cut.
    Options o;
    int code = RunCheckContent(*engine, o);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    // A puzzle is lost on purpose first (its failure line checked), then won.
    for (const char* line : {"Level5     -> Levels/Pumpkin",
                             "Level17    -> Levels/Level16",
                             "Level65    -> Levels/Level64",
                             "MiniGame3  -> MiniGames/HairCutting1",
                             "lose MiniGame6 -> MiniGames/Bomb1      lost on purpose\n",
                             "MiniGame6  -> MiniGames/Bomb1",
                             "lose MiniGame7 -> MiniGames/Align1     lost on purpose\n",
                             "MiniGame7  -> MiniGames/Align1",
                             "MiniGame28 -> MiniGames/Bomb4",
                             "Chest2     -> Piniata/Piniata2",
                             "Chest9     -> Piniata/Piniata9",
                             "Rescue1    -> Rescue/Rescue1",
                             "Rescue3    -> Rescue/Rescue3",
                             "lose MiniGame29 -> MiniGames/PullPin3   lost on purpose\n",
                             "MiniGame29 -> MiniGames/PullPin3",
                             "lose Mystery1 -> Mystery/Shooting1    lost on purpose\n",
                             "Mystery1   -> Mystery/Shooting1",
                             "Mystery4   -> Mystery/Shooting4",
                             "with the Kitchen Knife (Light)\n",
                             "with the Cleaver (Heavy)\n",
                             "with the Blaster (Gun)\n",
                             "118 templates, 118 reached through the level select, 3 knives"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
}

// A designer's new level is one template file and one name in the level list: the level select
// makes its control and the content check plays it, with nothing else changed.
TEST_F(Bot, CheckContentPlaysALevelAddedAsOneFileAndOneListEntry) {
    namespace fs = std::filesystem;
    fs::copy(game_test::RealAssets(), testAssets.path(), fs::copy_options::recursive);
    eng::Json level = game_test::ReadJson(game_test::RealAssets() / "Levels/Pumpkin.json");
    level["name"] = "Gourd";
    testAssets.Write("Levels/Gourd.json", level.dump());
    eng::Json lists = game_test::ReadJson(game_test::RealAssets() / "scenes/Level.json");
    size_t count = 0;
    for (auto& o : lists["objects"])
        for (auto& c : o["components"])
            if (c.value("type", "") == "LevelManager") {
                // A short list keeps the run short; the new name goes at its end, as a designer adds it.
                c["LevelTemplates"] = {"Level1", "Level2"};
                c["LevelTemplates"].push_back("Gourd");
                count = c["LevelTemplates"].size();
            }
    ASSERT_GT(count, 0u);
    testAssets.Write("scenes/Level.json", lists.dump());
    assets = testAssets.path();
    Start();
    testing::internal::CaptureStdout();
    Options o;
    o.knives = {"Light"};
    int code = RunCheckContent(*engine, o);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    std::string line = "Level" + std::to_string(count);
    line += std::string(11 - line.size(), ' ') + "-> Levels/Gourd           6 bands  won";
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_F(Bot, CheckContentFailsAtADeadEnd) {
    // A layout whose mystery offer's controls take no presses: the first move-on meets it.
    namespace fs = std::filesystem;
    for (auto& e : fs::directory_iterator(game_test::RealAssets()))
        fs::copy(e.path(), testAssets.path() / e.path().filename(), fs::copy_options::recursive);
    eng::Json scene = game_test::ReadJson(testAssets.path() / "scenes/Gameplay.json");
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "Canvas")
            for (auto& screen : o["children"])
                if (screen.value("name", "") == "mysteryLevelScreen")
                    for (auto& control : screen["children"][0]["children"])
                        for (auto& c : control["components"])
                            if (c.value("type", "") == "Button") c["interactable"] = false;
    testAssets.Write("scenes/Gameplay.json", scene.dump());
    assets = testAssets.path();
    Preset("mysteryCount", 8);
    Start();
    testing::internal::CaptureStdout();
    int code = RunCheckContent(*engine, Options{});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("FAILED moving on to Level2: dead end: no level ended and no new screen reached for 10 s; it "
                       "saw, in turn: scene \"Gameplay\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("mysteryLevelScreen"), std::string::npos) << out;
}

// A pull-the-pin level where the pin the balls lie on must not go first: under it a tilted pin
// rolls them past the bucket. The bot's first try takes the fullest pin and loses; the retry
// brings the same level back and the bot, having lost, cuts the other way round and wins.
TEST_F(Bot, RetriesALostPullThePinInAnotherOrder) {
    namespace fs = std::filesystem;
    fs::copy(game_test::RealAssets(), testAssets.path(), fs::copy_options::recursive);
    assets = testAssets.path();
    std::string name;
    eng::Json lists = game_test::ReadJson(game_test::RealAssets() / "scenes/Level.json");
    for (auto& o : lists["objects"])
        for (auto& c : o.value("components", eng::Json::array()))
            if (c.value("type", "") == "LevelManager") name = c["MiniGameLevels"][0].get<std::string>();
    auto ball = [](int i, float z) {
        return eng::Json{
            {"name", "Ball" + std::to_string(i)},
            {"tag", "Ball"},
            {"position", {1.0, 8.3, z}},
            {"components", eng::Json::array({{{"type", "MeshFilter"}, {"primitive", "Sphere"}, {"radius", 0.2}},
                                             {{"type", "MeshRenderer"}, {"material", "BandGold"}},
                                             {{"type", "SphereCollider"}, {"radius", 0.2}},
                                             {{"type", "Rigidbody"}, {"mass", 0.3}, {"freezePositionX", true}},
                                             {{"type", "Ball"}}})}};
    };
    eng::Json slide = cutting_test::Box("Slide", {1.0f, 6.0f, 1.3f}, {1.0f, 0.16f, 4.8f}, "Horizontal", "BandBlue");
    slide["rotation"] = {12.5, 0, 0};
    eng::Json bucket = {
        {"name", "Bucket"},
        {"position", {1.0, 0, 0}},
        {"components",
         eng::Json::array(
             {{{"type", "BoxCollider"}, {"center", {0, 0.1, 0}}, {"size", {1.4, 0.2, 2.8}}},
              {{"type", "BoxCollider"}, {"center", {0, 0.8, -1.3}}, {"size", {1.4, 1.6, 0.2}}},
              {{"type", "BoxCollider"}, {"center", {0, 0.8, 1.3}}, {"size", {1.4, 1.6, 0.2}}},
              {{"type", "BoxCollider"}, {"center", {0, 0.5, 0}}, {"size", {1.2, 0.6, 2.3}}, {"isTrigger", true}},
              {{"type", "PullPinManager"},
               {"miniGameText", "PULL THE PINS!"},
               {"miniGameSolutionText", "ALL IN!"},
               {"KnifeStart", "Pins/KnifeStart"}}})}};
    eng::Json level = {
        {"name", "Pins"},
        {"components", eng::Json::array({{{"type", "BandManger"}, {"currentGameType", "PullThePin"}}})},
        {"children",
         eng::Json::array({cutting_test::Box("Wall", {0, 6, 0}, {1, 12, 10}, "", "BandWhite"),
                           cutting_test::Box("Plane", {1.0f, -0.2f, 0}, {3, 0.4f, 24}, "", "BandBlue"),
                           cutting_test::Box("Hold", {1.0f, 8.0f, 0}, {1.0f, 0.16f, 1.2f}, "Horizontal", "BandRed"),
                           slide,
                           bucket,
                           ball(0, -0.25f),
                           ball(1, 0.25f),
                           {{"name", "KnifeStart"}, {"position", {6.5, 10.5, -3.0}}}})}};
    testAssets.Write("MiniGames/" + name + ".json", level.dump());
    Preset("VTotalLevel", 1);
    Preset("VMiniGameCount", 0);
    Play(2);
    EXPECT_EQ(Played(), (std::vector<std::string>{"MiniGames/" + name + " lost", "MiniGames/" + name + " won"}))
        << bot->deadEnd();
}

// Gun knives on the puzzles the bot once could not finish with one: the gun from the knife offer
// on the align puzzle, the gift gun on the jigsaw and on the pull-the-pin level. Fired only by
// the clock, a gun's shots slipped between thin bands and the level never ended; and a gun fires
// on its way to the next band too, so the way there goes round the pieces whose turn has not come.
TEST_F(Bot, FinishesThePuzzlesWithAGunKnife) {
    std::vector<std::string> miniGames;
    eng::Json lists = game_test::ReadJson(game_test::RealAssets() / "scenes/Level.json");
    for (auto& o : lists["objects"])
        for (auto& c : o.value("components", eng::Json::array()))
            if (c.value("type", "") == "LevelManager") miniGames = c["MiniGameLevels"].get<std::vector<std::string>>();
    struct Case {
        const char* level;
        int knife;
    };
    for (Case c : {Case{"Align1", 6}, Case{"JigSaw2", 21}, Case{"PullPin3", 21}}) {  // the Blaster, the Zapper
        SCOPED_TRACE(c.level);
        auto at = std::find(miniGames.begin(), miniGames.end(), c.level);
        ASSERT_NE(at, miniGames.end());
        Preset("CurrentKnife", c.knife);
        Preset("Knife" + std::to_string(c.knife), 1);
        Preset("VlevelCount", 60);
        Preset("VchestLevelCount", 7);
        Preset("VTotalLevel", 2);
        Preset("VMiniGameCount", static_cast<int>(at - miniGames.begin()));
        Start();
        SeedRandom(1);
        bot = std::make_unique<LevelBot>(*engine);
        ASSERT_TRUE(bot->Play(1, nullptr)) << bot->deadEnd();
        EXPECT_EQ(Played(), std::vector<std::string>{"MiniGames/" + std::string(c.level) + " won"});
    }
}

// What a player hears over the first levels: the jingle of each won level, the stick on the
// pinata and its bursting, the balloons popping; and the loss, once the game-over screen shows.
TEST_F(Bot, APlayerHearsTheWinTheBalloonsThePinataAndTheLoss) {
    std::set<std::string> heard;
    auto listen = [&] {
        for (eng::AudioSource* s : engine->world().FindObjectsOfType<eng::AudioSource>())
            if (s->isPlaying() && s->clip) heard.insert(s->clip->name);
    };
    Start();
    SeedRandom(1);
    Frames(30);
    listen();
    for (const char* s : {"sounds/Win", "sounds/Lose", "sounds/BalloonPop", "sounds/PinataBreak"})
        EXPECT_EQ(heard.count(s), 0u) << s << " plays before anything happened";
    bot = std::make_unique<LevelBot>(*engine);
    bot->fingerOut = [&](const eng::PointerEvent& e) {
        listen();
        eng::Input::Push(e);
    };
    ASSERT_TRUE(bot->Play(3, nullptr)) << bot->deadEnd();
    ASSERT_EQ(Played(),
              (std::vector<std::string>{"Levels/Level1 won", "MiniGames/BalloonPop1 won", "Piniata/Piniata1 won"}));
    for (const char* s : {"sounds/Win", "sounds/BalloonPop", "sounds/PinataHit", "sounds/PinataBreak"})
        EXPECT_EQ(heard.count(s), 1u) << s;
    EXPECT_EQ(heard.count("sounds/Lose"), 0u);
    Reload();
    GameManager::Instance->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Game);
    GameManager::Instance->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Lose);
    ASSERT_TRUE(RunUntil(
        [&] {
            listen();
            return heard.count("sounds/Lose") > 0;
        },
        300));
}

// The HUD's level strip shows the level in play and the ones after it: at every level of a run
// with offers taken (chests, special levels, mystery levels), each node's picture is the kind of
// level that was then played that many levels of the schedule later; the level in play is ringed.
TEST_F(Bot, TheLevelStripShowsTheLevelsThatComeNext) {
    Preset("mysteryCount", 8);  // the mystery offer comes early: a level the schedule waits behind
    Start("test");
    SeedRandom(1);
    auto kindOf = [](const std::string& path) {
        for (auto [folder, kind] :
             {std::pair{"Levels/", LevelType::Level}, std::pair{"MiniGames/", LevelType::MiniGame},
              std::pair{"Piniata/", LevelType::Pinata}, std::pair{"Mystery/", LevelType::MysteryLevel}})
            if (path.rfind(folder, 0) == 0) return static_cast<int>(kind);
        return -1;
    };
    std::vector<std::vector<int>> strips;  // per level in play: the kind each node shows
    const GameManager* seen = nullptr;
    bot = std::make_unique<LevelBot>(*engine);
    bot->offers = OfferChoice::Accept;
    bot->fingerOut = [&](const eng::PointerEvent& e) {
        eng::Input::Push(e);
        UIController* ui = UIController::instance;
        LevelManager* lm = LevelManager::instance;
        if (!ui || !lm || GameManager::Instance == seen || lm->loadedTemplate().empty() || !ui->hud.LevelUI) return;
        seen = GameManager::Instance;
        std::vector<int> shown;
        for (int k = 0; k < ui->hud.LevelUI->transform.childCount(); ++k) {
            eng::SceneObject* node = eng::ChildAt(ui->hud.LevelUI, k);
            auto* picture = eng::ChildAt(node, 1)->GetComponent<eng::Image>();
            auto at = std::find(lm->levelIcon.begin(), lm->levelIcon.end(), picture->sprite);
            shown.push_back(
                picture->enabled() && at != lm->levelIcon.end() ? static_cast<int>(at - lm->levelIcon.begin()) : -1);
            EXPECT_EQ(eng::ChildAt(node, 0)->activeSelf(), k == 0) << "only the level in play is ringed";
        }
        strips.push_back(shown);
    };
    ASSERT_TRUE(bot->Play(14, nullptr)) << bot->deadEnd();
    const auto& played = bot->results();
    ASSERT_EQ(strips.size(), played.size());
    std::set<int> kinds;
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_TRUE(played[i].won()) << played[i].Line();
        ASSERT_GE(strips[i].size(), 4u);
        EXPECT_EQ(strips[i][0], kindOf(played[i].level)) << "level " << i + 1;
        // A mystery level comes of an offer the player takes: the strip foresees the levels of
        // the schedule, which go on after it.
        size_t next = i + 1;
        for (size_t k = 1; k < strips[i].size(); ++k, ++next) {
            while (next < played.size() && kindOf(played[next].level) == static_cast<int>(LevelType::MysteryLevel))
                ++next;
            if (next >= played.size()) break;
            EXPECT_EQ(strips[i][k], kindOf(played[next].level))
                << "node " << k << " at " << played[i].level << ", level " << i + 1;
        }
        kinds.insert(kindOf(played[i].level));
    }
    EXPECT_EQ(kinds.size(), 4u) << "every kind of level came up";
}

}  // namespace
