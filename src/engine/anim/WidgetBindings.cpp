// What animation can drive on renderers and interface widgets: colours, fills, the interface's
// own placement and fades.
#include "engine/anim/AnimTargets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    // The renderer's own material copy: animating one object's colour never repaints the others
    // that share its material.
    AnimTargets::RegisterColor<MeshRenderer>(
        "MeshRenderer", [](MeshRenderer& r) { return r.material()->color; },
        [](MeshRenderer& r, Color c) { r.material()->color = c; });
    AnimTargets::RegisterColor<Image>(
        "Image", [](Image& i) { return i.color; }, [](Image& i, Color c) { i.color = c; });
    AnimTargets::RegisterColor<Text>(
        "Text", [](Text& t) { return t.color; }, [](Text& t, Color c) { t.color = c; });
    AnimTargets::RegisterFill<Image>(
        "Image", [](Image& i) { return i.fillAmount; }, [](Image& i, float f) { i.fillAmount = Clamp01(f); });
    AnimTargets::RegisterVec2<RectTransform>(
        "anchoredPosition", "RectTransform", [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vec2 p) { r.anchoredPosition = p; });
    AnimTargets::RegisterVec2<RectTransform>(
        "sizeDelta", "RectTransform", [](RectTransform& r) { return r.sizeDelta; },
        [](RectTransform& r, Vec2 s) { r.sizeDelta = s; });
    AnimTargets::RegisterFloat<CanvasGroup>(
        "alpha", "CanvasGroup", [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = Clamp01(a); });
    return true;
}();

}  // namespace

}  // namespace eng
