/*
 * Finds which canvas rules an element and fits the root canvas to the screen. Scale, root and
 * sorting order are worked out by walking up the parents on each call; nothing is cached, so a
 * canvas moved to another parent follows its new root at once. Enabling and disabling keep the
 * shared list behind All() up to date. ApplyRoot takes its factor from scaleFactor, which passes
 * the root's settings to ScaleFor, and writes the outcome to both the transform and the rect.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_COMPONENT(Canvas);

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> v;
    return v;
}
uint64_t gCreated = 0;

// Starts at the parent, so a canvas never finds itself. Disabled canvases still count; destroyed
// ones are skipped. Canvas is final, so the exact type match makes the cast valid.
Canvas* CanvasAbove(const Transform* t) {
    for (t = t ? t->parent() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (!c->destroyed() && typeid(*c) == typeid(Canvas)) return static_cast<Canvas*>(c.get());
    return nullptr;
}
}  // namespace

void Canvas::Describe(Describer& d) {
    d.field("scaleMode", scaleMode);
    d.field("referenceResolution", referenceResolution);
    d.field("matchWidthOrHeight", matchWidthOrHeight);
    d.field("constantScaleFactor", constantScaleFactor);
    d.field("sortingOrder", sortingOrder);
    d.field("overrideSorting", overrideSorting);
}

void Canvas::Awake() {
    creationIndex_ = ++gCreated;
    rect_ = RectTransform::GetOrAdd(gameObject);
}

RectTransform* Canvas::rectTransform() {
    // Serves calls made before Awake has set the pointer.
    if (!rect_) rect_ = RectTransform::GetOrAdd(gameObject);
    return rect_;
}

void Canvas::OnEnable() {
    auto& v = Live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::OnDisable() { std::erase(Live(), this); }
void Canvas::OnDestroy() { std::erase(Live(), this); }

const std::vector<Canvas*>& Canvas::All() { return Live(); }

bool Canvas::isRootCanvas() const { return CanvasAbove(transform) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* up = CanvasAbove(c->transform)) c = up;
    return c;
}

// Climbs until a canvas overrides or the root is reached: a nested canvas with order 5 and no
// override, under a root with order 2, gives 2.
int Canvas::effectiveSortingOrder() {
    Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* up = CanvasAbove(c->transform);
        if (!up) break;
        c = up;
    }
    return c->sortingOrder;
}

float Canvas::ScaleFor(ScaleMode mode, Vec2 ref, float match, float constant, float w, float h) {
    // ApplyRoot divides by this result, so a zero or negative constant becomes 1.
    if (mode == ScaleMode::ConstantPixelSize) return constant > 0 ? constant : 1.0f;
    if (ref.x <= 0 || ref.y <= 0) return 1.0f;
    // A screen size of zero would send the logarithm to minus infinity.
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    // Blending the logarithms keeps a half-way match symmetric: a screen twice as wide and half
    // as tall as the reference keeps scale 1.
    float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
    // For 540 x 1920 against 1080 x 1920, lw is -1 and lh is 0; a match of 0.5 gives 2^-0.5, about
    // 0.71.
    return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (Canvas* up = CanvasAbove(root->transform)) root = up;
    return ScaleFor(root->scaleMode, root->referenceResolution, root->matchWidthOrHeight, root->constantScaleFactor,
                    static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

bool Canvas::ApplyRoot() {
    RectTransform* rt = rectTransform();
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    float s = scaleFactor();
    Vec2 size{w / s, h / s};
    Vec2 pv = rt->pivot;
    Rect r{-pv.x * size.x, -pv.y * size.y, size.x, size.y};
    // World space is screen pixels: the pivot sits at its place on the screen, one canvas unit
    // is `s` pixels.
    Vec3 pos{w * pv.x, h * pv.y, 0};
    // Compared before SetRect replaces the old value.
    bool changed = !(r == rt->rect_);
    rt->SetRect(r);
    if (!(transform->localPosition() == pos)) {
        transform->SetLocalPosition(pos);
        changed = true;
    }
    if (!(transform->localScale() == Vec3{s, s, s})) {
        transform->SetLocalScale({s, s, s});
        changed = true;
    }
    // The root's own fields describe the result, so reading them gives the screen's size.
    rt->sizeDelta = size;
    rt->anchoredPosition = {pos.x, pos.y};
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->lastLocal_ = pos;
    rt->laidOut_ = true;
    return changed;
}

}  // namespace eng
