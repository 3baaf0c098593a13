// Dragging the real knife over bands: which strokes cut which bands, and what a cut leaves.
#include "CuttingFixture.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/cutting/Band.h"
#include "game/cutting/KnifeMotion.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/KnifeSlot.h"

namespace cutting_test {

namespace {
// Knives of the real catalogue, one of each kind.
constexpr int kLight = 0, kHeavy = 3, kGun = 6;

enum class StrokeDir { Down, Sideways };

struct CutCase {
    const char* name;
    int knife;
    const char* tag;
    StrokeDir stroke;
    bool cuts;
};
}  // namespace

class CutTable : public CuttingTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // Every band sits at (y 8, z 0). A downward stroke comes in from above the band's end (so it
    // never crosses the band on the way) and crosses it at z 0; a sideways one comes in beside
    // it and crosses at y 8.
    void StrokeOver(StrokeDir dir) {
        if (dir == StrokeDir::Down)
            Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.2f}, {6.5f, 0.0f}});
        else
            Stroke({{5.2f, 3.0f}, {8.0f, 3.0f}, {8.05f, -3.0f}});
    }
};

TEST_P(CutTable, StrokeAgainstBand) {
    const CutCase& c = GetParam();
    UseLevel(TestLevel({{c.tag}}));
    Play(c.knife);
    ASSERT_EQ(Bands().bandCount, 1);
    // The sweep alone: a gun's shots (which do cut) are held back here.
    if (const twang::KnifeSlot* k = Knife().CurrentKnife(); k && k->hitParticle && c.knife == kGun)
        k->hitParticle->SetEnabled(false);
    StrokeOver(c.stroke);
    EXPECT_EQ(Cut(0), c.cuts);
    EXPECT_EQ(Bands().totalBands, c.cuts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Knives, CutTable,
    ::testing::Values(CutCase{"LightDownCutsHorizontal", kLight, "Horizontal", StrokeDir::Down, true},
                      CutCase{"LightSidewaysSparesHorizontal", kLight, "Horizontal", StrokeDir::Sideways, false},
                      CutCase{"LightSidewaysCutsVertical", kLight, "Vertical", StrokeDir::Sideways, true},
                      CutCase{"LightDownSparesVertical", kLight, "Vertical", StrokeDir::Down, false},
                      CutCase{"LightCutsDiagonalDown", kLight, "Diagonal", StrokeDir::Down, true},
                      CutCase{"LightCutsDiagonalSideways", kLight, "Diagonal", StrokeDir::Sideways, true},
                      CutCase{"LightPopsBalloon", kLight, "Balloon", StrokeDir::Sideways, true},
                      CutCase{"HeavySidewaysCutsHorizontal", kHeavy, "Horizontal", StrokeDir::Sideways, true},
                      CutCase{"HeavyDownCutsVertical", kHeavy, "Vertical", StrokeDir::Down, true},
                      CutCase{"GunSweepSparesHorizontal", kGun, "Horizontal", StrokeDir::Down, false},
                      CutCase{"GunSweepSparesDiagonal", kGun, "Diagonal", StrokeDir::Sideways, false},
                      CutCase{"GunSweepSparesBalloon", kGun, "Balloon", StrokeDir::Sideways, false}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

TEST_F(CuttingTest, GunShotsCutWhatTheFingerHoldsThemOn) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}, {"Vertical", 8, -2.5f}, {"Diagonal", 5, 2.5f}, {"Balloon", 8, 2.5f}}));
    Play(kGun);
    ASSERT_EQ(Knife().knifeType, twang::KnifeType::Gun);
    // Aim at each band in turn from beside it and hold still: no sweep crosses it, the shots do.
    Down(Screen(Rig()));
    const eng::Vec2 spots[] = {{8, 0}, {8, -2.5f}, {5, 2.5f}, {8, 2.5f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RigTo(spots[i].x + 0.7f, spots[i].y + 0.7f, 10);
        RigTo(spots[i].x, spots[i].y, 4);
        EXPECT_TRUE(RunUntil([&] { return Cut(i); }, 60));
    }
    Up(finger);
    EXPECT_EQ(Game().currentGamePlayState, twang::GameManager::GamePlayState::Win);
}

