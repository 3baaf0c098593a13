// The publisher's services: the offline and the simulated ad backends, remote values and the
// analytics sink, on the running game.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/services/TestAdOverlay.h"
#include "game/services/TestAdServices.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;

namespace {

// Exercises the publisher services on a running game and reads back what a caller sees: readiness,
// callbacks, banner and pause events, remote values and the report log. The fixture tests start
// the game, offline or with the simulated adverts, go on to play and then ask the services. A
// remote file has to be on disk before Start, and event handlers are attached between Start and
// ReachPlay so that they hear what is raised on the way into play. The last test installs the
// services on a bare engine.
class Services : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before Start can read it.
    void WriteRemote(const std::string& text) { std::ofstream(data.path() / "remote.json") << text; }
    // Shown or not (a lookup by path finds shown objects only).
    eng::SceneObject* OverlayPanel() {
        // The panel is reached through its parent's transform, since a world lookup would miss it
        // while hidden; the result is null when the root is not there.
        eng::SceneObject* root = engine->world().Find("TestAdOverlay");
        eng::Transform* panel = root ? root->transform.Find("Panel") : nullptr;
        return panel ? panel->gameObject() : nullptr;
    }
};

// The offline backend answers inside the call: no frame runs between a request and the check of
// its callback.
TEST_F(Services, OfflineHasNothingToShowAndCallsBackAtOnce) {
    std::vector<int> banners;
    Start();
    PublisherServices::BannerChanged.Subscribe([&](int h) { banners.push_back(h); });
    ReachPlay();
    EXPECT_STREQ(PublisherServices::backendName(), "offline");
    EXPECT_FALSE(PublisherServices::IsRewardedVideoReady());
    std::vector<bool> done;
    PublisherServices::PlayRewardedVideo("knifeReward", [&](bool r) { done.push_back(r); });
    EXPECT_EQ(done, std::vector<bool>{false});
    int next = 0;
    PublisherServices::PlayInterstitial("post-level", [&] { ++next; });
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(PublisherServices::HasInternet());
    EXPECT_FALSE(PublisherServices::NeedsPrivacySettings());
    EXPECT_FALSE(PublisherServices::HandleBack());
    EXPECT_EQ(PublisherServices::RemoteInt("_intKey", 999), 999);
    EXPECT_TRUE(PublisherServices::RemoteBool("_boolKey", true));
    EXPECT_FLOAT_EQ(PublisherServices::RemoteFloat("_floatKey", 999.0f), 999.0f);
    EXPECT_EQ(PublisherServices::RemoteString("_stringKey", ""), "");
    Frames(30);
    EXPECT_TRUE(banners.empty());
}

TEST_F(Services, RemoteValuesComeFromTheDataFolder) {
    // Each of the four typed values differs from the default asked for below, so a read that fell
    // back would show. The string under odd is there to be asked for as a number.
    WriteRemote(R"({"_intKey": 7, "_boolKey": false, "_floatKey": 2.5, "_stringKey": "hi", "odd": "x"})");
    std::vector<bool> ready;
    Start();
    PublisherServices::RemoteValuesReady.Subscribe([&](bool v) { ready.push_back(v); });
    ReachPlay();
    EXPECT_EQ(ready, std::vector<bool>{true});
    EXPECT_EQ(PublisherServices::RemoteInt("_intKey", 999), 7);
    EXPECT_FALSE(PublisherServices::RemoteBool("_boolKey", true));
    EXPECT_FLOAT_EQ(PublisherServices::RemoteFloat("_floatKey", 999.0f), 2.5f);
    EXPECT_EQ(PublisherServices::RemoteString("_stringKey", ""), "hi");
    EXPECT_EQ(PublisherServices::RemoteInt("odd", 5), 5) << "a value of another kind reads as the default";
}

// One refused file and a part of the warning it must cause. The name becomes the test's suffix, so
// it must be unique and may hold only letters, digits and underscores.
struct BadRemote {
    const char* name;
    std::string text;
    const char* warning;
};

class BadRemoteFile : public Services, public ::testing::WithParamInterface<BadRemote> {};

