// The bonus knife, the colour missions and the camera fit, each through the real play scene.
#include <map>

#include "CuttingFixture.h"
#include "engine/app/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/cutting/CameraScreenResolution.h"
#include "game/cutting/EffectsController.h"
#include "game/cutting/EnvironmentManager.h"
#include "game/cutting/MaterialManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/missions/MissionManager.h"

namespace cutting_test {

namespace {
constexpr int kHeavy = 3;

// What the scene's missions have counted so far, by kind (the daily and the normal set agree).
std::map<twang::MissionType, int> Counted() {
    std::map<twang::MissionType, int> out;
    twang::MissionManager* m = twang::MissionManager::instance;
    if (!m) return out;
    for (int k = 0; k <= static_cast<int>(twang::MissionType::FloatingKnife); ++k) {
        auto t = static_cast<twang::MissionType>(k);
        EXPECT_EQ(m->DailyCount(t), m->NormalCount(t)) << eng::EnumName(t);
        if (m->DailyCount(t) != 0) out[t] = m->DailyCount(t);
    }
    return out;
}

// A column of small horizontal bands at the wall's edge, out of the way of the strokes.
std::vector<TestBand> WithFiller(std::vector<TestBand> bands, int total) {
    for (int i = static_cast<int>(bands.size()); i < total; ++i)
        bands.push_back({"Horizontal", 1.6f + 0.18f * static_cast<float>(i), 3.8f, "BandWhite", 0.6f, 0.4f});
    return bands;
}
}  // namespace

class BonusTest : public CuttingTest {
protected:
    // Crosses the bands at z 0 from y 10 down to `toY`.
    void CutDownTo(float toY) {
        Down(Screen(Rig()));
        RigTo(5.2f, 2.0f, 8);
        RigTo(10.5f, 2.0f, 10);
        RigTo(10.5f, 0.0f, 8);
        RigTo(toY, 0.0f, 24);
        Up(finger);
    }
    void GrantBonusKnife() {
        twang::LevelManager::instance->bonusKnife = 1;
        Knife().BonusKnifeProperties();
    }
};

TEST_F(BonusTest, GoldResetBringsEveryBandBackGoldAndTheCountStartsAgain) {
    UseLevel(TestLevel({{"Horizontal", 9}, {"Horizontal", 8}, {"Horizontal", 7}}));
    Play(kHeavy);
    CutDownTo(8.5f);
    ASSERT_TRUE(Cut(0));
    ASSERT_EQ(Bands().totalBands, 1);

    GrantBonusKnife();
    EXPECT_TRUE(Knife().inputDisable);
    Seconds(1.5);
    EXPECT_FALSE(Knife().inputDisable);
    EXPECT_EQ(Knife().knifeID, Knife().scissor->transform.childCount() - 1);
    EXPECT_EQ(Bands().totalBands, 0);
    for (eng::SceneObject* b : Bands().bands) {
        EXPECT_TRUE(b->activeSelf()) << b->name;
        EXPECT_EQ(b->GetComponent<eng::MeshRenderer>()->sharedMaterial->name, "BandGold") << b->name;
    }
    auto* env = twang::EnvironmentManager::instance;
    ASSERT_TRUE(env && env->ground);
    EXPECT_EQ(env->ground->sharedMaterial->name, "GroundGold");

    // Two of three again is not a win; the third is.
    CutDownTo(7.5f);
    EXPECT_EQ(Bands().totalBands, 2);
    EXPECT_EQ(Game().currentGamePlayState, twang::GameManager::GamePlayState::Game) << "the first cut started play";
    CutDownTo(6.0f);
    EXPECT_EQ(Game().currentGamePlayState, twang::GameManager::GamePlayState::Win);
}

TEST_F(BonusTest, BonusKnifeCutsPayByTheLevelsBandCount) {
    struct Case {
        int bands;
        int perCut;
    };
    for (Case c : {Case{30, 8}, Case{50, 8}, Case{51, 2}}) {
        SCOPED_TRACE(c.bands);
        UseLevel(TestLevel(WithFiller({{"Horizontal", 9}, {"Horizontal", 8}}, c.bands)));
        Play(kHeavy);
        ASSERT_EQ(Bands().bandCount, c.bands);
        GrantBonusKnife();
        Seconds(1.5);
        auto* fx = twang::EffectsController::instance;
        EXPECT_EQ(fx->coinCount, 0);
        CutDownTo(8.5f);
        EXPECT_EQ(fx->coinCount, c.perCut);
        CutDownTo(7.5f);
        EXPECT_EQ(fx->coinCount, 2 * c.perCut);
        TearDown();
    }
}

// A gold band pays the catalogue's gold coins into the coins collected; under the bonus knife,
// whose gold look covers every band, only the knife's own pay counts (above).
TEST_F(BonusTest, AGoldBandPaysItsCoinsWithTheOrdinaryKnife) {
    UseLevel(TestLevel({{"Horizontal", 9, 0, "BandGold"}, {"Horizontal", 8, 0, "BandWhite"}, {"Horizontal", 3}}));
    Play(kHeavy);
    ASSERT_TRUE(twang::MaterialManager::instance);
    int gold = twang::MaterialManager::instance->goldCoins;
    ASSERT_GT(gold, 0);
    auto* fx = twang::EffectsController::instance;
    CutDownTo(8.5f);
    EXPECT_EQ(fx->coinCount, gold);
    CutDownTo(7.5f);
    EXPECT_EQ(fx->coinCount, gold) << "a white band pays nothing";
}

TEST_F(BonusTest, ACutCountsItsColourMissions) {
    struct Case {
        const char* material;
        const char* gameType;
        bool listedTwice;
        std::vector<twang::MissionType> counted;
    };
    using M = twang::MissionType;
    const Case cases[] = {
        {"BandRed", "Normal", false, {M::Rubberband, M::RedBand}},
        {"BandGold", "Normal", false, {M::Rubberband, M::Gold}},
        {"BandPurple", "Normal", false, {M::Rubberband}},
        {"BandBlue", "Normal", true, {M::Rubberband, M::BlueBand, M::BlueBand}},
        {"BandRed", "BalloonPop", false, {M::Balloon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " on " + c.gameType);
        UseLevel(TestLevel({{"Horizontal", 8, 0, c.material}, {"Horizontal", 4, 0}}, c.gameType));
        Play(kHeavy);
        ASSERT_NE(twang::MissionManager::instance, nullptr) << "the play scene has its missions";
        auto before = Counted();
        auto* mm = twang::MaterialManager::instance;
        ASSERT_NE(mm, nullptr);
        if (c.listedTwice) mm->Blue.push_back(mm->Blue.front());
        CutDownTo(7.5f);
        ASSERT_TRUE(Cut(0));
        Frames(2);  // the piece counts on its first frame
        std::map<twang::MissionType, int> expected = before;
        for (twang::MissionType t : c.counted) expected[t] += 1;
        EXPECT_EQ(Counted(), expected);
        TearDown();
    }
}

TEST(CameraFit, FieldOfViewFollowsTheScreenShape) {
    twang::CameraScreenResolution fit;
    fit.iPhoneX = 42;
    fit.iPhhone6 = 36;
    fit.iPad = 32;
    struct Case {
        int w, h;
        float fov;
    };
    for (Case c : {Case{1080, 2340, 42}, Case{1080, 1920, 36}, Case{1536, 2048, 32}, Case{1000, 2000, 42},
                   Case{1200, 2000, 36}, Case{1210, 2000, 32}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(fit.FieldOfViewFor(static_cast<float>(c.w) / static_cast<float>(c.h)), c.fov);
    }
}

TEST_F(BonusTest, TheGameCameraTakesTheFieldOfViewForTheScreenSoonAfterTheLevelStarts) {
    int w = eng::Screen::width, h = eng::Screen::height;
    eng::Screen::width = 1080;
    eng::Screen::height = 2340;
    Play();
    Seconds(0.3);
    auto* fit = twang::CameraScreenResolution::instance;
    ASSERT_TRUE(fit && fit->vCam);
    EXPECT_EQ(fit->vCam->fieldOfView, fit->iPhoneX);
    EXPECT_NEAR(eng::Camera::main->fieldOfView, fit->iPhoneX, 0.01f);
    eng::Screen::width = w;
    eng::Screen::height = h;
}

}  // namespace cutting_test
