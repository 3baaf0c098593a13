// Boot and scene flow on the real scenes: Boot -> MainScene -> Level -> Gameplay.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "game/GameFixture.h"
#include "game/flow/LevelStart.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;

namespace {

class Boot : public GameTest {
protected:
    // The switch to the test levels is made here because SetUp runs before the test body, so it is
    // in place before any test of this class calls Start.
    void SetUp() override { UseTestLevels(); }
};

TEST_F(Boot, FreshStartPlaysTheFirstOrdinaryLevel) {
    // Subscribed between Start and ReachPlay, so an event raised on the way to play is caught.
    // Comparing the whole vector also demands that it was raised exactly once.
    std::vector<bool> remoteReady;
    Start();
    PublisherServices::RemoteValuesReady.Subscribe([&](bool v) { remoteReady.push_back(v); });
    ReachPlay();

    // The whole list is compared, so a scene loaded twice or out of order fails as surely as a
    // missing one.
    EXPECT_EQ(scenesLoaded, (std::vector<std::string>{"Boot", "MainScene", "Level", "Gameplay"}));
    // No remote values arrived (no remote.json): the event says so and the game still moves on.
    EXPECT_EQ(remoteReady, std::vector<bool>{false});
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), GameManager::GamePlayState::Menu);
    EXPECT_EQ(Game().CURRENTMENUSTATE(), GameManager::MenuState::MainMenu);
    ASSERT_FALSE(Levels().LevelTemplates.empty());
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates[0]);
    ASSERT_NE(Levels().loadedLevel, nullptr);
    EXPECT_EQ(Levels().loadedLevel->sceneId(), engine->scenes().activeSceneId()) << "the level goes with its scene";

    UIController* ui = UIController::instance;
    ASSERT_NE(ui, nullptr) << "Gameplay shows the level label";
    ASSERT_FALSE(ui->hud.levels.empty());
    EXPECT_EQ(TextOf(ui->hud.levels[0]), "Level 1");

    EXPECT_EQ(Stored("phase"), 1);
    // The stored count starts from zero while the label and the report count from one: a stored 0
    // goes with "Level 1" on screen and level 1 in the report.
    EXPECT_EQ(Stored("VlevelCount"), 0);
    EXPECT_EQ(StoredText("levelStartType"), "new");
    ASSERT_EQ(Reports().size(), 1u);
    const AnalyticsReport& r = Reports()[0];
    EXPECT_EQ(r.kind, AnalyticsReport::Kind::MissionStarted);
    EXPECT_EQ(r.level, 1);
    // The parameters are compared as dumped text, so the order of the keys matters too:
    // missionType has to come before missionStartedType.
    EXPECT_EQ(r.params.dump(), R"({"missionType":"level","missionStartedType":"new"})");

    EXPECT_EQ(eng::Application::targetFrameRate, 90);
    EXPECT_EQ(eng::Application::vSyncCount, 0);
    EXPECT_TRUE(eng::Screen::neverSleep);
    // Kept for the whole run, beside the play scene.
    EXPECT_EQ(MainManager::mainManager->gameObject->sceneId(), eng::kPersistentScene);
    EXPECT_EQ(Levels().gameObject->sceneId(), eng::kPersistentScene);
}

TEST_F(Boot, TheFirstLevelStartIsReportedAfterTwoTenthsOfASecond) {
    Start();
    // This stops at the first frame on which the level has started. The clock read next is the
    // zero point for the delay, and no report may exist yet.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance && GameManager::Instance->levelStarted(); }));
    double spawned = eng::Time::time;
    EXPECT_FALSE(Levels().loadedTemplate().empty()) << "spawned on the scene's first frame";
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(StoredText("levelStartType"), "") << "empty until the first level start";
    ASSERT_TRUE(RunUntil([this] { return !Reports().empty(); }));
    // The report can only be seen at a frame's end, so one and a half frames at 90 a second are
    // allowed either way: about 0.183 to 0.217 seconds pass.
    EXPECT_NEAR(eng::Time::time - spawned, 0.2, 1.5 / 90);
}

