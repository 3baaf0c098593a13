// The bonus knife, the colour missions and the camera fit, each through the real play scene.
#include <map>

#include "CuttingFixture.h"
#include "engine/app/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutting/CameraScreenResolution.h"
#include "game/cutting/EffectsController.h"
#include "game/cutting/EnvironmentManager.h"
#include "game/cutting/MaterialManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIController.h"

namespace cutting_test {

namespace {
constexpr int kHeavy = 3;

// What the scene's missions have counted so far, by kind (the daily and the normal set agree).
std::map<twang::MissionType, int> Counted() {
    // Kinds are walked by number from 0 up to and including FloatingKnife, so a kind numbered
    // after it would go unseen. With no manager the map comes back empty.
    std::map<twang::MissionType, int> out;
    twang::MissionManager* m = twang::MissionManager::instance;
    if (!m) return out;
    for (int k = 0; k <= static_cast<int>(twang::MissionType::FloatingKnife); ++k) {
        auto t = static_cast<twang::MissionType>(k);
        EXPECT_EQ(m->DailyCount(t), m->NormalCount(t)) << eng::EnumName(t);
        // Kinds at zero are left out, which lets the colour test build its expected map by adding
        // entries just for the kinds that should rise.
        if (m->DailyCount(t) != 0) out[t] = m->DailyCount(t);
    }
    return out;
}

// A column of small horizontal bands at the wall's edge, out of the way of the strokes.
std::vector<TestBand> WithFiller(std::vector<TestBand> bands, int total) {
    // Starts at the number of bands already given, so the result holds `total` in all: 2 bands and
    // a total of 30 add i = 2 to 29, at heights 1.96 to 6.82. A list already that long comes back
    // unchanged.
    for (int i = static_cast<int>(bands.size()); i < total; ++i)
        bands.push_back({"Horizontal", 1.6f + 0.18f * static_cast<float>(i), 3.8f, "BandWhite", 0.6f, 0.4f});
    return bands;
}
}  // namespace

class BonusTest : public CuttingTest {
protected:
    // Crosses the bands at z 0 from y 10 down to `toY`.
    void CutDownTo(float toY) {
        // The knife climbs at z 2 and moves over to z 0 at y 10.5, above the bands it is to cut,
        // so the last leg meets them from the top down. Callers pick toY between two bands: 8.5
        // ends below the one at 9 and above the one at 8.
        Down(Screen(Rig()));
        RigTo(5.2f, 2.0f, 8);
        RigTo(10.5f, 2.0f, 10);
        RigTo(10.5f, 0.0f, 8);
        RigTo(toY, 0.0f, 24);
        Up(finger);
    }
    // Sets the level's bonus flag, then has the knife take on its bonus form. That switches input
    // off for a while, so callers let 1.5 seconds pass before the next stroke.
    void GrantBonusKnife() {
        twang::LevelManager::instance->bonusKnife = 1;
        Knife().BonusKnifeProperties();
    }
};

TEST_F(BonusTest, GoldResetBringsEveryBandBackGoldAndTheCountStartsAgain) {
    UseLevel(TestLevel({{"Horizontal", 9}, {"Horizontal", 8}, {"Horizontal", 7}}));
    Play(kHeavy);
    // One band goes before the grant, so the reset has an inactive band and a count of 1 to undo.
    CutDownTo(8.5f);
    ASSERT_TRUE(Cut(0));
    ASSERT_EQ(Bands().totalBands, 1);

    GrantBonusKnife();
    EXPECT_TRUE(Knife().inputDisable);
    Seconds(1.5);
    EXPECT_FALSE(Knife().inputDisable);
    // The bonus model is the rig's last child, after the catalogue's knives, so its position is
    // childCount - 1.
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
    // Had the cut made before the grant still counted, 1 + 2 would reach the level's three bands
    // here and the state would already be Win.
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
    // The pay changes between 50 and 51 bands: 50 still pays 8 a cut and 51 pays 2. Two bands are
    // cut in each case, giving 16, 16 and 4 coins, and the filler keeps the level from being won.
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
        // Ends this case's scene by hand so that the next round can call UseLevel and Play afresh.
        // GoogleTest calls TearDown once more after the body, so it has to bear a second call.
        TearDown();
    }
}