TEST_P(BadRemoteFile, IsIgnoredWithAWarningAndTheGameStarts) {
    WriteRemote(GetParam().text);
    std::vector<bool> ready;
    // Capture is switched on before Start so that a warning from any point of the start-up is
    // kept; the text can still be read after capture is off.
    eng::log::SetCapture(true);
    Start();
    PublisherServices::RemoteValuesReady.Subscribe([&](bool v) { ready.push_back(v); });
    ReachPlay();
    eng::log::SetCapture(false);
    EXPECT_TRUE(eng::log::CapturedContains(GetParam().warning)) << "the warning says why";
    EXPECT_TRUE(eng::log::CapturedContains("using the defaults"));
    EXPECT_EQ(ready, std::vector<bool>{false});
    EXPECT_EQ(PublisherServices::RemoteInt("_intKey", 999), 999);
}

// Each text breaks one rule. The nested lists are balanced, so depth alone is wrong with them, and
// the last file is well-formed JSON whose string holds 2 << 20 = 2097152 characters, so size alone
// is wrong with it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRemoteFile,
    ::testing::Values(BadRemote{"NotJson", "{not json", "not valid JSON at byte"},
                      BadRemote{"NotARecord", "[1, 2]", "expected a record of remote values"},
                      // 200 KB of nested lists once crashed every start.
                      BadRemote{"DeeplyNested", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
                                "nests deeper than 16 levels"},
                      BadRemote{"TooLarge", "{\"a\": \"" + std::string(2u << 20, 'x') + "\"}", "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Services, RemoteNumbersOutsideTheirTypeReadAsTheDefault) {
    // A 32-bit int ends at 2147483647 and a float near 3.4e38, so 3000000000, its negative and
    // 1e39 do not fit: they are neither clamped nor wrapped. The -5 shows that a negative number
    // in range is read.
    WriteRemote(R"({"big": 3000000000, "huge": 1e39, "neg": -3000000000, "ok": -5})");
    Start();
    ReachPlay();
    EXPECT_EQ(PublisherServices::RemoteInt("big", 1), 1);
    EXPECT_EQ(PublisherServices::RemoteInt("neg", 1), 1);
    EXPECT_EQ(PublisherServices::RemoteInt("ok", 1), -5);
    EXPECT_FLOAT_EQ(PublisherServices::RemoteFloat("huge", 1.5f), 1.5f);
}

TEST_F(Services, ReportsAreWrittenAsJsonLinesInOrder) {
    Start();
    // Reaching play reports the start of the level by itself, which makes the first of the three
    // lines expected below.
    ReachPlay();
    eng::Json p = eng::Json::object();
    p["location"] = "coinsReward";
    p["lastMissionID"] = 1;
    p["itemName"] = nullptr;
    PublisherServices::ReportEvent("rvWatched", p);
    PublisherServices::ReportEvent("optionalMissionStarted");
    // The file is read while the game still runs, so a report has to be on disk by the time
    // ReportEvent returns.
    std::ifstream in(data.path() / "analytics.jsonl");
    std::vector<eng::Json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(eng::Json::parse(l));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "missionStarted");
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[0]["params"].dump(), R"({"missionType":"level","missionStartedType":"new"})");
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["name"], "rvWatched");
    // The dump is compared as text, which fixes the key order too: location, lastMissionID,
    // itemName is the order of insertion, not of the alphabet. A null value keeps its key.
    EXPECT_EQ(lines[1]["params"].dump(), R"({"location":"coinsReward","lastMissionID":1,"itemName":null})");
    EXPECT_TRUE(lines[2]["params"].is_null()) << "no dictionary at all";
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[0]["time"].get<std::string>().back(), 'Z');
}

