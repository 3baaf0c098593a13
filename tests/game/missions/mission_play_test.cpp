// Every kind of task the mission lists hold is one a player can finish: the task's group is the
// one on screen, one event short of its target, and the level bot reaches the level that counts
// it through the level select, plays it as a player does and claims the prize on the mission
// screen. One row per kind the levels count; the knife kinds are finished in the shop and over a
// level, the colour kinds by the knife's cuts (cutting/mission_count_test).
#include <algorithm>

#include "app/Autoplay.h"
#include "engine/time/WallClock.h"
#include "game/GameFixture.h"
#include "game/LevelSelect.h"
#include "game/cutting/CutRandom.h"
#include "game/missions/MissionManager.h"

namespace game_test {

using twang::Aim;
using twang::MissionManager;
using twang::MissionType;

namespace {

struct PlayCase {
    const char* name;
    bool daily;
    MissionType kind;
    const char* level;  // the template that counts it: "MiniGames/Math1", "Mystery/Shooting2"
    Aim aim = Aim::Win;
};

class MissionPlay : public GameTest, public ::testing::WithParamInterface<PlayCase> {};

}  // namespace

TEST_P(MissionPlay, TheBotFinishesTheTaskInPlayAndClaimsIt) {
    const PlayCase& c = GetParam();
    // The task as the play scene's mission list holds it.
    eng::Json scene = ReadJson(RealAssets() / "scenes/Gameplay.json");
    eng::Json list;
    for (const auto& o : scene["objects"])
        for (const auto& comp : o.value("components", eng::Json::array()))
            if (comp.value("type", "") == "MissionManager") list = comp[c.daily ? "dailyMissions" : "normalMissions"];
    int entry = -1;
    for (size_t i = 0; i < list.size() && entry < 0; ++i)
        if (list[i]["missionType"] == std::string(eng::EnumName(c.kind))) entry = static_cast<int>(i);
    ASSERT_GE(entry, 0) << "no task of this kind in the " << (c.daily ? "daily" : "normal") << " list";
    const eng::Json& task = list[static_cast<size_t>(entry)];
    int total = task["totalCount"];
    std::string text = task["Task"];
    std::string prefix = c.daily ? "dm_" : "m_";
    std::string count = prefix + std::to_string(task["missionId"].get<int>()) + "_currentCount";
    std::string claimed = prefix + std::to_string(task["missionId"].get<int>()) + "_Completed";

    Preset(c.daily ? "isDailyMission" : "isMission", 1);
    Preset(c.daily ? "dailyMissionID" : "normalMissionID", entry / MissionManager::kGroupSize);
    Preset("VlevelCount", 5);
    Preset(count, total - 1);
    if (c.daily) {
        // A daily period that outlasts the test: the group stays on screen while it plays.
        auto now = eng::WallClock::Now();
        Preset("TimeSet", 1);
        Preset("StartTime", eng::WallClock::FormatLocal(now));
        Preset("EndTime", eng::WallClock::FormatLocal(now + std::chrono::hours(2)));
    }
    Start();
    twang::SeedRandom(1);
    twang::LevelBot bot(*engine);
    bot.aim = c.aim;
    ASSERT_TRUE(ReachThroughLevelSelect(*engine, bot, c.level));

    twang::AutoplayResult r;
    ASSERT_TRUE(bot.PlayCurrentLevel(r)) << r.result;
    EXPECT_EQ(r.result, c.aim == Aim::Win ? "won" : "lost");
    EXPECT_GE(Stored(count.c_str()), total) << "\"" << text << "\" was not reached";
    // The bot claims a waiting prize at the next level's menu, through the mission screen.
    bot.aim = Aim::Win;
    ASSERT_TRUE(bot.MoveOn()) << bot.deadEnd();
    twang::AutoplayResult next;
    ASSERT_TRUE(bot.PlayCurrentLevel(next)) << next.result << " " << bot.deadEnd();
    EXPECT_EQ(Stored(claimed.c_str()), 1) << "\"" << text << "\" was not claimed";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissionPlay,
    ::testing::Values(PlayCase{"Balloons", true, MissionType::Balloon, "MiniGames/BalloonPop1"},
                      PlayCase{"Sum", true, MissionType::Math, "MiniGames/Math1"},
                      PlayCase{"Bulbs", true, MissionType::Lights, "MiniGames/Lights1"},
                      PlayCase{"TicTacToe", true, MissionType::TicTacToe, "MiniGames/TicTacToe1"},
                      PlayCase{"Block", true, MissionType::Tertris, "MiniGames/Tetris1"},
                      PlayCase{"BallOnABomb", true, MissionType::Blow, "MiniGames/PullPin3", Aim::Lose},
                      PlayCase{"Ducks", true, MissionType::Ducks, "Mystery/Shooting2"},
                      PlayCase{"Targets", true, MissionType::Target, "Mystery/Shooting1"},
                      PlayCase{"MysteryLevel", true, MissionType::Mystery, "Mystery/Shooting3"},
                      PlayCase{"BallsInTheBucket", false, MissionType::Balls, "MiniGames/PullPin1"},
                      PlayCase{"Candy", false, MissionType::Candy, "MiniGames/FindObject1"},
                      PlayCase{"Bomb", false, MissionType::Diffuse, "MiniGames/Bomb1"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace game_test

namespace game_test {

// The knife tasks: a knife bought (and so put to use) on the shop's own controls, and the
// floating bonus knife taken over a level; the bot claims each on the mission screen.
class KnifeTasks : public GameTest {
protected:
    void Play(int levels, const std::string& ads) {
        Start(ads);
        twang::SeedRandom(1);
        bot = std::make_unique<twang::LevelBot>(*engine);
        bot->offers = ads == "test" ? twang::OfferChoice::Accept : twang::OfferChoice::Decline;
        ASSERT_TRUE(bot->Play(levels, nullptr)) << bot->deadEnd();
    }
    std::unique_ptr<twang::LevelBot> bot;
};

TEST_F(KnifeTasks, AKnifeBoughtInTheShopFinishesItsTask) {
    Preset("isMission", 1);
    Preset("normalMissionID", 3);  // find the candy, defuse a bomb, buy a knife (m_12)
    Preset("VlevelCount", 5);
    Preset("Coins", 150);
    Start();
    ReachPlay();
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Shop")) << lastPress;
    ASSERT_TRUE(Press("Canvas/ShopScreen/View/Panel/Slot01")) << lastPress;  // the 100-coin knife
    EXPECT_EQ(Stored("Knife1"), 1) << "bought";
    EXPECT_EQ(Stored("m_12_currentCount"), 1);
    ASSERT_TRUE(Press("Canvas/ShopScreen/Header/Close")) << lastPress;
    twang::SeedRandom(1);
    twang::LevelBot claimer(*engine);
    twang::AutoplayResult r;
    ASSERT_TRUE(claimer.PlayCurrentLevel(r)) << r.result << " " << claimer.deadEnd();
    EXPECT_EQ(Stored("m_12_Completed"), 1) << "claimed at the menu";
}

TEST_F(KnifeTasks, TheBonusKnifeTakenOverALevelFinishesItsTask) {
    Preset("isDailyMission", 1);
    Preset("dailyMissionID", 1);  // a sum, bulbs, the bonus knife (dm_6)
    Preset("isfloatingknife", 1);
    Preset("VlevelCount", 5);
    auto now = eng::WallClock::Now();
    Preset("TimeSet", 1);
    Preset("StartTime", eng::WallClock::FormatLocal(now));
    Preset("EndTime", eng::WallClock::FormatLocal(now + std::chrono::hours(2)));
    Play(5, "test");
    int taken = 0;
    for (const twang::AutoplayResult& r : bot->results())
        taken += std::count(r.offersTaken.begin(), r.offersTaken.end(), "FloatingKnife");
    ASSERT_GE(taken, 1) << "the bot took the bonus knife";
    EXPECT_GE(Stored("dm_6_currentCount"), 1);
    EXPECT_EQ(Stored("dm_6_Completed"), 1) << "claimed at a later menu";
}

}  // namespace game_test