// A gold band pays the catalogue's gold coins into the coins collected; under the bonus knife,
// whose gold look covers every band, only the knife's own pay counts (above).
TEST_F(BonusTest, AGoldBandPaysItsCoinsWithTheOrdinaryKnife) {
    // The third band, at y 3, lies below where both strokes stop, so the two cuts do not finish
    // the level.
    UseLevel(TestLevel({{"Horizontal", 9, 0, "BandGold"}, {"Horizontal", 8, 0, "BandWhite"}, {"Horizontal", 3}}));
    Play(kHeavy);
    ASSERT_TRUE(twang::MaterialManager::instance);
    int gold = twang::MaterialManager::instance->goldCoins;
    // A price of 0 would let both coin checks hold without a coin being paid.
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
    // A Normal level counts a cut as Rubberband and adds the colour's own kind if it has one;
    // purple has none. On BalloonPop the red band counts as Balloon alone. A kind named twice must
    // rise by two.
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
        // With the first blue material listed twice, the cut band matches two entries and BlueBand
        // is counted for each.
        if (c.listedTwice) mm->Blue.push_back(mm->Blue.front());
        CutDownTo(7.5f);
        ASSERT_TRUE(Cut(0));
        Frames(2);  // the piece counts on its first frame
        std::map<twang::MissionType, int> expected = before;
        // A kind not yet in the map starts from 0, so the doubled row ends with Rubberband up by 1
        // and BlueBand up by 2.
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
    // The shape is width over height. The first three rows come to about 0.46, 0.56 and 0.75; the
    // rest test the limits, where 0.5 still takes iPhoneX, 0.6 still takes iPhhone6 and 0.605
    // already takes iPad.
    for (Case c : {Case{1080, 2340, 42}, Case{1080, 1920, 36}, Case{1536, 2048, 32}, Case{1000, 2000, 42},
                   Case{1200, 2000, 36}, Case{1210, 2000, 32}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(fit.FieldOfViewFor(static_cast<float>(c.w) / static_cast<float>(c.h)), c.fov);
    }
}

TEST_F(BonusTest, TheGameCameraTakesTheFieldOfViewForTheScreenSoonAfterTheLevelStarts) {
    // The screen size is global and outlives this scene, so the old values are kept for the last
    // two lines to put back.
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

// The floating knife hangs clear of the menu's title and controls, on every phone from 9:16 to
// 9:21 and in a language with a long title, and its cue says it can be tapped.
struct FloatCase {
    int w, h;
    const char* language;
};

class FloatingKnifePlace : public CuttingTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatingKnifePlace, StandsClearOfTheTitleAndTheControls) {
    const FloatCase& c = GetParam();
    const int savedW = eng::Screen::width, savedH = eng::Screen::height;
    eng::Screen::width = c.w;
    eng::Screen::height = c.h;
    Preset("isfloatingknife", 1);
    Play(0, c.language);
    Seconds(0.5);  // the knife takes its height for the camera, the label its text
    eng::SceneObject* floating = twang::GameManager::Instance->bonusKnife;
    ASSERT_TRUE(floating && floating->activeInHierarchy());
    eng::Camera& cam = *eng::Camera::main;
    // The knife's picture on the screen: every corner of every part's bounds.
    eng::Rect knife;
    // True while `knife` holds no corner yet. The first corner replaces the default rectangle
    // instead of being joined to it, and a value still true after the loops means no renderer was
    // found.
    bool first = true;
    for (eng::MeshRenderer* r : floating->GetComponentsInChildren<eng::MeshRenderer>()) {
        eng::BoundingBox b = r->worldBounds();
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick max or min on x, y and z, so 0 to 7 gives all eight
            // corners; i = 5 is max x, min y, max z.
            eng::Vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                             i & 4 ? b.max().z : b.min().z};
            eng::Vec3 s = cam.WorldToScreenPoint(corner);
            eng::Rect p{s.x, s.y, 0, 0};
            knife = first ? p
                          : eng::Rect::MinMax({std::min(knife.xMin(), s.x), std::min(knife.yMin(), s.y)},
                                              {std::max(knife.xMax(), s.x), std::max(knife.yMax(), s.y)});
            first = false;
        }
    }
    ASSERT_FALSE(first);
    EXPECT_TRUE(knife.xMin() >= 0 && knife.xMax() <= c.w && knife.yMin() >= 0 && knife.yMax() <= c.h)
        << "the knife runs off the screen";
    twang::UIController& ui = *twang::UIController::instance;
    auto box = [](eng::SceneObject* o) { return eng::RectTransform::Of(o)->ScreenRect(); };
    // The title's letters, not its box: the text as laid out, centred in its box.
    eng::Text* title = nullptr;
    for (eng::Text* t : ui.hud.levels)
        if (t->gameObject->activeInHierarchy()) title = t;
    ASSERT_NE(title, nullptr);
    eng::Rect titleBox = box(title->gameObject);
    // Pixels per layout unit, to bring the text's laid-out size to the screen: a box 500 units
    // wide that covers 1000 pixels gives 2, and 300 units of text then take 600 pixels.
    float scale = titleBox.width / eng::RectTransform::Of(title->gameObject)->rect().width;
    const eng::TextLayout& laid = title->layout();
    eng::Vec2 mid = titleBox.center();
    eng::Rect letters{mid.x - laid.width * scale / 2, mid.y - laid.height * scale / 2, laid.width * scale,
                      laid.height * scale};
    EXPECT_FALSE(knife.Overlaps(letters)) << "the knife covers the level's title \"" << title->text << "\"";
    eng::SceneObject* menu = ui.hud.MainMenuScreen;
    for (const char* control : {"Shop", "Coins", "Settings", "Missions"}) {
        eng::Transform* t = menu->transform.Find(control);
        ASSERT_NE(t, nullptr) << control;
        EXPECT_FALSE(knife.Overlaps(box(t->gameObject()))) << "the knife covers " << control;
    }
    // Its cue, in the player's words.
    eng::Text* cue = nullptr;
    for (eng::Text* t : floating->GetComponentsInChildren<eng::Text>()) cue = t;
    ASSERT_NE(cue, nullptr);
    cue->Localize();
    // The phrase key is the English wording whatever the language shown, so the same text is
    // expected for the Russian and German cases.
    EXPECT_EQ(cue->phraseKey(), "TAP TO TRY!");
    eng::Screen::width = savedW;
    eng::Screen::height = savedH;
}

// At 1080 wide, 1920 is 9:16 and 2520 is 9:21. Test names join height and language, as in
// 1920Russian, and must be unique within the suite, so a row that repeats such a pair would need a
// different naming rule.
INSTANTIATE_TEST_SUITE_P(Phones, FloatingKnifePlace,
                         ::testing::Values(FloatCase{1080, 1920, "English"}, FloatCase{1080, 2520, "English"},
                                           FloatCase{1080, 1920, "Russian"}, FloatCase{1080, 2340, "German"}),
                         [](const auto& i) { return std::to_string(i.param.h) + i.param.language; });

}  // namespace cutting_test
