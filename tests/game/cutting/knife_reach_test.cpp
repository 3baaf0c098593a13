// Where the knife may go and which touches move it: however far the finger runs, the knife stays
// inside the play area and on the screen, and comes back under the finger; a finger still held from
// the level before (the end screen moved on by itself) is no stroke in the next one; and a stroke
// that cuts from the menu starts the level, so no level is won behind the menu.
#include "CuttingFixture.h"
#include "game/cutting/KnifeMotion.h"
#include "game/ui/UIController.h"

namespace cutting_test {

namespace {

constexpr int kHeavy = 3;

bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

struct FarCase {
    const char* name;
    eng::Vec2 towards;  // the direction the finger runs, in screen pixels per step
};

}  // namespace

class KnifeReach : public CuttingTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(KnifeReach, NoDragLeavesThePlayAreaOrTheScreenAndTheKnifeComesBackUnderTheFinger) {
    // The one band sits behind the wall, out of the blade's reach: the level stays in play.
    TestBand hidden{"Horizontal", 8, 0};
    hidden.x = -1.0f;
    UseLevel(TestLevel({hidden}));
    Play(kHeavy);
    eng::Camera& cam = *eng::Camera::main;
    const eng::Vec3 start = Rig();
    const eng::Vec2 down = Screen(start);
    Down(down);
    // Far past the screen's edge and on: a finger dragged off the glass keeps reporting.
    for (int i = 1; i <= 80; ++i) {
        Move(down + GetParam().towards * static_cast<float>(i));
        eng::Vec3 s = cam.WorldToScreenPoint(Rig());
        ASSERT_GT(s.z, 0) << "step " << i << ": the knife went behind the camera";
        eng::Vec3 r = Rig();
        ASSERT_TRUE(r.x >= twang::kRigMinX - 1e-3f && r.x <= twang::kRigMaxX + 1e-3f)
            << "step " << i << ": depth " << r.x;
        ASSERT_TRUE(r.y >= twang::kRigMinY - 1e-3f && r.y <= twang::kRigMaxY + 1e-3f)
            << "step " << i << ": height " << r.y;
        ASSERT_TRUE(r.z >= twang::kRigMinZ - 1e-3f && r.z <= twang::kRigMaxZ + 1e-3f)
            << "step " << i << ": side " << r.z;
        // The blade's point, where the player sees the knife cut, stays on the glass.
        eng::Vec3 tip = cam.WorldToScreenPoint(Knife().CurrentKnifeModel()->transform.position());
        ASSERT_TRUE(tip.x >= -0.5f && tip.x <= cam.pixelWidth() + 0.5f && tip.y >= -0.5f &&
                    tip.y <= cam.pixelHeight() + 0.5f)
            << "step " << i << ": the knife is off the screen at " << tip.x << ", " << tip.y;
    }
    // Back where it went down: the knife is where it was, not an offset further on.
    for (int i = 79; i >= 0; --i) Move(down + GetParam().towards * static_cast<float>(i));
    eng::Vec2 back = Screen(Rig());
    EXPECT_NEAR(back.x, down.x, 2.0f);
    EXPECT_NEAR(back.y, down.y, 2.0f);
    EXPECT_NEAR(Rig().x, start.x, 0.01f);
    Up(finger);
}

INSTANTIATE_TEST_SUITE_P(Directions, KnifeReach,
                         ::testing::Values(FarCase{"Left", {-40, 0}}, FarCase{"Right", {40, 0}}, FarCase{"Up", {0, 60}},
                                           FarCase{"Down", {0, -60}}, FarCase{"UpRight", {35, 55}},
                                           FarCase{"DownLeft", {-35, -55}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule on its own, for a camera that does not look straight along the depth axis: the touch
// offset counts once and depth is held like height and side.
TEST(KnifeMotion, TheOffsetCountsOnceAndEveryAxisIsHeld) {
    eng::Vec3 offset{1.5f, -0.5f, 0.25f};
    eng::Vec3 p = twang::RigPositionFor({5, 6, 1}, offset);
    EXPECT_FLOAT_EQ(p.x, 6.5f);
    EXPECT_FLOAT_EQ(p.y, 5.5f);
    EXPECT_FLOAT_EQ(p.z, 1.25f);
    eng::Vec3 far = twang::RigPositionFor({40, -9, 30}, offset);
    EXPECT_FLOAT_EQ(far.x, twang::kRigMaxX);
    EXPECT_FLOAT_EQ(far.y, twang::kRigMinY);
    EXPECT_FLOAT_EQ(far.z, twang::kRigMaxZ);
    EXPECT_FLOAT_EQ(twang::RigPositionFor({-40, 90, -30}, offset).x, twang::kRigMinX);
}

// The finger cuts the level's last band and stays down while the game moves on to the next level.
// That finger went down in the other level: it sweeps nothing in this one, however it moves.
TEST_F(CuttingTest, AFingerHeldAcrossTheMoveOnCutsNothingInTheNextLevel) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}}));
    Play(kHeavy);
    ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
    Down(Screen(Rig()));
    RigTo(5.2f, 3.0f, 12);
    RigTo(9.5f, 3.0f, 12);
    RigTo(9.5f, 0.2f, 12);
    RigTo(6.5f, 0.0f, 12);
    ASSERT_EQ(twang::GameManager::Instance->currentGamePlayState, twang::GameManager::GamePlayState::Win);

    // The end screen moves on while the finger is still down.
    twang::GameManager* before = twang::GameManager::Instance;
    twang::UIController::instance->NextLevel();
    ASSERT_TRUE(RunUntil([&] {
        return twang::GameManager::Instance != before && InPlay() && twang::BandManger::instance &&
               twang::InputManager::instance;
    }));
    Frames(2);
    auto standing = [&] {
        int n = 0;
        for (eng::SceneObject* o : Bands().bands) n += o->activeSelf() ? 1 : 0;
        return n;
    };
    const int before_ = standing();
    const auto state = twang::GameManager::Instance->currentGamePlayState;
    ASSERT_GT(before_, 0);
    // Over the object in one move, straight down across it and back up, with the finger from the
    // level before.
    eng::Vec2 top = Screen({Rig().x, 11.0f, 0.0f}), bottom = Screen({Rig().x, 1.0f, 0.0f});
    for (int i = 0; i <= 30; ++i) Move(top + (bottom - top) * (static_cast<float>(i) / 30.0f));
    for (int i = 0; i <= 30; ++i) Move(bottom + (top - bottom) * (static_cast<float>(i) / 30.0f));
    Up(finger);
    EXPECT_EQ(standing(), before_) << "a finger from the level before cut a band";
    EXPECT_EQ(twang::GameManager::Instance->currentGamePlayState, state);
}

