#pragma once
// Base of every visible interface element (images, text). A graphic draws inside its object's
// RectTransform and, when raycastTarget is set, takes pointer hits there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace eng {

class Describer;
class RectTransform;
class Canvas;
class UiMesh;

// What the interface system hands a graphic when it is drawn.
struct UiDrawContext {
    const Mat4* toScreen = nullptr;  // the element's space to screen pixels
    float alpha = 1;                 // product of the canvas groups above
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void Awake() override;

    RectTransform* rectTransform();
    Canvas* canvas();
    // The colour a button's transition multiplies in (white when none).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

    // True when this graphic, as it stands, paints every pixel of its rect fully opaque (before
    // the canvas groups above it): what lies under it need not be drawn.
    virtual bool PaintsRectOpaque() { return false; }
    // True when a screen point (already known to be over the rect) hits this graphic.
    virtual bool HitTest(Vec2 localPoint) {
        (void)localPoint;
        return true;
    }
    // Appends this graphic's triangles.
    virtual void BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) = 0;

protected:
    void DescribeGraphic(Describer& d);

private:
    RectTransform* rect_ = nullptr;
    Color tint_{1, 1, 1, 1};
};

// Fades, disables and lets clicks through a whole subtree (a screen fading in, say).
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Describe(Describer& d);
    // False when a group on this object or above it turns interaction off.
    static bool AllowsInteraction(const SceneObject* obj);
};

// Clips the drawing and the pointer hits of everything below it to its rect (a scroll view's
// window). The clip follows the rect's screen bounds.
class RectMask final : public Component {
public:
    void Describe(Describer& d);
};

}  // namespace eng
