#pragma once
// Where an interface element sits: a rectangle placed against its parent's rectangle.
//
// Anchors (anchorMin, anchorMax, 0..1 of the parent's rect) pick a point or an area of the
// parent; sizeDelta adds to the anchored area's size (for point anchors it is the size);
// anchoredPosition moves the pivot away from the anchors' reference point. Units are canvas
// units (the 1080 x 1920 reference), y up.
//
// The object's Transform carries the result: its local position is the pivot in the parent's
// space, so animating or moving the transform works, and a move made through the transform
// (transform->SetLocalPosition) is taken back into anchoredPosition at the next layout. An
// element with no anchoredPosition that was placed through its transform before its first layout
// (a "position" in content, code putting it at a screen point) keeps that place. Local rotation
// and scale apply around the pivot as usual.
//
// Layout is lazy: a rect is recomputed only when one of its inputs or its parent's rect changed.
// The interface system lays out every canvas once before it handles the pointer and once before
// drawing; rect() and ScreenRect() bring the chain above them up to date first, so they are
// exact at any time, headless too.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;
class Describer;

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    void Describe(Describer& d);

    // The rectangle in this object's own space, the pivot at the origin (canvas units).
    Rect rect();
    // The rectangle in screen pixels, origin at the bottom left (the space of Input touches);
    // the bounds of the corners when the element is rotated.
    Rect ScreenRect();
    // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void GetScreenCorners(Vec2 out[4]);
    // A screen point in this element's own space (pivot at the origin).
    Vec2 ScreenToLocal(Vec2 screenPoint);
    bool ContainsScreenPoint(Vec2 screenPoint);

    enum class Axis { Horizontal, Vertical };
    // Makes the rect `size` long along `axis` while keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches the element over its parent's rect (anchors 0..1, no size or offset).
    void Stretch();

    // Brings this rect and every rect above it up to date.
    void Refresh();

    // The rect transform of an object, or null.
    static RectTransform* Of(const SceneObject* obj);
    // The rect transform of an object, added when it has none.
    static RectTransform* GetOrAdd(SceneObject* obj);
    // The nearest rect transform above this object (objects without one are passed through).
    RectTransform* parentRect() const;
    // The canvas this element belongs to (its own or the nearest above), or null.
    Canvas* canvas() const;

    // Increases whenever the rect's size changed (text and masks re-measure on it).
    unsigned sizeVersion() const { return sizeVersion_; }

private:
    friend class Canvas;
    friend class UiTree;
    // Places the rect against `parent` (the parent's rect in the parent's own space). True when
    // anything moved or resized.
    bool Apply(const Rect& parent);
    void SetRect(const Rect& r);
    void SyncFromTransform();

    Rect rect_{-50, -50, 100, 100};
    bool laidOut_ = false;
    Vec3 lastLocal_{};
    Rect lastParent_{};
    Vec2 lastAnchorMin_{}, lastAnchorMax_{}, lastAnchored_{}, lastSizeDelta_{}, lastPivot_{};
    unsigned sizeVersion_ = 0;
};

}  // namespace eng