TEST_F(Boot, LoadingBarsShowTheProgressOfTheirLoads) {
    Start();
    // Read between frames: each load's widgets go with their scene once the next one is in.
    std::vector<std::pair<std::string, float>> firstLoad, levelToPlay;
    // The condition doubles as a sampler: it runs again and again until play is reached, and
    // stores what the bars show each time before it answers.
    ASSERT_TRUE(RunUntil([&] {
        MainManager* m = MainManager::mainManager;
        if (m && m->loadingProgress && m->nextSceneName == "Level")
            firstLoad.emplace_back(TextOf(m->loadingProgress), m->loadingBar->fillAmount);
        // The second load has its own bar, on the level manager. The current scene must be Level
        // and the machine in Load, so that samples from the earlier load stay out of this list.
        LevelManager* l = LevelManager::instance;
        if (l && l->loadingProgress && m->currentSceneName == "Level" && m->sceneState == MainManager::SceneState::Load)
            levelToPlay.emplace_back(TextOf(l->loadingProgress), l->loadingBar->fillAmount);
        return InPlay();
    }));
    using P = std::pair<std::string, float>;
    // Text and fill are stored as one pair, so "30%" and 0.3 must be seen at the same moment.
    // Other samples are ignored.
    EXPECT_NE(std::find(firstLoad.begin(), firstLoad.end(), P{"30%", 0.3f}), firstLoad.end());
    EXPECT_NE(std::find(levelToPlay.begin(), levelToPlay.end(), P{"30%", 0.3f}), levelToPlay.end());
}

struct LanguageCase {
    const char* system;
    const char* shown;
};

class DisplayLanguage : public GameTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override { UseTestLevels(); }
};

TEST_P(DisplayLanguage, ComesFromTheSystemLanguage) {
    Start("offline", GetParam().system);
    ASSERT_TRUE(RunUntil([] { return MainManager::mainManager != nullptr; }));
    EXPECT_EQ(eng::Localization::Get().language(), GetParam().shown);
    EXPECT_EQ(Stored("phase"), 0) << "nothing about the language is stored";
}

// The system name is also the test's name, so it must be unique within the suite; "German" and
// "german" differ in case, which is enough.
INSTANTIATE_TEST_SUITE_P(Languages, DisplayLanguage,
                         ::testing::Values(LanguageCase{"German", "German"}, LanguageCase{"Turkish", "Turkish"},
                                           LanguageCase{"ChineseTraditional", "ChineseTraditional"},
                                           LanguageCase{"Chinese", "Chinese"}, LanguageCase{"Spanish", "English"},
                                           LanguageCase{"Unknown", "English"},
                                           // --language german: names match without regard to case
                                           LanguageCase{"german", "German"},
                                           LanguageCase{"CHINESETRADITIONAL", "ChineseTraditional"},
                                           LanguageCase{"spanish", "English"}),
                         [](const auto& i) { return std::string(i.param.system); });

TEST_F(Boot, EveryListedLanguageHasTheFlowPhrases) {
    Start();
    for (const char* lang : {"English", "Japanese", "Chinese", "ChineseSimplified", "ChineseTraditional", "French",
                             "German", "Russian", "Italian", "Turkish"}) {
        // A language that can't be set ends the test, since the phrase checks below would
        // otherwise ask the language set before it.
        ASSERT_TRUE(eng::Localization::Get().SetLanguage(lang)) << lang;
        for (const char* key : {"Level {0}", "Mystery Level", "Bonus Level", "Special Level"})
            EXPECT_TRUE(eng::Localization::Get().Has(key)) << lang << ": " << key;
    }
}

class SceneFlow : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    // The steps the machine runs, in order, until it rests in Run again (several may run in one
    // frame), and the frames that took.
    std::vector<MainManager::SceneState> Walk(int* framesTaken = nullptr) {
        using S = MainManager::SceneState;
        std::vector<S> seen;
        MainManager* m = MainManager::mainManager;
        // The state at the call opens the list, so a walk begun right after SwitchScene starts
        // with Reset before any frame has run.
        seen.push_back(m->sceneState);
        // This copy serves twice: the wrappers below call its steps, and it is put back at the
        // end. Empty slots stay empty.
        auto steps = m->updateDelegates;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i])
                m->updateDelegates[i] = [&seen, i, step = steps[i]] {
                    // A slot's index is its state's value. It is noted before the step runs, and
                    // only when it differs from the last one, so a Load that takes several frames
                    // appears once.
                    if (seen.back() != static_cast<S>(i)) seen.push_back(static_cast<S>(i));
                    step();
                };
        int frames = 0;
        // The limit keeps a stuck machine from hanging the test: after 200 frames the walk returns
        // what it has seen, and the caller's comparison fails.
        while (frames < 200) {
            Frames(1);
            ++frames;
            if (m->sceneState == S::Run && View().LevelInteractive()) break;
        }
        // The wrappers hold a reference to the local list, so the plain steps must be back before
        // this method returns; a later frame would otherwise write to a dead vector.
        m->updateDelegates = steps;
        if (framesTaken) *framesTaken = frames;
        return seen;
    }
};

