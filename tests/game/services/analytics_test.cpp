// Each analytics operation sends one report with its keys in order and absent values as nulls.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Files.h"
#include "game/GameFixture.h"
#include "game/services/AnalyticsManager.h"

using namespace twang;
using game_test::GameTest;

namespace {

// Boots the game on the test levels, sends analytics, and checks what comes out at two places: the
// recent reports that PublisherServices holds in memory and the analytics.jsonl file in the data
// folder. The table cases each make one AnalyticsManager call and compare the newest report with
// an expected event name and JSON text. The single tests cover ad readiness, one manager replacing
// another, and what memory and disk still hold after a long run. Each test calls Start and
// ReachPlay before it sends anything.
struct ReportCase {
    const char* name;
    std::function<void(AnalyticsManager&)> send;
    const char* event;   // event name, or "" for a mission report
    const char* params;  // the dictionary as JSON, "null" for none
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ReportCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class Reports : public GameTest, public ::testing::WithParamInterface<ReportCase> {
protected:
    void SetUp() override { UseTestLevels(); }
};

TEST_P(Reports, CarryTheirParameters) {
    Start();
    ReachPlay();  // no video is ready offline
    // Counted only once play is reached, so reports sent while booting do not matter; the call
    // under test must add exactly one.
    size_t before = PublisherServices::Reports().size();
    GetParam().send(*AnalyticsManager::instance);
    ASSERT_EQ(PublisherServices::Reports().size(), before + 1);
    const AnalyticsReport& r = PublisherServices::Reports().back();
    EXPECT_EQ(r.name, GetParam().event);
    // Comparing the dumped text, not the parsed values, makes key order count, and a missing key
    // differs from one holding null.
    EXPECT_EQ(r.params.dump(), GetParam().params);
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. RVWatched expects no adReady key at all, while the other two rv reports carry it as
// false.
INSTANTIATE_TEST_SUITE_P(
    Operations, Reports,
    ::testing::Values(
        ReportCase{"UiInteraction", [](AnalyticsManager& a) { a.UI_Interaction("knives_menu"); }, "ui_interaction",
                   R"({"button_name":"knives_menu"})"},
        ReportCase{"ItemSelect", [](AnalyticsManager& a) { a.ItemSelect(3, "knife", "Cleaver"); }, "itemChosen",
                   R"({"itemIndex":3,"type":"knife","itemName":"Cleaver"})"},
        ReportCase{"ItemEligible", [](AnalyticsManager& a) { a.ItemEligible(5, "knife", "Saw"); }, "itemEligible",
                   R"({"itemIndex":5,"type":"knife","itemName":"Saw"})"},
        ReportCase{"RVImpressionWithoutItem",
                   [](AnalyticsManager& a) { a.RVImpression("coinsReward", 4, std::nullopt); }, "rvImpression",
                   R"({"location":"coinsReward","adReady":false,"lastMissionID":4,"itemName":null})"},
        ReportCase{"RVKnifeClicked", [](AnalyticsManager& a) { a.RVKnifeClicked("knifeReward", 2, "Axe"); },
                   "rvClicked", R"({"location":"knifeReward","adReady":false,"lastMissionID":2,"itemName":"Axe"})"},
        ReportCase{"RVWatchedHasNoReadiness", [](AnalyticsManager& a) { a.RVWatched("mysteryLevelReward", 2, "1"); },
                   "rvWatched", R"({"location":"mysteryLevelReward","lastMissionID":2,"itemName":"1"})"},
        ReportCase{"MysteryCompleted", [](AnalyticsManager& a) { a.ML_Completed(2, "new"); }, "mysteryLevelCompleted",
                   R"({"ID":2,"missionStartedType":"new"})"},
        ReportCase{"MysteryFailed", [](AnalyticsManager& a) { a.ML_Failed(2, "fail"); }, "mysteryLevelFailed",
                   R"({"ID":2,"missionStartedType":"fail"})"},
        ReportCase{"MysterySkipped", [](AnalyticsManager& a) { a.ML_Skipped(1, "new"); }, "mysteryLevelSkipped",
                   R"({"ID":1,"missionStartedType":"new"})"},
        ReportCase{"OptionalMission", [](AnalyticsManager& a) { a.OptionsLevelStarted(); }, "optionalMissionStarted",
                   "null"},
        ReportCase{"LevelFailed", [](AnalyticsManager& a) { a.LevelFailed("level", 1); }, "",
                   R"({"missionType":"level","missionStartedType":"new"})"}),
    [](const ::testing::TestParamInfo<ReportCase>& i) { return std::string(i.param.name); });

class ReportsAlone : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
};

TEST_F(ReportsAlone, AVideoReadyShowsInTheOfferReports) {
    Start("test");
    ReachPlay();
    // The test network's video is not ready at once; reporting before this wait ends could still
    // give adReady as false.
    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 400));
    AnalyticsManager::instance->RVKnifeImpression("knifeReward", 1, "Axe");
    EXPECT_EQ(PublisherServices::Reports().back().params["adReady"], true);
}

