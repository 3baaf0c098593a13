// A stroke across a band cuts it at any finger speed and frame rate; one that does not cross it
// never does. On the first level with one horizontal band left and its turntable stopped, a light
// knife (the one that needs the stroke's direction right) is dragged straight down.
#include <cmath>

#include "CuttingFixture.h"
#include "engine/physics/Collider.h"
#include "game/cutting/KnifeMotion.h"
#include "game/shared/CutRotation.h"

namespace cutting_test {

namespace {

struct SpeedCase {
    const char* name;
    float pixelsPerFrame;  // the finger's speed on the screen
    int framesPerSecond;
};

// Where a stroke that stops short of the band ends: its blade's edge a little above the band.
constexpr float kShortOf = twang::kSweepHalfExtent + 0.15f;

// Levels/Level1 with its equator band only and the turntable stopped.
eng::Json OneBandLevel1() {
    eng::Json level = game_test::ReadJson(game_test::RealAssets() / "Levels/Level1.json");
    for (eng::Json& child : level["children"]) {
        if (child.value("name", "") != "Objects") continue;
        child["components"][0]["speed"] = 0;
        eng::Json kept = eng::Json::array();
        for (eng::Json& part : child["children"])
            if (part["name"] != "Band02" && part["name"] != "Band03") kept.push_back(part);
        child["children"] = kept;
    }
    return level;
}

}  // namespace

class StrokeSpeed : public CuttingTest, public ::testing::WithParamInterface<SpeedCase> {
protected:
    eng::SceneObject* band = nullptr;

    bool BandCut() const { return !band->activeSelf(); }

    // The finger goes straight down at the case's speed until the rig is at height `y` (every
    // step the full speed, so it may pass `y`, unless `stopAt` holds: then the last step is
    // shorter and the rig ends exactly there).
    void StraightDownTo(float y, bool stopAt) {
        eng::Vec3 r = Rig();
        float remaining = (Screen(r).y - Screen({r.x, y, r.z}).y) / twang::kDragFactor;
        ASSERT_GT(remaining, 0);
        float v = GetParam().pixelsPerFrame;
        while (remaining > 0) {
            float step = stopAt ? std::min(v, remaining) : v;
            Move(finger - eng::Vec2{0, step});
            remaining -= step;
        }
    }
};

TEST_P(StrokeSpeed, AStrokeAcrossTheBandCutsItAndOneBesideItDoesNot) {
    frameTime = 1.0f / static_cast<float>(GetParam().framesPerSecond);
    UseLevel(OneBandLevel1());
    Play(0);
    ASSERT_EQ(Knife().knifeType, twang::KnifeType::Light);
    ASSERT_EQ(Bands().bandCount, 1);
    band = Bands().bands.front();
    ASSERT_EQ(band->tag, "Horizontal");
    const float bandTop = band->GetComponent<eng::Collider>()->bounds().max.y;
    const float bandY = band->transform.position().y;
    ASSERT_GT(Rig().y, bandTop + 1.0f) << "the knife starts above the band";
    const float start = Rig().y;

    // Beside the object: sideways out past the ring, then straight down past the band's height.
    Down(Screen(Rig()));
    RigTo(start, 3.9f, 20);
    Up(finger);
    Down(finger);
    StraightDownTo(bandY - 1.5f, false);
    Up(finger);
    EXPECT_FALSE(BandCut()) << "a stroke beside the object";

    // Back over the object's middle, above the band.
    Down(finger);
    RigTo(start, 3.9f, 20);
    RigTo(start, 0.0f, 20);
    Up(finger);
    ASSERT_FALSE(BandCut());

    // Down over the object, stopping short of the band: the blade's edge stays clear of it.
    Down(finger);
    StraightDownTo(bandTop + kShortOf, true);
    Up(finger);
    EXPECT_FALSE(BandCut()) << "a stroke that stops above the band";

    // The same column on down across the band.
    Down(finger);
    StraightDownTo(bandY - 1.5f, false);
    EXPECT_EQ(Knife().currentAxis, twang::CutRotation::Vertical);
    Up(finger);
    EXPECT_TRUE(BandCut()) << "a stroke across the band";
    EXPECT_EQ(Bands().totalBands, 1);
}

INSTANTIATE_TEST_SUITE_P(FingerSpeeds, StrokeSpeed,
                         ::testing::Values(SpeedCase{"Px3At60", 3, 60}, SpeedCase{"Px6At60", 6, 60},
                                           SpeedCase{"Px7At60", 7, 60}, SpeedCase{"Px80At60", 80, 60},
                                           SpeedCase{"Px100At60", 100, 60}, SpeedCase{"Px300At60", 300, 60},
                                           SpeedCase{"Px3At120", 3, 120}, SpeedCase{"Px6At120", 6, 120},
                                           SpeedCase{"Px7At120", 7, 120}, SpeedCase{"Px80At120", 80, 120},
                                           SpeedCase{"Px100At120", 100, 120}, SpeedCase{"Px300At120", 300, 120}),
                         [](const ::testing::TestParamInfo<SpeedCase>& i) { return std::string(i.param.name); });

}  // namespace cutting_test