// A quick drag across thin bands with the trigger held: the shots fall along the whole path, not
// only every fourteenth of a second, so none of the bands slips between two of them.
TEST_F(CuttingTest, AGunDraggedQuicklyAcrossBandsCutsEveryOne) {
    UseLevel(TestLevel({{"Vertical", 8, 3}, {"Vertical", 8, 0.4f}, {"Vertical", 8, -2.2f}}));
    Play(kGun);
    // Below the bands' ends, then up beside them: no shot meets a band on the way.
    Down(Screen(Rig()));
    RigTo(5.0f, 4.5f, 10);
    RigTo(8.0f, 4.5f, 10);
    ASSERT_EQ(Bands().totalBands, 0);
    // Half a unit a frame, nine units in eighteen frames: a swipe, not a careful aim.
    RigTo(8.0f, -4.5f, 18);
    Frames(10);
    Up(finger);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Cut(i)) << "band " << i;
}

TEST_F(CuttingTest, LightKnifeDecidesTheAxisByTheDistanceMoved) {
    UseLevel(TestLevel({{"Horizontal"}}));
    Play(kLight);
    // Sideways over the band first: no cut. Then vertical wiggles that never get the threshold
    // away from where the direction was last decided keep the horizontal axis, and the band stays.
    Down(Screen(Rig()));
    RigTo(5.2f, 3.0f, 8);
    RigTo(8.0f, 3.0f, 8);
    RigTo(8.0f, 0.0f, 12);
    EXPECT_FALSE(Cut(0));
    EXPECT_EQ(Knife().currentAxis, twang::CutRotation::Horizontal);
    const float step = Knife().minDragDistance / 3;
    Move(finger + eng::Vec2{0, step});
    Move(finger + eng::Vec2{0, -step});
    EXPECT_FALSE(Cut(0));
    // Steps each below the threshold, straight down: together they pass it, lock the vertical
    // axis and cut.
    for (int i = 0; i < 5; ++i) Move(finger + eng::Vec2{0, -step});
    EXPECT_EQ(Knife().currentAxis, twang::CutRotation::Vertical);
    EXPECT_TRUE(Cut(0));
}

TEST_F(CuttingTest, AStrokeStraightDownTheTouchDownColumnCuts) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kLight);
    // Round the band's end to above its middle, then a fresh stroke straight down from there:
    // the finger never leaves the touch-down x.
    Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.0f}});
    EXPECT_FALSE(Cut(0));
    Down(finger);
    const float x0 = finger.x;
    for (int i = 0; i < 60 && !Cut(0); ++i) Move({x0, finger.y - 14});
    EXPECT_EQ(Knife().currentAxis, twang::CutRotation::Vertical);
    EXPECT_TRUE(Cut(0));
}

TEST_F(CuttingTest, ANewStrokeDecidesItsDirectionFromItsOwnTouchDown) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kLight);
    Stroke({{5.2f, 3.0f}, {4.0f, 3.0f}});  // ends on a vertical step
    ASSERT_EQ(Knife().currentAxis, twang::CutRotation::Vertical);
    // Touch down far to the right: the jump from the old end point decides nothing, and a step
    // inside the threshold leaves the direction open.
    Down(finger + eng::Vec2{300, 5});
    Move(finger + eng::Vec2{2, -2});
    EXPECT_EQ(Knife().currentAxis, twang::CutRotation::Vertical);
    EXPECT_FALSE(Knife().hasStarted);
    Move(finger + eng::Vec2{Knife().minDragDistance + 2, 0});
    EXPECT_EQ(Knife().currentAxis, twang::CutRotation::Horizontal);
    EXPECT_TRUE(Knife().hasStarted);
    Up(finger);
}

TEST_F(CuttingTest, AStrokeCutsNothingUntilItHasDecidedItsDirection) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kLight);
    // Rest the knife just above the band, lift, touch down there and creep down inside the
    // threshold: the band stays. Once the creep passes the threshold, the path it held back is
    // swept, and the band it crossed is cut.
    Stroke({{5.2f, 3.0f}, {9.0f, 3.0f}, {9.0f, 0.0f}, {8.1f + twang::kSweepHalfExtent + 0.02f, 0.0f}});
    ASSERT_FALSE(Cut(0));
    ASSERT_EQ(Knife().currentAxis, twang::CutRotation::Vertical) << "the last stroke's axis would cut";
    Down(finger);
    const float creep = Knife().minDragDistance * 0.45f;
    eng::Vec2 touch = finger;
    while (touch.y - finger.y + creep <= Knife().minDragDistance) Move(finger - eng::Vec2{0, creep});
    ASSERT_LT(Rig().y, 8.1f + twang::kSweepHalfExtent) << "the blade is over the band";
    EXPECT_FALSE(Knife().hasStarted);
    EXPECT_FALSE(Cut(0));
    Move(finger - eng::Vec2{0, creep});
    EXPECT_TRUE(Knife().hasStarted);
    EXPECT_TRUE(Cut(0));
    Up(finger);
}

