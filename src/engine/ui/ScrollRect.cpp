/*
 * Scrolls by changing the content's anchoredPosition, with distances measured in the view's own
 * space. During a drag the pointer calls place the content directly; after it, LateUpdate springs
 * it back or lets it coast. Both ask OffsetFor how far the content is past its limits and move it
 * through MoveContent. LateUpdate also compares the bounds with those of the frame before, to
 * measure the drag's speed and to raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_COMPONENT(ScrollRect);

namespace {
// A critically damped spring towards `target`; `vel` carries over between frames.
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Both tests true means the value rose past the target, both false that it came down to or
    // below it.
    if ((target - current > 0.0f) == (out > target)) {  // never overshoot
        out = target;
        vel = 0;
    }
    return out;
}

// How far an over-pulled view follows the finger: less and less the further it goes.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of `over` and stays below viewSize. A pull of 200 in a view of
    // 1000 gives 1 - 1 / 1.11, about 0.099, so the content shows 99.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Describe(Describer& d) {
    d.field("content", content);
    d.field("viewport", viewport);
    d.field("horizontal", horizontal);
    d.field("vertical", vertical);
    d.field("movementType", movementType);
    d.field("elasticity", elasticity);
    d.field("inertia", inertia);
    d.field("decelerationRate", decelerationRate);
}

void ScrollRect::Awake() { RectTransform::GetOrAdd(gameObject); }

// Forgetting the previous bounds makes the first LateUpdate after enabling only record them, with
// no event or speed taken from old ones.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    havePrev_ = false;
}

RectTransform* ScrollRect::View() { return viewport ? viewport : RectTransform::GetOrAdd(gameObject); }

Vec2 ScrollRect::ViewPoint(Vec2 screenPoint) { return View()->ScreenToLocal(screenPoint); }

void ScrollRect::Bounds(Rect& view, Rect& c) {
    RectTransform* v = View();
    view = v->rect();
    Vec2 corners[4];
    // Going through screen points and back counts any scale or rotation between the content and
    // the view.
    content->GetScreenCorners(corners);
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 p : corners) {
        Vec2 l = v->ScreenToLocal(p);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    c = Rect::MinMax(mn, mx);
    // Content smaller than the view counts as filling it, anchored at its pivot, so a short
    // list rests where it was placed instead of bouncing between the two ends.
    if (c.width < view.width) {
        c.x -= (view.width - c.width) * content->pivot.x;
        c.width = view.width;
    }
    if (c.height < view.height) {
        // With a view 600 high, content 400 high and pivot.y 1, the added 200 all goes below, so
        // the top edge stays put.
        c.y -= (view.height - c.height) * content->pivot.y;
        c.height = view.height;
    }
}

// One correction per axis is enough, because Bounds makes the content at least as large as the
// view. With a view from 0 to 600 and content from 50 to 1050, the x offset is -50.
Vec2 ScrollRect::OffsetFor(Vec2 delta) {
    Vec2 off{};
    if (!content || movementType == MovementType::Unrestricted) return off;
    Rect v, c;
    Bounds(v, c);
    c.x += delta.x;
    c.y += delta.y;
    if (horizontal) {
        if (c.xMin() > v.xMin() + 1e-3f)
            off.x = v.xMin() - c.xMin();
        else if (c.xMax() < v.xMax() - 1e-3f)
            off.x = v.xMax() - c.xMax();
    }
    if (vertical) {
        if (c.yMin() > v.yMin() + 1e-3f)
            off.y = v.yMin() - c.yMin();
        else if (c.yMax() < v.yMax() - 1e-3f)
            off.y = v.yMax() - c.yMax();
    }
    return off;
}

void ScrollRect::MoveContent(Vec2 d) {
    if (!content || (d.x == 0 && d.y == 0)) return;
    // A delta has no position, so it is turned as a vector: from the view to the world, then into
    // the space of the content's parent, where anchoredPosition is measured.
    Vec3 w = View()->transform->localToWorldMatrix().MultiplyVector({d.x, d.y, 0});
    Transform* parent = content->transform->parent();
    Vec3 l = parent ? parent->worldToLocalMatrix().MultiplyVector(w) : w;
    content->anchoredPosition += Vec2{l.x, l.y};
    // Callers measure the bounds again right after a move, so the new place has to be in the
    // transform by then.
    content->Refresh();
}

Vec2 ScrollRect::normalizedPosition() {
    if (!content) return {};
    Rect v, c;
    Bounds(v, c);
    auto axis = [](float vmin, float vsize, float cmin, float csize) {
        float range = csize - vsize;
        // With nothing to scroll there is no range to divide by, so the answer is one of the two
        // ends.
        if (range <= 1e-3f) return vmin > cmin + 1e-3f ? 1.0f : 0.0f;
        return (vmin - cmin) / range;
    };
    return {axis(v.x, v.width, c.x, c.width), axis(v.y, v.height, c.y, c.height)};
}

// The inverse of normalizedPosition. `p` is not clamped, and an axis without room to scroll is
// left where it is.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect v, c;
    Bounds(v, c);
    Vec2 d{};
    float rx = c.width - v.width, ry = c.height - v.height;
    if (rx > 1e-3f) d.x = (v.x - p.x * rx) - c.x;
    if (ry > 1e-3f) d.y = (v.y - p.y * ry) - c.y;
    MoveContent(d);
    velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::OnBeginDrag(Vec2 screenPoint) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = ViewPoint(screenPoint);
    // Takes in any move made through the transform before the starting position is read.
    content->Refresh();
    dragStartContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(Vec2 screenPoint) {
    if (!dragging_ || !content) return;
    Vec2 d = ViewPoint(screenPoint) - dragStartPointer_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Back to the start of the drag, then follow the finger from there.
    content->anchoredPosition = dragStartContent_;
    content->Refresh();
    MoveContent(d);
    // The content has now followed the finger in full, so this is how far it stands past its
    // limits.
    Vec2 off = OffsetFor({});
    if (movementType == MovementType::Clamped) {
        MoveContent(off);
    } else if (movementType == MovementType::Elastic) {
        Rect v = View()->rect();
        // Pulled 200 too far in a view 1000 wide, off.x is -200 and Rubber gives about -99, so the
        // content goes back 101 and 99 of the pull remains.
        MoveContent({off.x - Rubber(off.x, v.width), off.y - Rubber(off.y, v.height)});
    }
}

// velocity_ is kept, and LateUpdate coasts on it.
void ScrollRect::OnEndDrag() { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (!content || content->destroyed()) return;
    content->Refresh();
    float dt = Time::unscaledDeltaTime;
    Rect v, c;
    Bounds(v, c);
    if (!dragging_ && dt > 0) {
        Vec2 off = OffsetFor({});
        if (off.x != 0 || off.y != 0 || velocity_.x != 0 || velocity_.y != 0) {
            Vec2 move{};
            float* vel[2] = {&velocity_.x, &velocity_.y};
            float offs[2] = {off.x, off.y};
            float* mv[2] = {&move.x, &move.y};
            // Raising the rate to the power of dt makes the slowing independent of frame rate: two
            // half-second frames at 0.135 keep 0.367 * 0.367, again 0.135.
            for (int a = 0; a < 2; ++a) {
                if (movementType == MovementType::Elastic && offs[a] != 0) {
                    *mv[a] = SmoothDamp(0, offs[a], *vel[a], elasticity, dt);
                    if (std::fabs(*vel[a]) < 1) *vel[a] = 0;
                } else if (inertia) {
                    *vel[a] *= std::pow(decelerationRate, dt);
                    // Decay alone would never reach zero, so speeds below one unit a second count
                    // as stopped.
                    if (std::fabs(*vel[a]) < 1) *vel[a] = 0;
                    *mv[a] = *vel[a] * dt;
                } else {
                    *vel[a] = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // The step is checked before it is made: with 30 units of room and a step of 50,
                // o2 is -20 and the content lands exactly on its end.
                Vec2 o2 = OffsetFor(move);
                if (o2.x != 0) velocity_.x = 0;
                if (o2.y != 0) velocity_.y = 0;
                move += o2;
            }
            MoveContent(move);
            Bounds(v, c);
        }
    }
    // The speed comes from the content's movement, not the finger's, and is blended in by about a
    // sixth per frame at 60 frames a second. Holding still before letting go therefore lets it
    // fade.
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        Vec2 now = c.min(), was = prevContent_.min();
        Vec2 vNow = (now - was) / dt;
        velocity_ = velocity_ + (vNow - velocity_) * Clamp01(dt * 10.0f);
    }
    // A resized view raises the event too, since both rects are compared.
    if (havePrev_ && !(v == prevView_ && c == prevContent_)) onValueChanged.Raise(normalizedPosition());
    prevView_ = v;
    prevContent_ = c;
    havePrev_ = true;
}

}  // namespace eng
