// The scene around a level and the feel of a cut, through the real play scene: every kind of
// level is framed by its own backdrop (sky, fog and ground colours with it), and a cut shakes the
// picture, never the knife's ray, then settles.
#include <algorithm>

#include "CuttingFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/cutting/EnvironmentManager.h"
#include "game/flow/LevelManager.h"

namespace cutting_test {

namespace {

struct BackdropCase {
    const char* name;
    const char* backdrop;
    // The stored values that serve the kind next; a mini-game by its template's name.
    std::vector<std::pair<const char*, int>> values;
    const char* miniGame = nullptr;
};

bool SameColour(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

}  // namespace

class BackdropOfKind : public CuttingTest, public ::testing::WithParamInterface<BackdropCase> {
protected:
    int MiniGameIndex(const std::string& name) {
        int i = game_test::MiniGameIndex(name);
        if (i < 0) ADD_FAILURE() << name << " is not in MiniGameLevels";
        return i < 0 ? 0 : i;
    }
};

TEST_P(BackdropOfKind, FramesTheLevelWithItsOwnSkyAndGround) {
    const BackdropCase& c = GetParam();
    for (auto& [key, value] : c.values) Preset(key, value);
    if (c.miniGame) {
        Preset("VTotalLevel", 1);
        Preset("VMiniGameCount", MiniGameIndex(c.miniGame));
    }
    Boot(0);
    ASSERT_TRUE(RunUntil([] {
        auto* env = twang::EnvironmentManager::instance;
        return env && env->backdrop && twang::LevelManager::instance && twang::LevelManager::instance->loadedLevel;
    }));
    Frames(3);
    auto* env = twang::EnvironmentManager::instance;
    EXPECT_EQ(env->backdrop->name, c.backdrop) << "level " << twang::LevelManager::instance->loadedTemplate();
    const auto* look = env->backdrop->GetComponent<twang::Backdrop>();
    ASSERT_NE(look, nullptr);
    eng::Camera* cam = eng::Camera::main;
    ASSERT_NE(cam, nullptr);
    // The first frame's sky must not undo the level's (the level spawns before it).
    EXPECT_TRUE(SameColour(cam->backgroundColor, look->skyColor));
    EXPECT_EQ(cam->fogEnd, look->fogEnd);
    ASSERT_TRUE(env->ground);
    EXPECT_TRUE(SameColour(env->ground->material()->color, look->groundColor));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BackdropOfKind,
    ::testing::Values(BackdropCase{"Ordinary", "Meadow", {}}, BackdropCase{"Salon", "Salon", {}, "HairCutting1"},
                      BackdropCase{"Workshop", "Workshop", {}, "PullPin1"},
                      BackdropCase{"Chest", "Fiesta", {{"EnableChest", 1}}},
                      BackdropCase{"Mystery", "FairgroundNight", {{"MysteryLevel", 1}}},
                      BackdropCase{"Rescue", "Seaside", {{"checkRescueLevel", 1}, {"currentRescueLevel", 1}}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(CuttingTest, ACutShakesThePictureButNotTheKnifesRayAndSettles) {
    UseLevel(TestLevel({{"Horizontal", 8}, {"Horizontal", 4}}));
    Play();
    eng::Camera* cam = eng::Camera::main;
    ASSERT_NE(cam, nullptr);
    const eng::Vec2 point{300, 700};
    const eng::Ray still = cam->ScreenPointToRay({point.x, point.y, 0});
    const float fov = cam->fieldOfView;

    // Drag down through the upper band only, watching the view while the finger moves.
    bool shaken = false, rayMoved = false;
    Down(Screen(Rig()));
    eng::Vec3 r = Rig();
    eng::Vec2 from = finger, to = finger + (Screen({r.x, 6.0f, 0}) - Screen({r.x, 10.5f, 0})) / 1.2f;
    RigTo(10.5f, 0.0f, 8);
    from = finger;
    for (int i = 1; i <= 24 && !Cut(0); ++i) Move(from + (to - from) * (static_cast<float>(i) / 24.0f));
    ASSERT_TRUE(Cut(0)) << "the stroke crossed the upper band";
    ASSERT_FALSE(Cut(1));
    for (int i = 0; i < 4; ++i) {
        engine->Frame();
        shaken = shaken || cam->shake.x != 0 || cam->shake.y != 0;
        eng::Ray now = cam->ScreenPointToRay({point.x, point.y, 0});
        rayMoved = rayMoved || (now.origin - still.origin).Length() > 1e-5f ||
                   (now.direction - still.direction).Length() > 1e-5f;
    }
    Up(finger);
    EXPECT_TRUE(shaken) << "a cut is felt in the picture";
    EXPECT_FALSE(rayMoved) << "the finger's ray keeps the camera's pose";
    EXPECT_LE(std::max(std::abs(cam->shake.x), std::abs(cam->shake.y)), 0.06f) << "and it stays light";

    Seconds(0.4);
    EXPECT_EQ(cam->shake.x, 0.0f);
    EXPECT_EQ(cam->shake.y, 0.0f);
    EXPECT_EQ(cam->zoomPunch, 0.0f);
    EXPECT_EQ(cam->fieldOfView, fov) << "the snap narrows the picture, not the camera's setting";
}

}  // namespace cutting_test

namespace cutting_test {

// A snapped piece stretches in flight and squashes where it lands, and is back at its own scale
// before the pool takes it back: a piece handed out again must not start out squashed.
TEST_F(CuttingTest, ASnappedPieceStretchesInFlightAndLandsBackAtItsOwnScale) {
    UseLevel(TestLevel({{"Horizontal", 8}, {"Horizontal", 4}}));
    Play();
    Down(Screen(Rig()));
    RigTo(10.5f, 0.0f, 8);
    eng::SceneObject* piece = nullptr;
    for (int i = 0; i < 40 && !piece; ++i) {
        eng::Vec3 r = Rig();
        RigTo(r.y - 0.15f, 0.0f, 1);
        piece = engine->world().Find("bandH");
    }
    Up(finger);
    ASSERT_NE(piece, nullptr) << "the stroke snapped the upper band";
    float longest = 0;
    for (int i = 0; i < 20; ++i) {
        engine->Frame();
        longest = std::max(longest, piece->transform.localScale().x);
    }
    EXPECT_GT(longest, 1.05f) << "stretched along its length in flight";
    Seconds(0.1);  // the landing's squash is over, the piece not yet handed back
    ASSERT_TRUE(piece->activeInHierarchy()) << "still lying where it landed";
    eng::Vec3 s = piece->transform.localScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
}

}  // namespace cutting_test