// A stroke from the menu that cuts a band is the start of play: the menu goes, the state is Game
// before the cut is counted, and a won level shows no menu behind its end.
TEST_F(CuttingTest, AStrokeThatCutsFromTheMenuStartsTheLevelAsPlayDoes) {
    UseLevel(TestLevel({{"Horizontal", 8, 0}, {"Horizontal", 4, 0}}));
    Play(kHeavy);
    twang::UIController& ui = *twang::UIController::instance;
    ASSERT_EQ(twang::GameManager::Instance->currentGamePlayState, twang::GameManager::GamePlayState::Menu);
    ASSERT_TRUE(Shown(ui.hud.MainMenuScreen));
    Stroke({{5.2f, 3.0f}, {9.5f, 3.0f}, {9.5f, 0.2f}, {6.5f, 0.0f}});
    ASSERT_TRUE(Cut(0));
    EXPECT_EQ(twang::GameManager::Instance->currentGamePlayState, twang::GameManager::GamePlayState::Game);
    EXPECT_FALSE(Shown(ui.hud.MainMenuScreen));
    EXPECT_TRUE(Shown(ui.hud.GamePlayScreen));
    Stroke({{5.2f, 3.0f}, {5.2f, 0.2f}, {3.0f, 0.0f}});
    ASSERT_TRUE(Cut(1));
    EXPECT_EQ(twang::GameManager::Instance->currentGamePlayState, twang::GameManager::GamePlayState::Win);
    EXPECT_FALSE(Shown(ui.hud.MainMenuScreen));
}

}  // namespace cutting_test