TEST_F(Services, TestVideosWarmUpAndPayOnlyWhenWatchedToTheEnd) {
    std::vector<bool> pauses;
    std::vector<int> banners;
    Start("test");
    PublisherServices::PauseRequested.Subscribe([&](bool p) { pauses.push_back(p); });
    PublisherServices::BannerChanged.Subscribe([&](int h) { banners.push_back(h); });
    ReachPlay();
    Frames(1);
    EXPECT_EQ(banners, std::vector<int>(scenesLoaded.size(), TestAdServices::kBannerHeight))
        << "after every scene load";
    EXPECT_TRUE(PublisherServices::NeedsPrivacySettings());
    // The harness steps 90 frames a second, so 400 frames give the warm-up about 4.4 s.
    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 400));

    std::vector<bool> done;
    PublisherServices::PlayRewardedVideo("knifeReward", [&](bool r) { done.push_back(r); });
    ASSERT_NE(OverlayPanel(), nullptr);
    EXPECT_TRUE(OverlayPanel()->activeInHierarchy());
    EXPECT_FALSE(PublisherServices::IsRewardedVideoReady()) << "one video at a time";
    EXPECT_EQ(pauses, std::vector<bool>{true});
    auto* overlay = engine->world().Find("TestAdOverlay")->GetComponent<TestAdOverlay>();
    EXPECT_EQ(TextOf(overlay->title), "test video: knifeReward");
    EXPECT_EQ(TextOf(overlay->countdown), "5");
    EXPECT_EQ(eng::Time::timeScale, 0.0f) << "the HUD holds play while the video asks for a pause";
    Frames(135);  // 1.5 s of real time: game time stands still behind the video
    // Of 5 s, 3.5 are left after 1.5, and the counter rounds up.
    EXPECT_EQ(TextOf(overlay->countdown), "4");
    ASSERT_TRUE(Press("TestAdOverlay/Panel/Close")) << lastPress;
    EXPECT_EQ(done, std::vector<bool>{false}) << "closed early: no reward";
    EXPECT_FALSE(OverlayPanel()->activeInHierarchy());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    ASSERT_TRUE(RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 400)) << "warmed up again";
    PublisherServices::PlayRewardedVideo("bonusReward", [&](bool r) { done.push_back(r); });
    eng::Time::timeScale = 0;  // the countdown runs in real time
    ASSERT_TRUE(RunUntil([&] { return done.size() == 2; }, 6 * 90));
    eng::Time::timeScale = 1;
    EXPECT_EQ(done, (std::vector<bool>{false, true}));
    Frames(200);
    EXPECT_EQ(done.size(), 2u) << "each callback runs once";
}

TEST_F(Services, TestInterstitialHoldsTheWinSequenceUntilItCloses) {
    Start("test");
    ReachPlay();
    Seconds(2.5);  // an interstitial is ready by the time the win sequence asks
    UIController* hud = UIController::instance;
    Game().CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
    Seconds(2.1);
    ASSERT_TRUE(OverlayPanel() && OverlayPanel()->activeInHierarchy());
    EXPECT_EQ(std::string(TestAdServices::current()->showing()), "interstitial");
    EXPECT_FALSE(hud->levelEnd.EndScreen->activeInHierarchy()) << "the flow goes on only once the advert closed";
    // The back key closes the advert.
    EXPECT_TRUE(PublisherServices::HandleBack());
    EXPECT_FALSE(OverlayPanel()->activeInHierarchy());
    EXPECT_FALSE(PublisherServices::HandleBack()) << "nothing left to close";
    // No frame runs after the back key, so closing the advert has let the win sequence go on
    // within HandleBack itself.
    EXPECT_TRUE(hud->levelEnd.EndScreen->activeInHierarchy());
}

TEST_F(Services, TestInterstitialClosesByItself) {
    Start("test");
    ReachPlay();
    Seconds(2.5);
    int next = 0;
    PublisherServices::PlayInterstitial("fail", [&] { ++next; });
    EXPECT_EQ(next, 0);
    ASSERT_TRUE(RunUntil([&] { return next == 1; }, 4 * 90));
    EXPECT_FALSE(OverlayPanel()->activeInHierarchy());
    PublisherServices::PlayInterstitial("fail", [&] { ++next; });
    EXPECT_EQ(next, 2) << "none ready straight after one was shown: `next` at once";
}

TEST_F(Services, WithoutANetworkTheTestBackendHasNothing) {
    Start("test", "English", true);
    ReachPlay();
    // Longer than the 2.5 s after which the other tests find an interstitial ready, so the wait is
    // not what keeps this one from coming.
    Seconds(3);
    EXPECT_FALSE(PublisherServices::HasInternet());
    EXPECT_FALSE(PublisherServices::IsRewardedVideoReady());
    int next = 0;
    PublisherServices::PlayInterstitial("post-level", [&] { ++next; });
    EXPECT_EQ(next, 1);
}

TEST(ServicesInstall, AnUnknownBackendIsRefused) {
    // No fixture and no scene: the refusal comes from the install call, which returns false and
    // names the rejected backend in the error text.
    eng::Engine engine(eng::EngineConfig{});
    ServicesConfig sc;
    sc.ads = "premium";
    std::string error;
    EXPECT_FALSE(InstallPublisherServices(engine, sc, &error));
    EXPECT_NE(error.find("premium"), std::string::npos);
}

}  // namespace
