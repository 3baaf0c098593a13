#pragma once
// The interface's place in the frame.
//
//   BeforeLateUpdate (after Update, before LateUpdate): every canvas is laid out, then the
//   frame's touch goes to the widgets: a press on a button tints it, a release over it clicks
//   it, a drag past a small threshold inside a scroll view scrolls it instead. The touch is only
//   read, never taken: the game's own touch handling in LateUpdate sees it all the same.
//   BeforeDraw (with a window): layout again for what LateUpdate changed; when an opaque
//   element covers the whole screen, the render system is told the 3D scene does not show.
//   Draw (after the 3D scene's Draw): every canvas in sorting order from the top-most such
//   cover up, then the developer panel (F1) when it is open.
//
// Headless, nothing is drawn; layout, hit testing, clicks and scrolling work the same.
#include <memory>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Engine;
class Transform;
class Graphic;
class Canvas;
class Selectable;
class ScrollRect;
class UiRenderer;
class DevPanel;

// The frame's live interface elements in drawing order, with their canvas groups and clips.
class UiTree {
public:
    struct Item {
        Graphic* graphic;
        float alpha;
        int clip;     // index into clips(); 0: none
        bool blocks;  // false under a canvas group that lets the pointer through
    };
    static UiTree& Shared();
    // Lays out every live canvas and lists its graphics, bottom first.
    void Build();
    const std::vector<Item>& items() const { return ordered_; }
    const std::vector<Rect>& clips() const { return clips_; }
    // The top-most element that paints the whole screen opaque (an index into items()), or -1:
    // nothing under it shows, neither the 3D scene nor the elements before it.
    int cover() const { return cover_; }
    // Raycast targets under a screen point, top-most first (uses the last Build).
    void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out) const;
    // Appends the triangles of every element that shows (uses the last Build).
    void BuildMesh(UiMesh& mesh) const;

private:
    struct CanvasDraw {
        Canvas* canvas = nullptr;
        int order = 0;
        int reach = 0;
        std::vector<Item> items;
    };
    int NewCanvas(Canvas* c);
    void Visit(Transform* t, const Rect& parentRect, int canvas, float alpha, int clip, bool blocks, bool isRoot);
    bool CoversScreen(const Item& it) const;
    std::vector<CanvasDraw> canvases_;
    size_t used_ = 0;
    std::vector<Canvas*> roots_;
    std::vector<int> sorted_;
    std::vector<Item> ordered_;
    std::vector<Rect> clips_;
    int cover_ = -1;
};

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    const char* Name() const override { return "ui"; }
    void BeforeLateUpdate() override;
    void BeforeDraw() override;
    void Draw() override;
    void EndFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnLowMemory() override;

    static UiSystem* Current();

    // Raycast targets under a screen point, top-most first: later siblings over earlier ones,
    // children over parents, higher canvas sorting orders over lower ones. Only enabled
    // graphics on active objects with raycastTarget set count.
    static void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out);
    static Graphic* Raycast(Vec2 screenPoint);
    // True when the finger (or mouse) is over a raycast target.
    static bool IsPointerOverUi();
    // How far (canvas units) a press must travel inside a scroll view before it scrolls.
    static inline float dragThreshold = 20;

    // The frame's geometry (also headless: tests and benchmarks read it).
    const UiMesh& mesh() const { return mesh_; }
    void BuildMesh();
    int drawCalls() const;
    DevPanel* devPanel() { return devPanel_.get(); }

private:
    void HandlePointer();
    void CancelPress();
    bool Drawing() const;
    Engine& engine_;
    UiMesh mesh_;
    std::unique_ptr<UiRenderer> renderer_;
    bool rendererFailed_ = false;
    bool lastHidden_ = false;  // the scene was hidden under an opaque screen the frame before
    std::unique_ptr<DevPanel> devPanel_;
    std::vector<Graphic*> hits_;
    // The press in progress; ids guard against objects destroyed in between.
    Selectable* pressed_ = nullptr;
    uint64_t pressedId_ = 0;
    ScrollRect* dragTarget_ = nullptr;
    uint64_t dragId_ = 0;
    bool dragging_ = false;
    Vec2 pressPos_{};
};

// Adds the interface system to the engine (after drawing, so the interface is on top).
void InstallUi(Engine& engine);

}  // namespace eng
