/*
 * Checks which part of a picture a fill leaves visible, first as bare geometry and then through
 * the interface. The Fill tests hand a rectangle to BuildFillTriangles and judge the triangles by
 * their total area and by the side they keep to, so they do not depend on how the shape is cut up.
 * The last test puts an Image on a canvas, rebuilds the mesh after changes to the fill and reads
 * the vertices, then casts rays at the circle.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/UiMesh.h"

using namespace eng;
using uitest::UiTest;

namespace {

// Adds up half the absolute cross product of each three points. Winding does not matter, but
// overlapping triangles count twice, so a fill that covers itself shows up as too large. An empty
// list gives 0.
float Area(const std::vector<Vec2>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 p = tris[i], q = tris[i + 1], r = tris[i + 2];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Spans x -150 to 150 and y -20 to 20, so 0.3 from the left ends at -150 + 90 = -60.
const Rect kBar{-150, -20, 300, 40};

TEST(Fill, HorizontalAndVerticalFillFromTheirOrigin) {
    // One list serves all the calls, and each must replace what it holds: if they appended, the
    // second area would come to 7200 and not 3600.
    std::vector<Vec2> t;
    BuildFillTriangles(kBar, FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, t);
    EXPECT_NEAR(Area(t), 0.3f * 300 * 40, 0.01f);
    for (Vec2 p : t) EXPECT_LE(p.x, -150 + 90 + 1e-3f);
    BuildFillTriangles(kBar, FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, t);
    EXPECT_NEAR(Area(t), 0.3f * 300 * 40, 0.01f);
    for (Vec2 p : t) EXPECT_GE(p.x, 150 - 90 - 1e-3f);
    BuildFillTriangles(kBar, FillMethod::Vertical, FillOrigin::Top, true, 0.25f, t);
    for (Vec2 p : t) EXPECT_GE(p.y, 20 - 10 - 1e-3f);
    // Amounts outside 0..1 are clamped; nothing filled draws nothing.
    BuildFillTriangles(kBar, FillMethod::Horizontal, FillOrigin::Left, true, 1.7f, t);
    EXPECT_NEAR(Area(t), 300 * 40, 0.01f);
    // The list still holds the full bar from the call before, so finding it empty shows that it
    // was cleared too.
    BuildFillTriangles(kBar, FillMethod::Horizontal, FillOrigin::Left, true, -1, t);
    EXPECT_TRUE(t.empty());
    BuildFillTriangles(kBar, FillMethod::None, FillOrigin::Left, true, 0.1f, t);
    EXPECT_NEAR(Area(t), 300 * 40, 0.01f) << "without a fill method the amount does not apply";
}

TEST(Fill, RadialSweepsFromItsOriginSide) {
    const Rect r{0, 0, 200, 100};  // not square: the sweep is measured as if it were
    struct Case {
        FillOrigin origin;
        bool clockwise;
        float amount, area;
        int qx, qy;  // the quadrant a quarter sweep covers (+1/-1 from the centre), 0: any
    };
    // The eighth from the top shows the stretched sweep: it ends at the corner (200, 100), a
    // triangle of 100 * 50 / 2 = 2500, an eighth of 20000. A true 45 degrees would stop at (150,
    // 100) with only 1250.
    const Case cases[] = {
        {FillOrigin::Top, true, 0.25f, 0.25f, +1, +1},    {FillOrigin::Top, false, 0.25f, 0.25f, -1, +1},
        {FillOrigin::Bottom, true, 0.25f, 0.25f, -1, -1}, {FillOrigin::Right, true, 0.25f, 0.25f, +1, -1},
        {FillOrigin::Left, false, 0.25f, 0.25f, -1, -1},  {FillOrigin::Top, true, 0.125f, 0.125f, +1, +1},
        {FillOrigin::Top, true, 0.5f, 0.5f, 0, 0},        {FillOrigin::Top, true, 0.75f, 0.75f, 0, 0},
        {FillOrigin::Bottom, false, 1.0f, 1.0f, 0, 0},    {FillOrigin::Top, true, 0.0f, 0.0f, 0, 0},
    };
    std::vector<Vec2> t;
    for (const Case& c : cases) {
        BuildFillTriangles(r, FillMethod::Radial360, c.origin, c.clockwise, c.amount, t);
        EXPECT_NEAR(Area(t), c.area * 200 * 100, 0.5f)
            << EnumName(c.origin) << (c.clockwise ? " cw " : " ccw ") << c.amount;
        if (c.qx != 0)
            for (Vec2 p : t) {
                // Multiplying by the sign turns one comparison into either side: with qx = -1 a
                // point at x = 40 gives 60 and passes, one at 160 gives -60 and fails. Points on
                // the centre line give 0 and belong to both.
                EXPECT_GE((p.x - 100) * c.qx, -1e-3f) << EnumName(c.origin) << " " << c.amount;
                EXPECT_GE((p.y - 50) * c.qy, -1e-3f) << EnumName(c.origin) << " " << c.amount;
            }
    }
    // Half of the way from the top, clockwise: everything right of the centre line.
    BuildFillTriangles(r, FillMethod::Radial360, FillOrigin::Top, true, 0.5f, t);
    for (Vec2 p : t) EXPECT_GE(p.x, 100 - 1e-3f);
}

TEST_F(UiTest, FilledImagesDrawTheirFilledPartOnly) {
    Boot();
    SceneObject* canvas = MakeCanvas();
    SceneObject* o = MakeRect(canvas, "Meter", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* img = o->AddComponent<Image>();
    img->sprite = Sprite::Builtin(Sprite::Kind::Circle);
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = FillOrigin::Top;
    img->fillAmount = 0.25f;
    UiSystem* ui = engine->GetSystem<UiSystem>();
    // The fill reaches the mesh only when it is built, so each change that is checked there needs
    // another BuildMesh.
    ui->BuildMesh();
    const UiMesh& m = ui->mesh();
    ASSERT_FALSE(m.vertices.empty());
    // On screen (scale 0.5, centre 270, 480) the quarter lies up and to the right.
    for (const UiVertex& v : m.vertices) {
        EXPECT_GE(v.x, 270 - 1e-3f);
        EXPECT_GE(v.y, 480 - 1e-3f);
        // The cut vertices keep the ellipse shade, so a part-filled circle is still drawn round.
        EXPECT_EQ(v.shade, static_cast<float>(UiShade::Ellipse));
    }
    img->fillAmount = 0;
    ui->BuildMesh();
    EXPECT_TRUE(ui->mesh().vertices.empty());
    // A circle is hit inside its round shape only.
    img->fillMethod = FillMethod::None;
    // fillAmount is still 0 here, but without a fill method it does not count, so the whole circle
    // can be hit.
    std::vector<Graphic*> hits;
    UiSystem::RaycastAll({270 + 90, 480}, hits);
    EXPECT_EQ(hits.size(), 1u);
    // The radius is 100 pixels (400 units at 0.5, halved). This point is about 134 from the
    // centre, though inside the 200 x 200 rect.
    UiSystem::RaycastAll({270 + 95, 480 + 95}, hits);
    EXPECT_TRUE(hits.empty()) << "the corner of the rect is outside the circle";
}

}  // namespace
