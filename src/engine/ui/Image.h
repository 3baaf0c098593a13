#pragma once
// A picture or a plain shape in a rect: a PNG sprite, the built-in rounded rectangle or circle
// (analytic, crisp at any size), or a flat colour when there is no sprite. A fill method shows
// only part of it, for meters and timers: Horizontal and Vertical fill from the origin edge,
// Radial360 sweeps around the centre from the origin side, clockwise unless told otherwise.
#include <vector>

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

ENG_ENUM(FillMethod, None, Horizontal, Vertical, Radial360)
// Horizontal uses Left/Right, Vertical Bottom/Top; Radial360 starts at the named side.
ENG_ENUM(FillOrigin, Left, Right, Bottom, Top)

// The filled part of `r` as triangles (three points each), in the rect's space. The radial
// sweep is measured on the rect as if it were a square, so a quarter fill reaches a corner of
// any rect.
void BuildFillTriangles(const Rect& r, FillMethod method, FillOrigin origin, bool clockwise, float amount,
                        std::vector<Vec2>& triangles);

class Image final : public Graphic {
public:
    SpritePtr sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;  // textures: keep the picture's proportions inside the rect
    float cornerRadius = 24;      // the rounded rectangle's corners, canvas units
    // A soft shadow under shapes and flat rects; alpha 0 turns it off.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, -6};
    float shadowSoftness = 16;

    void Describe(Describer& d);
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();
    bool HitTest(Vec2 localPoint) override;
    bool PaintsRectOpaque() override;
    void BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) override;

private:
    Rect DrawRect();
    std::vector<Vec2> tris_;  // reused from frame to frame
};

}  // namespace eng
