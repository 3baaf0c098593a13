/*
 * Replaces whatever the world holds with one canvas that has two stretched children, a flat
 * backdrop over its whole area and a bold centred label.
 */
#include "engine/ui/MessageScreen.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {
RectTransform* Stretch(SceneObject* o, float margin) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    // Between corner anchors the size is the parent's plus sizeDelta: a margin of 90 in a parent
    // 1080 wide leaves 1080 - 180 = 900, centred by the middle pivot.
    rt->sizeDelta = {-2 * margin, -2 * margin};
    return rt;
}
}  // namespace

SceneObject* ShowMessageScreen(World& world, const std::string& text) {
    // This has to come before the screen is created, or the new root would be destroyed along with
    // the old ones.
    for (SceneObject* root : world.AllRoots()) world.DestroyImmediate(root);
    SceneObject* screen = world.Create("MessageScreen");
    screen->AddComponent<Canvas>();
    SceneObject* backdrop = world.Create("Backdrop", &screen->transform);
    Stretch(backdrop, 0);
    auto* image = backdrop->AddComponent<Image>();
    image->color = {0.13f, 0.14f, 0.19f, 1};
    image->cornerRadius = 0;
    SceneObject* line = world.Create("Text", &screen->transform);
    Stretch(line, 90);
    auto* label = line->AddComponent<Text>();
    label->text = text;
    label->fontSize = 54;
    label->fontStyle = Text::FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = {1, 1, 1, 1};
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 24;
    label->resizeTextMaxSize = 54;
    return screen;
}

}  // namespace eng
