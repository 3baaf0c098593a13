// A picture of one object: framed by its bounds, its background transparent, its colours as
// drawn.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/ObjectPicture.h"
#include "support/RequireGl.h"

using namespace eng;

namespace {

class Picture : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        TWANG_REQUIRE_GL_CONTEXT(BootWithWindow(128, 128));
    }
    static const uint8_t* Pixel(const Screenshot& s, int x, int y) {
        return &s.rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4];
    }
};

TEST_F(Picture, AnObjectFillsThePictureOverATransparentBackground) {
    // Far from the origin and large: the picture camera finds it by its bounds.
    ASSERT_TRUE(Load("Thing", R"({"objects": [
        {"name": "Thing", "position": [40, -7, 12], "scale": 6, "components": [
            {"type": "MeshFilter", "primitive": "Box", "size": [1, 1, 1]},
            {"type": "MeshRenderer", "material": {"name": "Red", "color": "#FF0000", "unlit": true}}]}]})"));
    Frames(1);
    // A square window is wider than the portrait screen: the game's screen has bars beside it,
    // the picture does not.
    const int screenX = Screen::x, screenW = Screen::width, screenH = Screen::height;
    ASSERT_GT(screenX, 0);
    Screenshot shot;
    ASSERT_TRUE(RenderObjectPicture(*render, *world().Find("Thing"), {}, shot));
    ASSERT_EQ(shot.width, 128);
    ASSERT_EQ(shot.height, 128);
    EXPECT_EQ(Screen::x, screenX) << "the game's screen is its own again";
    EXPECT_EQ(Screen::width, screenW);
    EXPECT_EQ(Screen::height, screenH);
    const uint8_t* corner = Pixel(shot, 1, 1);
    EXPECT_EQ(corner[3], 0) << "the background is transparent";
    const uint8_t* centre = Pixel(shot, 64, 64);
    EXPECT_EQ(centre[3], 255);
    EXPECT_NEAR(centre[0], 255, 2);
    EXPECT_NEAR(centre[1], 0, 2);
    EXPECT_NEAR(centre[2], 0, 2);
    // It fills a good part of the frame, and stays inside it.
    int covered = 0, edge = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            bool on = Pixel(shot, x, y)[3] > 128;
            covered += on;
            edge += on && (x == 0 || y == 0 || x == 127 || y == 127);
        }
    EXPECT_GT(covered, 128 * 128 / 8);
    EXPECT_EQ(edge, 0);
    // The picture camera is gone again.
    EXPECT_EQ(world().Find("PictureCamera"), nullptr);
}

}  // namespace