TEST_F(ReportsAlone, ALaterAnalyticsManagerTakesOver) {
    Start();
    ReachPlay();
    AnalyticsManager* first = AnalyticsManager::instance;
    eng::SceneObject* o = engine->world().Create("AnotherAnalytics");
    // No frame runs after this line, so the takeover must be complete when AddComponent returns:
    // instance switched, the first manager's object destroyed, the new object in the persistent
    // scene.
    auto* second = o->AddComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::instance, second);
    EXPECT_TRUE(first->gameObject->destroyed());
    EXPECT_EQ(second->gameObject->sceneId(), eng::kPersistentScene);
}

}  // namespace

namespace {

TEST_F(ReportsAlone, ALongRunKeepsAWindowOfTheLatestReportsAndTheFileKeepsThemAll) {
    Start();
    ReachPlay();
    const size_t window = PublisherServices::kReportWindow;
    // If the window were 100, this would send 0 to 499; memory must then hold between 100 and 200
    // reports, ending with 499.
    for (size_t i = 0; i < 5 * window; ++i) PublisherServices::ReportEvent("soak", eng::Json{{"i", i}});
    const auto& kept = PublisherServices::Reports();
    EXPECT_GE(kept.size(), window);
    EXPECT_LE(kept.size(), 2 * window);
    EXPECT_EQ(kept.back().params["i"], 5 * window - 1) << "the latest report is kept";
    // Neighbours must differ by exactly one, so only the oldest may be dropped. Reports from the
    // boot are gone by now, as at most two windows are kept and the last five are all soak.
    for (size_t i = 1; i < kept.size(); ++i)
        ASSERT_EQ(kept[i].params["i"].get<size_t>(), kept[i - 1].params["i"].get<size_t>() + 1)
            << "in order, none missing";
    size_t lines = 0;
    std::ifstream in(data.path() / "analytics.jsonl");
    // Adds one for each line naming the event, which leaves the boot's own reports out of the
    // count. The game is still running here, so the lines must reach the file without a shutdown.
    for (std::string line; std::getline(in, line);) lines += line.find("\"soak\"") != std::string::npos;
    EXPECT_EQ(lines, 5 * window);
}

TEST_F(ReportsAlone, TheFileIsHeldToTwoFilesOfItsBound) {
    Start();
    ReachPlay();
    const std::filesystem::path file = data.path() / "analytics.jsonl";
    // Some 2.5 bounds' worth of reports, each about the size of a level's.
    const std::string pad(300, 'p');
    int sent = 0;
    // Each report is booked as 400 bytes, not measured. With a bound of 1,000,000 that would make
    // 2,500,000 / 400 = 6250 reports, numbered 0 to 6249.
    for (uint64_t bytes = 0; bytes < FileAnalyticsSink::kMaxBytes * 5 / 2; bytes += 400)
        PublisherServices::ReportEvent("soak", eng::Json{{"i", sent++}, {"pad", pad}});
    EXPECT_LE(std::filesystem::file_size(file), FileAnalyticsSink::kMaxBytes);
    // file_size throws when the file does not exist, so this line also requires that the log has
    // rolled over.
    EXPECT_LE(std::filesystem::file_size(eng::platform::LineLog::Older(file)), FileAnalyticsSink::kMaxBytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(eng::platform::ReadLineLog(file, lines));
    ASSERT_GT(lines.size(), 2000u);
    eng::Json last = eng::Json::parse(lines.back());
    EXPECT_EQ(last["params"]["i"], sent - 1) << "the latest report is kept";
    // The first number is not known in advance, because the oldest reports may be dropped; -1 lets
    // the first soak line found set the start.
    int previous = -1;
    for (const std::string& l : lines) {
        // Parsing without exceptions turns a broken line into a discarded value, so a report cut
        // in two fails with its text shown.
        eng::Json j = eng::Json::parse(l, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << l;
        if (j["name"] != "soak") continue;
        if (previous >= 0) {
            ASSERT_EQ(j["params"]["i"].get<int>(), previous + 1) << "in order, none missing";
        }
        previous = j["params"]["i"].get<int>();
    }
}

}  // namespace