TEST_F(CuttingTest, WhereTheFingerWentWhileTheKnifeWasOffIsNotSwept) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kHeavy);
    // Above the band's middle, the finger held down; the knife goes off (a screen over it, the
    // bonus knife's reset) while the finger crosses the band, and comes back on below it.
    Down(Screen(Rig()));
    RigTo(5.2f, 3.0f, 8);
    RigTo(9.5f, 3.0f, 8);
    RigTo(9.5f, 0.0f, 8);
    Knife().DisableCutter();
    for (int i = 0; i < 20; ++i) Move(finger - eng::Vec2{0, 20});
    Knife().EnableCutter();
    Move(finger - eng::Vec2{0, 2});
    ASSERT_LT(Rig().y, 7.5f);
    EXPECT_FALSE(Cut(0));
    Up(finger);
}

TEST_F(CuttingTest, HitCountLimitsWhatOneCastExamines) {
    // A thin pane lies just in front of the band and covers it: the blade rests on the pane and
    // reaches the band behind it, but meets the pane first.
    eng::Json pane = Box("Pane", {0.73f, 8, 0}, {0.02f, 2.0f, 2.0f}, "", {{"name", "Pane"}, {"color", "#AADDFF"}});
    for (int limit : {1, 2}) {
        SCOPED_TRACE(limit);
        UseLevel(TestLevel({{"Horizontal", 8, 0, "BandRed", 0.6f, 0.6f}}, "Normal", eng::Json::array({pane})));
        Play(kHeavy);
        Knife().hitCount = limit;
        Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.0f}, {6.5f, 0.0f}});
        EXPECT_EQ(Cut(0), limit == 2);
        TearDown();
    }
}

TEST_F(CuttingTest, BallLevelsLetOnlyStrongKnivesLookDeeper) {
    struct Case {
        int knife;  // of the real catalogue
        bool ballObject;
        int hitCount;
    };
    for (Case c : {Case{0, false, 3}, Case{0, true, 3}, Case{2, false, 4}, Case{2, true, 5}}) {
        SCOPED_TRACE(std::to_string(c.knife) + (c.ballObject ? " on a ball level" : ""));
        eng::Json level = TestLevel({{"Horizontal"}});
        level["components"][0]["ballObject"] = c.ballObject;
        UseLevel(level);
        Play(c.knife);
        EXPECT_EQ(Knife().hitCount, c.hitCount);
        TearDown();
    }
}

TEST_F(CuttingTest, AnEndedLevelTakesNoStrokes) {
    UseLevel(TestLevel({{"Horizontal", 9}, {"Horizontal", 8}}));
    Play(kHeavy);
    Game().CURRENTGAMEPLAYSTATE(twang::GameManager::GamePlayState::Lose);
    eng::Vec3 before = Rig();
    Stroke({{9.5f, 0.0f}, {6.0f, 0.0f}});
    EXPECT_EQ(Rig(), before);
    EXPECT_EQ(Bands().totalBands, 0);
}

TEST_F(CuttingTest, FiveBandLevelIsWonOnTheFifthCutWithTheWinReport) {
    std::vector<TestBand> five;
    for (int i = 0; i < 5; ++i) five.push_back({"Horizontal", 9.5f - i * 1.0f, 0});
    UseLevel(TestLevel(five));
    Play(kHeavy);
    ASSERT_EQ(Bands().bandCount, 5);
    int levelCount = Stored("VlevelCount");
    Down(Screen(Rig()));
    RigTo(5.2f, 3.0f, 8);
    RigTo(10.5f, 3.0f, 10);
    RigTo(10.5f, 0.0f, 10);
    for (int i = 0; i < 5; ++i) {
        // The first cut from the menu starts play, as the start control does.
        EXPECT_EQ(Game().currentGamePlayState,
                  i == 0 ? twang::GameManager::GamePlayState::Menu : twang::GameManager::GamePlayState::Game)
            << "before cut " << i + 1;
        RigTo(9.5f - i * 1.0f - 0.5f, 0.0f, 6);
        EXPECT_EQ(Bands().totalBands, i + 1);
    }
    EXPECT_EQ(Game().currentGamePlayState, twang::GameManager::GamePlayState::Win);
    const twang::AnalyticsReport* won = nullptr;
    for (const auto& r : Reports())
        if (r.kind == twang::AnalyticsReport::Kind::MissionCompleted) won = &r;
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->level, levelCount + 1);
    for (eng::SceneObject* b : Bands().bands) EXPECT_FALSE(b->activeSelf()) << b->name;
}

