/*
 * Keeps each graphic's link to its rect transform and canvas, and decides whether canvas groups on
 * an object or above it refuse interaction.
 */
#include "engine/ui/Graphic.h"

#include <typeinfo>

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_COMPONENT(CanvasGroup);
ENG_COMPONENT(RectMask);

void Graphic::Awake() { rect_ = RectTransform::GetOrAdd(gameObject); }

RectTransform* Graphic::rectTransform() {
    // Awake may not have run yet, and the rect transform may have been destroyed since, so both
    // cases look it up again or add one.
    if (!rect_ || rect_->destroyed()) rect_ = RectTransform::GetOrAdd(gameObject);
    return rect_;
}

Canvas* Graphic::canvas() { return rectTransform()->canvas(); }

void Graphic::DescribeGraphic(Describer& d) {
    d.field("color", color);
    d.field("raycastTarget", raycastTarget);
}

void CanvasGroup::Describe(Describer& d) {
    d.field("alpha", alpha);
    d.field("interactable", interactable);
    d.field("blocksRaycasts", blocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const SceneObject* obj) {
    // A null object skips the loop and is allowed. One enabled group with interactable off
    // refuses, and a group nearer the object can't overrule it.
    for (const Transform* t = obj ? &obj->transform : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (!c->destroyed() && c->enabled() && typeid(*c) == typeid(CanvasGroup) &&
                !static_cast<CanvasGroup*>(c.get())->interactable)
                return false;
    return true;
}

void RectMask::Describe(Describer&) {}

}  // namespace eng
