/*
 * Computes an element's rectangle from its parent's and writes the pivot's place into the
 * transform's local position. Refresh climbs to the root canvas, or to the topmost rect when there
 * is none, and Apply then runs from there downwards, so each parent is settled before its child.
 * Apply keeps a copy of its inputs and returns early while they are unchanged. The rect, corner
 * and point queries call Refresh before they read rect_ or the transform's matrices.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

ENG_COMPONENT(RectTransform);

namespace {
Canvas* OwnCanvas(const SceneObject* obj) {
    for (auto& c : obj->components())
        if (!c->destroyed() && typeid(*c) == typeid(Canvas)) return static_cast<Canvas*>(c.get());
    return nullptr;
}
}  // namespace

void RectTransform::Describe(Describer& d) {
    d.field("anchorMin", anchorMin);
    d.field("anchorMax", anchorMax);
    d.field("anchoredPosition", anchoredPosition);
    d.field("sizeDelta", sizeDelta);
    d.field("pivot", pivot);
}

RectTransform* RectTransform::Of(const SceneObject* obj) {
    if (!obj) return nullptr;
    // An exact type test is much cheaper than a cast, and this runs for every element per frame.
    for (auto& c : obj->components())
        if (!c->destroyed() && typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

RectTransform* RectTransform::GetOrAdd(SceneObject* obj) {
    if (RectTransform* rt = Of(obj)) return rt;
    return obj->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform ? transform->parent() : nullptr; t; t = t->parent())
        if (RectTransform* rt = Of(t->gameObject())) return rt;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = transform; t; t = t->parent())
        if (Canvas* c = OwnCanvas(t->gameObject())) return c;
    return nullptr;
}

// Must run before Apply compares its inputs, so that a move of the transform counts as a changed
// anchoredPosition. An element laid out at x 100 and since moved to 130 gains 30.
void RectTransform::SyncFromTransform() {
    Vec3 lp = transform->localPosition();
    if (laidOut_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y)) {
        // Someone moved the transform itself (an animation, a page flip): keep that move.
        anchoredPosition.x += lp.x - lastLocal_.x;
        anchoredPosition.y += lp.y - lastLocal_.y;
    }
}

void RectTransform::SetRect(const Rect& r) {
    // Only a new size counts: a changed pivot shifts the rect around the origin but leaves the
    // version alone.
    if (r.width != rect_.width || r.height != rect_.height) ++sizeVersion_;
    rect_ = r;
}

bool RectTransform::Apply(const Rect& parent) {
    SyncFromTransform();
    if (laidOut_ && parent == lastParent_ && anchorMin == lastAnchorMin_ && anchorMax == lastAnchorMax_ &&
        anchoredPosition == lastAnchored_ && sizeDelta == lastSizeDelta_ && pivot == lastPivot_)
        return false;
    // Example on x: a parent from -540 to 540 with anchors 0 and 1, sizeDelta -180 and pivot 0.5
    // gives a span of 1080, a size of 900, the pivot at 0 and a rect from -450 to 450.
    Vec2 a0{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 a1{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vec2 span = a1 - a0;
    Vec2 size = span + sizeDelta;
    Vec2 at{a0.x + span.x * pivot.x + anchoredPosition.x, a0.y + span.y * pivot.y + anchoredPosition.y};
    SetRect({-pivot.x * size.x, -pivot.y * size.y, size.x, size.y});
    Vec3 lp = transform->localPosition();
    if (!laidOut_ && anchoredPosition == Vec2{} && (lp.x != 0 || lp.y != 0)) {
        // Placed through its transform before it was ever laid out (a position in content, code
        // putting it at a screen point): that placement stands.
        anchoredPosition = {lp.x - (a0.x + span.x * pivot.x), lp.y - (a0.y + span.y * pivot.y)};
        at = {lp.x, lp.y};
    }
    // Layout decides x and y only, so the transform's own z is carried over.
    Vec3 next{at.x, at.y, lp.z};
    if (!(next == lp)) transform->SetLocalPosition(next);
    // Remembering the position written here keeps the next sync from taking layout's own move for
    // one made from outside.
    lastLocal_ = next;
    lastParent_ = parent;
    lastAnchorMin_ = anchorMin;
    lastAnchorMax_ = anchorMax;
    lastAnchored_ = anchoredPosition;
    lastSizeDelta_ = sizeDelta;
    lastPivot_ = pivot;
    laidOut_ = true;
    return true;
}

void RectTransform::Refresh() {
    if (!transform) return;
    // A root canvas gets its rect from ApplyRoot instead of a parent, which ends the climb.
    if (Canvas* c = OwnCanvas(gameObject); c && c->isRootCanvas()) {
        c->ApplyRoot();
        return;
    }
    if (RectTransform* p = parentRect()) {
        p->Refresh();
        Apply(p->rect_);
    } else {
        // With no rect above, the anchors all fall on the origin and the size is sizeDelta alone.
        Apply(Rect{});
    }
}

Rect RectTransform::rect() {
    Refresh();
    return rect_;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) {
    Refresh();
    const Mat4& m = transform->localToWorldMatrix();
    const Rect& r = rect_;
    Vec3 c[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    for (int i = 0; i < 4; ++i) {
        Vec3 w = m.MultiplyPoint3x4(c[i]);
        out[i] = {w.x, w.y};
    }
}

Rect RectTransform::ScreenRect() {
    Vec2 c[4];
    GetScreenCorners(c);
    Vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    return Rect::MinMax(mn, mx);
}

Vec2 RectTransform::ScreenToLocal(Vec2 p) {
    Refresh();
    Vec3 l = transform->InverseTransformPoint({p.x, p.y, 0});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 p) {
    Vec2 l = ScreenToLocal(p);
    return rect_.Contains(l);
}

// Solves size = span + sizeDelta for sizeDelta. With a parent 1000 wide and anchors 0 and 0.5,
// asking for 300 stores 300 - 500 = -200. The rect itself follows at the next layout.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* p = parentRect();
    Rect pr = p ? p->rect() : Rect{};
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

// The pivot can stay as it is, since with no offset or extra size any pivot covers the same area.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

}  // namespace eng
