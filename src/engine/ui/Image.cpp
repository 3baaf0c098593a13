/*
 * Turns an image element into triangles for the interface mesh, and answers whether a point hits
 * it and whether it hides what lies beneath. Drawing and hit testing both start from DrawRect, so
 * the bars left beside a picture that keeps its aspect neither show nor take hits. BuildMesh
 * appends the shadow, if there is one, then has BuildFillTriangles cut the rect to the filled part
 * and gives every corner a screen position and a shading coordinate.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace eng {

ENG_COMPONENT(Image);

// Replaces the contents of `tris` with three points per triangle, in the rect's own space. An
// empty rect or a zero amount leaves it empty, which BuildMesh takes as no body to draw.
void BuildFillTriangles(const Rect& r, FillMethod method, FillOrigin origin, bool clockwise, float amount,
                        std::vector<Vec2>& tris) {
    tris.clear();
    float f = Clamp01(amount);
    // Set before the zero test, so an image without a fill method is drawn whole whatever its
    // amount says.
    if (method == FillMethod::None) f = 1;
    if (f <= 0 || r.width <= 0 || r.height <= 0) return;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        tris.insert(tris.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
    };
    switch (method) {
        case FillMethod::None:
            quad(r.xMin(), r.yMin(), r.xMax(), r.yMax());
            return;
        case FillMethod::Horizontal:
            // The fill grows from the origin's side: 200 wide at 0.25 from the right covers the
            // last 50. Any origin other than Right counts as left here, and any other than Top as
            // bottom in the vertical case.
            if (origin == FillOrigin::Right)
                quad(r.xMax() - r.width * f, r.yMin(), r.xMax(), r.yMax());
            else
                quad(r.xMin(), r.yMin(), r.xMin() + r.width * f, r.yMax());
            return;
        case FillMethod::Vertical:
            if (origin == FillOrigin::Top)
                quad(r.xMin(), r.yMax() - r.height * f, r.xMax(), r.yMax());
            else
                quad(r.xMin(), r.yMin(), r.xMax(), r.yMin() + r.height * f);
            return;
        case FillMethod::Radial360:
            break;
    }
    // Radial: a fan from the centre along the boundary of the unit square [-1, 1]^2, then mapped
    // onto the rect.
    float a0 = origin == FillOrigin::Right  ? 0.0f
               : origin == FillOrigin::Top  ? kPi * 0.5f
               : origin == FillOrigin::Left ? kPi
                                            : kPi * 1.5f;
    float sweep = f * 2.0f * kPi;
    float dir = clockwise ? -1.0f : 1.0f;
    // Scales the direction until its larger component is 1 in size, which puts it on the square's
    // edge: 45 degrees gives (1, 1). The larger of the two is at least about 0.7, so the division
    // is never by zero.
    auto onSquare = [](float ang) {
        float c = std::cos(ang), s = std::sin(ang);
        float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
        return Vec2{c * t, s * t};
    };
    // Room for the start, at most four corners and the end.
    Vec2 pts[6];
    int n = 0;
    pts[n++] = onSquare(a0);
    // Corners at 45, 135, 225, 315 degrees, in the order the sweep meets them.
    float rel[4];
    for (int k = 0; k < 4; ++k) {
        float corner = kPi * 0.25f + k * kPi * 0.5f;
        // Angle from the start to the corner, measured in the sweep's direction. From the top
        // going clockwise, the corner at 45 degrees is 45 away, and the one at 135 is -45, which
        // becomes 315.
        float d = (corner - a0) * dir;
        d = std::fmod(d, 2.0f * kPi);
        // fmod keeps the sign of its input, so negative angles are brought into [0, 2 pi) here.
        if (d < 0) d += 2.0f * kPi;
        rel[k] = d;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int x, int y) { return rel[x] < rel[y]; });
    // Only corners strictly inside the sweep are added; one at either end would repeat a point and
    // make an empty triangle. From the top, clockwise at 0.25, the points are (0, 1), (1, 1) and
    // (1, 0): the top right quarter in two triangles.
    for (int k : order)
        if (rel[k] > 1e-6f && rel[k] < sweep - 1e-6f) pts[n++] = onSquare(a0 + dir * rel[k]);
    pts[n++] = onSquare(a0 + dir * sweep);
    Vec2 c = r.center();
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    auto map = [&](Vec2 p) { return Vec2{c.x + p.x * hx, c.y + p.y * hy}; };
    for (int i = 0; i + 1 < n; ++i) {
        // Keep every triangle counter-clockwise so the winding never depends on the direction.
        Vec2 p = map(pts[i]), q = map(pts[i + 1]);
        if (clockwise)
            tris.insert(tris.end(), {c, q, p});
        else
            tris.insert(tris.end(), {c, p, q});
    }
}

void Image::Describe(Describer& d) {
    DescribeGraphic(d);
    d.field("sprite", sprite);
    d.field("fillMethod", fillMethod);
    d.field("fillOrigin", fillOrigin);
    d.field("fillAmount", fillAmount);
    d.field("fillClockwise", fillClockwise);
    d.field("preserveAspect", preserveAspect);
    d.field("cornerRadius", cornerRadius);
    d.field("shadowColor", shadowColor);
    d.field("shadowOffset", shadowOffset);
    d.field("shadowSoftness", shadowSoftness);
}

// Takes the sprite's pixel size as the element's sizeDelta, with both anchors brought to anchorMin
// first. Without a sprite, or while its width is not positive, the transform is left alone.
void Image::SetNativeSize() {
    if (!sprite || sprite->width <= 0) return;
    RectTransform* rt = rectTransform();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

// The element's rect, or for a texture with preserveAspect the largest centred rect of the
// picture's shape inside it. For a square picture in 200x100, have = 2 exceeds want = 1, so the
// width becomes 100 and x moves by 50.
Rect Image::DrawRect() {
    Rect r = rectTransform()->rect();
    if (preserveAspect && sprite && sprite->kind == Sprite::Kind::Texture && r.width > 0 && r.height > 0) {
        float want = sprite->aspect(), have = r.width / r.height;
        if (have > want) {
            float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    return r;
}

// A circle is tested as the ellipse that fills the rect, by scaling the point so that the edge
// lies at distance 1. Rounded corners are not cut out: the whole rect takes the hit.
bool Image::HitTest(Vec2 p) {
    Rect r = DrawRect();
    if (!r.Contains(p)) return false;
    if (sprite && sprite->kind == Sprite::Kind::Circle) {
        Vec2 c = r.center();
        float dx = (p.x - c.x) / (r.width * 0.5f), dy = (p.y - c.y) / (r.height * 0.5f);
        return dx * dx + dy * dy <= 1.0f;
    }
    return true;
}

bool Image::PaintsRectOpaque() {
    // A flat colour: a picture may have holes, a shape has rounded or soft edges, a fill leaves
    // part of the rect out.
    if (sprite && sprite->kind != Sprite::Kind::White) return false;
    if (fillMethod != FillMethod::None && fillAmount < 1) return false;
    // The tint's alpha is part of drawColor, so a button faded by its transition stops counting as
    // opaque.
    return drawColor().a >= 1.0f;
}

void Image::BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    // The caller must set toScreen; it is read without a test. Only the flat part of the matrix is
    // used, with z taken as 0 and no perspective divide.
    const Mat4& m = *ctx.toScreen;
    auto toScreen = [&](Vec2 p) {
        return Vec2{m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]};
    };
    Sprite::Kind kind = sprite ? sprite->kind : Sprite::Kind::White;
    Vec2 c = r.center();
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // At most half the shorter side: 100x40 with a cornerRadius of 30 gets 20.
    float radius = std::clamp(cornerRadius, 0.0f, std::min(hx, hy));

    // Pictures get no shadow. It is appended before the body and takes its size from the whole
    // rect, whatever the fill.
    if (shadowColor.a > 0 && kind != Sprite::Kind::Texture) {
        float soft = std::max(1.0f, shadowSoftness);
        uint8_t rgba[4];
        Color sc = shadowColor;
        // The shadow fades along with the image's own colour and tint; the canvas groups' alpha
        // comes in through PackColor.
        sc.a *= drawColor().a;
        PackColor(sc, ctx.alpha, rgba);
        UiShade shade = kind == Sprite::Kind::Circle ? UiShade::Ellipse : UiShade::RoundedRect;
        float params[4] = {hx, hy, kind == Sprite::Kind::RoundedRect ? radius : 0.0f, soft};
        float e = soft;  // the blur reaches past the shape
        Vec2 o = shadowOffset;
        mesh.Use(nullptr, -1);
        // The offset moves only the screen position. The second pair stays measured from the
        // shape's centre, so the shape travels with its quad.
        uint32_t i0 =
            mesh.Add(toScreen({r.xMin() - e + o.x, r.yMin() - e + o.y}), {-hx - e, -hy - e}, rgba, shade, params);
        uint32_t i1 =
            mesh.Add(toScreen({r.xMin() - e + o.x, r.yMax() + e + o.y}), {-hx - e, hy + e}, rgba, shade, params);
        uint32_t i2 =
            mesh.Add(toScreen({r.xMax() + e + o.x, r.yMax() + e + o.y}), {hx + e, hy + e}, rgba, shade, params);
        uint32_t i3 =
            mesh.Add(toScreen({r.xMax() + e + o.x, r.yMin() - e + o.y}), {hx + e, -hy - e}, rgba, shade, params);
        mesh.Quad(i0, i1, i2, i3);
    }

    // Fills the tris_ buffer, which is cleared and reused on each build.
    BuildFillTriangles(r, fillMethod, fillOrigin, fillClockwise, fillAmount, tris_);
    if (tris_.empty()) return;
    uint8_t rgba[4];
    PackColor(drawColor(), ctx.alpha, rgba);
    UiShade shade = UiShade::Solid;
    // Half sizes and corner radius for the shapes; the fourth value, the shadow's softness above,
    // stays 0 for the body.
    float params[4] = {0, 0, 0, 0};
    const Sprite* tex = nullptr;
    switch (kind) {
        case Sprite::Kind::Texture:
            shade = UiShade::Sprite;
            tex = sprite.get();
            break;
        case Sprite::Kind::White:
            shade = UiShade::Solid;
            break;
        case Sprite::Kind::RoundedRect:
            shade = UiShade::RoundedRect;
            params[0] = hx;
            params[1] = hy;
            params[2] = radius;
            break;
        case Sprite::Kind::Circle:
            shade = UiShade::Ellipse;
            params[0] = hx;
            params[1] = hy;
            break;
    }
    mesh.Use(tex, -1);
    for (size_t i = 0; i + 2 < tris_.size(); i += 3) {
        uint32_t idx[3];
        for (int k = 0; k < 3; ++k) {
            Vec2 p = tris_[i + k];
            // Texture coordinates run over the whole rect with v = 0 at the top, so a partial fill
            // crops the picture and does not squeeze it: a point a quarter of the way across has u
            // = 0.25. Other kinds get the distance from the centre, in the same units as the half
            // sizes in `params`.
            Vec2 uv = shade == UiShade::Sprite ? Vec2{(p.x - r.xMin()) / r.width, (r.yMax() - p.y) / r.height}
                                               : Vec2{p.x - c.x, p.y - c.y};
            idx[k] = mesh.Add(toScreen(p), uv, rgba, shade, params);
        }
        mesh.Triangle(idx[0], idx[1], idx[2]);
    }
}

}  // namespace eng
