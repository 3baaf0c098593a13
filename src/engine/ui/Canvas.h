#pragma once
// The root of an interface: a screen-space layer drawn over the 3D scene.
//
// A root canvas (one with no canvas above it) covers the whole screen. Its size in canvas units
// follows from the reference resolution: the screen is scaled by one factor chosen between
// "match the width" (matchWidthOrHeight 0) and "match the height" (1), blended in log space, so a
// 1080 x 1920 layout fills a 540 x 960 window at scale 0.5 and keeps its proportions on other
// aspect ratios. Its transform is set so that world space is screen pixels: an element's world
// position is where it is on the screen.
//
// Canvases are drawn and hit-tested in sortingOrder (higher on top; equal orders keep their
// creation order). A canvas nested in another one lays out as an ordinary element; with
// overrideSorting it is drawn in its own sortingOrder instead of its parent's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace eng {

class Describer;
class RectTransform;

class Canvas final : public Component {
public:
    ENG_NESTED_ENUM(ScaleMode, ScaleWithScreenSize, ConstantPixelSize)

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;   // 0 width, 1 height
    float constantScaleFactor = 1;  // for ConstantPixelSize
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    void Describe(Describer& d);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Screen pixels per canvas unit (of the root canvas for nested ones).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform();
    // The sorting order this canvas draws at (its parent's unless it overrides).
    int effectiveSortingOrder();
    // Live canvases (enabled, on active objects), in the order they were enabled.
    static const std::vector<Canvas*>& All();
    // Scale for a screen of w x h pixels.
    static float ScaleFor(ScaleMode mode, Vec2 reference, float match, float constant, float w, float h);
    uint64_t creationIndex() const { return creationIndex_; }

private:
    friend class RectTransform;
    friend class UiTree;
    // Lays the root rect over the whole screen; true when anything changed.
    bool ApplyRoot();
    RectTransform* rect_ = nullptr;
    uint64_t creationIndex_ = 0;
};

}  // namespace eng