TEST_F(CuttingTest, PiecesLandAfterTheirFlightAndGoBackToThePool) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}, {"Vertical", 8, -2.5f}}));
    Play(kHeavy);
    auto flying = [&] { return engine->world().FindObjectsOfType<twang::Band>(); };
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "horizontal" : "vertical");
        float expected = which == 0 ? 0.1f : 0.4f;
        Down(Screen(Rig()));
        if (which == 0) {
            RigTo(9.5f, 3.0f, 8);
            RigTo(9.5f, 0.2f, 8);
            RigTo(8.5f, 0.0f, 4);
            RigTo(8.0f, 0.0f, 1);  // the cut
        } else {
            RigTo(8.0f, -0.5f, 8);
            RigTo(8.02f, -2.5f, 1);  // the cut
        }
        ASSERT_TRUE(Cut(which));
        Up(finger);
        auto pieces = flying();
        ASSERT_EQ(pieces.size(), 1u);
        twang::Band* piece = pieces[0];
        EXPECT_EQ(piece->currentAxis, which == 0 ? twang::CutRotation::Horizontal : twang::CutRotation::Vertical);
        double cutAt = eng::Time::time;
        ASSERT_TRUE(
            RunUntil([&] { return std::fabs(piece->transform->position().y - piece->groundLevel) < 1e-4f; }, 200));
        EXPECT_NEAR(eng::Time::time - cutAt, expected, 2.5 / 90.0);
        double landedAt = eng::Time::time;
        ASSERT_TRUE(RunUntil([&] { return !piece->gameObject->activeSelf(); }, 200));
        EXPECT_NEAR(eng::Time::time - landedAt, 0.5, 2.5 / 90.0);
    }
}

TEST_F(CuttingTest, APieceCarriesTheCutBandsColour) {
    UseLevel(TestLevel({{"Horizontal", 8, 0, "BandBlue"}}));
    Play(kHeavy);
    Stroke({{5.2f, 3.0f}, {8.0f, 3.0f}, {8.05f, -3.0f}});
    ASSERT_TRUE(Cut(0));
    auto pieces = engine->world().FindObjectsOfType<twang::Band>();
    ASSERT_EQ(pieces.size(), 1u);
    // The band handed over its own copy; the piece's flight read it once more.
    EXPECT_EQ(pieces[0]->bandRenderer()->material()->name, "BandBlue (Instance) (Instance)");
}

}  // namespace cutting_test

namespace cutting_test {

// The frame the benches count as the first interactive one really is: a drag from that frame
// cuts, before the level's label and start report (which wait a moment) are written.
TEST_F(CuttingTest, ADragFromTheFirstInteractiveFrameCutsBeforeTheLabelComes) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Boot(kLight);
    ASSERT_TRUE(RunUntil([this] { return View().LevelInteractive(); }));
    ASSERT_FALSE(View().LevelInPlay()) << "the label wait is still running";
    ASSERT_TRUE(Levels().loading());
    bool cutBeforeLabel = false;
    Down(Screen(Rig()));
    for (eng::Vec2 p : {eng::Vec2{9.5f, 3.0f}, eng::Vec2{9.5f, 0.2f}, eng::Vec2{6.5f, 0.0f}}) {
        RigTo(p.x, p.y, 2);
        if (Cut(0) && !cutBeforeLabel) cutBeforeLabel = !View().LevelInPlay();
    }
    Up(finger);
    EXPECT_TRUE(Cut(0));
    EXPECT_TRUE(cutBeforeLabel);
    ASSERT_TRUE(RunUntil([this] { return View().LevelInPlay(); }));
    EXPECT_EQ(Bands().totalBands, 1) << "the cut is kept once the level is labelled";
}

}  // namespace cutting_test
