// The knife's cuts count towards the tasks on screen: one row per kind a cut raises, cut with the
// real knife on a flat level, read back from the store as the mission screen shows it.
#include <map>

#include "CuttingFixture.h"
#include "game/missions/MissionManager.h"

namespace cutting_test {

namespace {
constexpr int kHeavy = 3;

struct CountCase {
    const char* name;
    const char* material;
    const char* gameType;
    const char* set;    // the switch that is on
    const char* group;  // its stored group key
    int groupNumber;
    int levelsWon;
    std::map<std::string, int> raised;  // task keys and how much one cut raises them
};

class MissionCount : public CuttingTest, public ::testing::WithParamInterface<CountCase> {
protected:
    void CutAcross() {
        Down(Screen(Rig()));
        RigTo(5.2f, 2.0f, 8);
        RigTo(10.5f, 2.0f, 10);
        RigTo(10.5f, 0.0f, 8);
        RigTo(7.5f, 0.0f, 24);
        Up(finger);
    }
};
}  // namespace

TEST_P(MissionCount, ACutRaisesTheTasksOfItsKind) {
    const CountCase& c = GetParam();
    Preset(c.set, 1);
    Preset(c.group, c.groupNumber);
    Preset("VlevelCount", c.levelsWon);
    UseLevel(TestLevel({{"Horizontal", 8, 0, c.material}, {"Horizontal", 4, 0}}, c.gameType));
    Play(kHeavy);
    ASSERT_NE(twang::MissionManager::instance, nullptr);
    // Every task of the group on screen, with what the store holds before the cut.
    std::map<std::string, int> before;
    bool daily = std::string(c.set) == "isDailyMission";
    auto& m = *twang::MissionManager::instance;
    for (int i = 0; i < 3; ++i) {
        const twang::MissionRecord& r =
            daily ? static_cast<const twang::MissionRecord&>(m.dailyMissions[size_t(3 * c.groupNumber + i)])
                  : m.normalMissions[size_t(3 * c.groupNumber + i)];
        before[r.countKey()] = Stored(r.countKey().c_str());
    }
    for (auto& [key, by] : c.raised) ASSERT_TRUE(before.count(key)) << key << " is not a task of the group";
    CutAcross();
    ASSERT_TRUE(Cut(0));
    Frames(2);  // the piece counts on its first frame
    for (auto& [key, was] : before) {
        int by = c.raised.count(key) ? c.raised.at(key) : 0;
        EXPECT_EQ(Stored(key.c_str()), was + by) << key;
    }
}

TEST_F(MissionCount, TheCutThatWinsTheSecondLevelCountsAsThatLevelsCut) {
    // The last band decides the win, which counts the level before the piece's first frame:
    // the cut still belongs to the second level, where nothing counts.
    Preset("isMission", 1);
    Preset("VlevelCount", 1);
    UseLevel(TestLevel({{"Horizontal", 8, 0, "BandRed"}}, "Normal"));
    Play(kHeavy);
    CutAcross();
    ASSERT_TRUE(Cut(0));
    Frames(3);
    ASSERT_EQ(Stored("VlevelCount"), 2) << "the cut won the level";
    EXPECT_EQ(Stored("m_1_currentCount"), 0);
    EXPECT_EQ(Stored("m_2_currentCount"), 0);
}

// Normal group 0: Cut 15 bands (m_1), Cut 3 red bands (m_2), Cut 3 gold bands (m_3); group 1:
// bands (m_4), blue (m_5), pinata (m_6); group 2: bands (m_7), green (m_8), gold (m_9). Daily
// group 0: bands (dm_1), red (dm_2), green (dm_3).
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionCount,
    ::testing::Values(
        CountCase{"PlainBand", "BandPurple", "Normal", "isMission", "normalMissionID", 0, 2, {{"m_1_currentCount", 1}}},
        CountCase{"RedBand",
                  "BandRed",
                  "Normal",
                  "isMission",
                  "normalMissionID",
                  0,
                  2,
                  {{"m_1_currentCount", 1}, {"m_2_currentCount", 1}}},
        CountCase{"GoldBand",
                  "BandGold",
                  "Normal",
                  "isMission",
                  "normalMissionID",
                  0,
                  4,
                  {{"m_1_currentCount", 1}, {"m_3_currentCount", 1}}},
        CountCase{"BlueBand",
                  "BandBlue",
                  "Normal",
                  "isMission",
                  "normalMissionID",
                  1,
                  2,
                  {{"m_4_currentCount", 1}, {"m_5_currentCount", 1}}},
        CountCase{"GreenBand",
                  "BandGreen",
                  "Normal",
                  "isMission",
                  "normalMissionID",
                  2,
                  2,
                  {{"m_7_currentCount", 1}, {"m_8_currentCount", 1}}},
        CountCase{"DailyRedBand",
                  "BandRed",
                  "Normal",
                  "isDailyMission",
                  "dailyMissionID",
                  0,
                  2,
                  {{"dm_1_currentCount", 1}, {"dm_2_currentCount", 1}}},
        // A balloon is not a band: neither the band task nor the colour task counts it.
        CountCase{"BalloonLevel", "BandRed", "BalloonPop", "isMission", "normalMissionID", 0, 2, {}},
        // The first two levels teach the knife: nothing counts.
        CountCase{"SecondLevel", "BandRed", "Normal", "isMission", "normalMissionID", 0, 1, {}},
        CountCase{"FirstLevel", "BandGold", "Normal", "isDailyMission", "dailyMissionID", 0, 0, {}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace cutting_test