TEST_F(SceneFlow, SwitchingToTheLoadedSceneReloadsIt) {
    Start();
    ReachPlay();
    GameManager* old = GameManager::Instance;
    ASSERT_NE(Levels().loadedLevel, nullptr);
    // The id is taken now because the object is gone after the reload; looking up an id is still
    // valid then, following the old pointer is not.
    uint64_t oldLevel = Levels().loadedLevel->id();
    MainManager::SwitchScene("Gameplay");
    EXPECT_EQ(MainManager::mainManager->sceneState, MainManager::SceneState::Reset) << "at once";
    using S = MainManager::SceneState;
    int frames = 0;
    EXPECT_EQ(Walk(&frames), (std::vector<S>{S::Reset, S::Preload, S::Load, S::Unload, S::Postload, S::Ready, S::Run}));
    // Frames only where the load works: read, parse, build, then the switch and the unload; a
    // frame for each step would be ten.
    EXPECT_LE(frames, 6);
    ASSERT_TRUE(RunUntil([this] { return InPlay(); }));
    EXPECT_NE(GameManager::Instance, old);
    EXPECT_EQ(engine->world().FindById(oldLevel), nullptr) << "the old level went with its scene";
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates[0]) << "the same counters, the same level";
    EXPECT_EQ(scenesLoaded.back(), "Gameplay");
    // One load from the boot and one from the reload.
    EXPECT_EQ(std::count(scenesLoaded.begin(), scenesLoaded.end(), "Gameplay"), 2);
}

TEST_F(SceneFlow, ASecondRequestDuringAReloadIsTheSameReload) {
    Start();
    ReachPlay();
    MainManager::SwitchScene("Gameplay");
    // The repeats arrive two and three frames into the reload, while it is still under way.
    Frames(2);
    MainManager::SwitchScene("Gameplay");
    Frames(1);
    MainManager::SwitchScene("Gameplay");
    ASSERT_TRUE(RunUntil([this] { return InPlay(); }));
    // The extra frames give a reload queued by the repeats time to show up; the count must stay at
    // two, the boot's load and one reload.
    Frames(30);
    EXPECT_EQ(std::count(scenesLoaded.begin(), scenesLoaded.end(), "Gameplay"), 2);
    EXPECT_TRUE(InPlay());
}

TEST_F(SceneFlow, SceneNamesAreExact) {
    Start();
    ReachPlay();
    MainManager::SwitchScene("GamePlay");  // not the play scene: a name the halo path knows
    Frames(60);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Gameplay") << "no scene \"GamePlay\" exists";
    EXPECT_EQ(MainManager::mainManager->currentSceneName, "Gameplay");
}

TEST_F(SceneFlow, AFailedLoadStaysInTheCurrentScene) {
    Start();
    ReachPlay();
    MainManager::SwitchScene("NoSuchScene");
    Frames(30);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Gameplay");
    EXPECT_EQ(MainManager::mainManager->sceneState, MainManager::SceneState::Run);
    // The next scene's name falls back to the current one, so no request is left pending while the
    // machine rests in Run.
    EXPECT_EQ(MainManager::mainManager->nextSceneName, "Gameplay") << "not retried every few frames";
}

// The shipped content, templates and all.
TEST_F(GameTest, TheRealGameStartsOnItsFirstOrdinaryLevel) {
    // This test uses the base fixture directly, without the switch to the test levels that the
    // other classes make in SetUp.
    Start();
    ReachPlay();
    EXPECT_EQ(Levels().loadedTemplate(), "Levels/" + Levels().LevelTemplates.at(0));
    UIController* ui = UIController::instance;
    ASSERT_TRUE(ui && !ui->hud.levels.empty());
    EXPECT_EQ(TextOf(ui->hud.levels[0]), "Level 1");
    EXPECT_EQ(Game().CURRENTGAMEPLAYSTATE(), GameManager::GamePlayState::Menu);
}

TEST(SceneFlowAlone, SwitchSceneWithoutAMainManagerDoesNothing) {
    // The pointer is static and outlives a single test, so this first makes sure that no earlier
    // test left a manager behind.
    ASSERT_EQ(MainManager::mainManager, nullptr);
    MainManager::SwitchScene("Gameplay");
    EXPECT_EQ(MainManager::mainManager, nullptr);
}

}  // namespace
