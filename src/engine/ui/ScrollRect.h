#pragma once
// A scroll view: a content rect moved inside a viewport by dragging, with inertia after the
// finger lets go and either a spring back (Elastic) or a hard stop (Clamped) at the ends.
//
// normalizedPosition is 0..1 per axis: x 0 shows the content's left end, 1 its right end; y 0
// the bottom end, 1 the top end. onValueChanged reports it whenever the content moved, however
// it moved (a drag, inertia, code moving the content or setting the position), once per frame,
// from LateUpdate. Scrolling runs on real time, so views in paused menus still scroll.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace eng {

class Describer;
class RectTransform;

class ScrollRect final : public Component {
public:
    ENG_NESTED_ENUM(MovementType, Unrestricted, Elastic, Clamped)

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // default: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Event<Vec2> onValueChanged;

    void Describe(Describer& d);
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // From the interface system's pointer handling (screen pixels).
    void OnBeginDrag(Vec2 screenPoint);
    void OnDrag(Vec2 screenPoint);
    void OnEndDrag();

private:
    RectTransform* View();
    // Content and view bounds in the view's space.
    void Bounds(Rect& view, Rect& content);
    // How far the content must move (in the view's space) to be back inside its limits, were it
    // moved by `delta` first.
    Vec2 OffsetFor(Vec2 delta);
    // Moves the content by a delta given in the view's space.
    void MoveContent(Vec2 viewDelta);
    Vec2 ViewPoint(Vec2 screenPoint);

    bool dragging_ = false;
    Vec2 velocity_{};
    Vec2 dragStartPointer_{};
    Vec2 dragStartContent_{};  // content anchored position at the start of the drag
    Rect prevView_{}, prevContent_{};
    bool havePrev_ = false;
};

}  // namespace eng
