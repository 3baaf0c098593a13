/*
 * Lays the canvases out into one list of graphics in paint order and uses that list for hit tests,
 * for finding a graphic that covers the screen and for building the mesh. BeforeLateUpdate builds
 * it and routes the first touch to buttons and scroll areas; BeforeDraw builds it again and may
 * hide the 3D scene; Draw then meshes that same list. The UiTree is shared and each Build
 * overwrites it, and its items are bare pointers, so a list is good until objects change. Presses
 * outlive a frame and are therefore kept with an object id.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DevPanel.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace eng {

namespace {
UiSystem* gSystem = nullptr;

// Maps the four corners and takes their smallest and largest coordinates. For a turned rectangle
// that is the upright box around it, larger than the shape itself.
Rect ScreenBounds(const Mat4& m, const Rect& r) {
    Vec3 c[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec3 p : c) {
        Vec3 w = m.MultiplyPoint3x4(p);
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    return Rect::MinMax(mn, mx);
}

// The component, if its object still exists and still holds it.
template <class T>
T* Alive(T* c, uint64_t id) {
    // The stored pointer may dangle, so it is compared and not followed: the id finds the object,
    // and the pointer counts once it turns up among that object's components.
    if (!c) return nullptr;
    World* w = World::Current();
    SceneObject* o = w ? w->FindById(id) : nullptr;
    if (!o) return nullptr;
    for (auto& k : o->components())
        if (k.get() == c) return k->destroyed() ? nullptr : c;
    return nullptr;
}

// Walks from the object up to the root and returns the nearest enabled component that is a T or
// derives from it. A component switched off is passed over.
template <class T>
T* InParents(SceneObject* o) {
    for (Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (!c->destroyed() && c->enabled())
                if (auto* x = dynamic_cast<T*>(c.get())) return x;
    return nullptr;
}
}  // namespace

// ---- UiTree -----------------------------------------------------------------------------------

UiTree& UiTree::Shared() {
    static UiTree tree;
    return tree;
}

// Hands out the next draw list, reusing those of earlier builds so their item storage stays
// allocated. The result is an index, which stays good when a nested canvas makes canvases_ grow.
int UiTree::NewCanvas(Canvas* c) {
    if (used_ == canvases_.size()) canvases_.emplace_back();
    CanvasDraw& cd = canvases_[used_];
    cd.canvas = c;
    cd.order = c->effectiveSortingOrder();
    // The order of the walk, used in Build to break ties between equal sorting orders.
    cd.reach = static_cast<int>(used_);
    cd.items.clear();
    return static_cast<int>(used_++);
}

// Walks the tree depth first, a parent's graphics before its children's, so children paint on top.
// Alpha, clip, canvas and blocking are passed by value: what an object changes reaches its own
// subtree and not its siblings. An inactive or destroyed object takes its whole subtree out.
void UiTree::Visit(Transform* t, const Rect& parentRect, int cd, float alpha, int clip, bool blocks, bool isRoot) {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy() || o->destroyed()) return;
    RectTransform* rt = nullptr;
    Canvas* cv = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    for (auto& c : o->components()) {
        if (c->destroyed()) continue;
        // The exact type is compared, so a class derived from one of these four would not be
        // recognised here.
        const std::type_info& ti = typeid(*c);
        if (ti == typeid(RectTransform))
            rt = static_cast<RectTransform*>(c.get());
        else if (ti == typeid(Canvas))
            cv = static_cast<Canvas*>(c.get());
        else if (ti == typeid(CanvasGroup))
            group = static_cast<CanvasGroup*>(c.get());
        else if (ti == typeid(RectMask))
            mask = static_cast<RectMask*>(c.get());
    }
    // An object without a RectTransform hands its parent's rectangle on to its children.
    Rect mine = parentRect;
    if (rt) {
        // A root's rectangle was set by ApplyRoot in Build; a child's is worked out from its
        // parent's, which is why parents come first.
        if (!isRoot) rt->Apply(parentRect);
        mine = rt->rect_;
    }
    // Without overrideSorting a nested canvas adds its graphics to the list of the canvas around
    // it.
    if (cv && !isRoot && cv->enabled() && cv->overrideSorting) cd = NewCanvas(cv);
    if (group && group->enabled()) {
        // Groups multiply: 0.5 inside 0.5 gives 0.25. Blocking can be turned off for a subtree,
        // but a group further down cannot turn it on again.
        alpha *= Clamp01(group->alpha);
        blocks = blocks && group->blocksRaycasts;
    }
    if (mask && mask->enabled() && rt) {
        // Nested masks narrow each other. This runs before the items are collected, so the masked
        // object's own graphics are clipped too.
        Rect r = Rect::Intersect(clips_[clip], ScreenBounds(t->localToWorldMatrix(), rt->rect_));
        clips_.push_back(r);
        clip = static_cast<int>(clips_.size() - 1);
    }
    if (rt) {
        // Graphics are collected in component order and need a RectTransform. The known types that
        // are not graphics are ruled out by type, which saves a dynamic_cast for each of them.
        for (auto& c : o->components()) {
            if (c->destroyed() || !c->enabled()) continue;
            const std::type_info& ti = typeid(*c);
            Graphic* g = nullptr;
            if (ti == typeid(Image))
                g = static_cast<Image*>(c.get());
            else if (ti == typeid(Text))
                g = static_cast<Text*>(c.get());
            else if (ti != typeid(RectTransform) && ti != typeid(Canvas) && ti != typeid(CanvasGroup) &&
                     ti != typeid(RectMask) && ti != typeid(Button) && ti != typeid(Toggle) && ti != typeid(ScrollRect))
                g = dynamic_cast<Graphic*>(c.get());  // a graphic type of the game's own
            if (g) canvases_[cd].items.push_back({g, alpha, clip, blocks});
        }
    }
    for (Transform* ch : t->children()) Visit(ch, mine, cd, alpha, clip, blocks, false);
}

void UiTree::Build() {
    used_ = 0;
    clips_.clear();
    // Entry 0 is practically boundless and means no mask; the code below tests for clip != 0
    // before it clips.
    clips_.push_back({-1e9f, -1e9f, 2e9f, 2e9f});
    roots_.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    // creationIndex settles equal sorting orders, as std::sort alone gives no fixed order for
    // ties.
    std::sort(roots_.begin(), roots_.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    for (Canvas* c : roots_) {
        int cd = NewCanvas(c);
        // Has to come before Visit, which reads the root's rectangle and does not compute it.
        c->ApplyRoot();
        Visit(c->transform, c->rectTransform()->rect_, cd, 1.0f, 0, true, true);
    }
    sorted_.clear();
    for (size_t i = 0; i < used_; ++i) sorted_.push_back(static_cast<int>(i));
    // Say a root of order 0 holds a nested canvas of order 5, and a second root has order 3. They
    // are reached as 0, 1 and 2, but paint as first root, second root, nested canvas.
    std::sort(sorted_.begin(), sorted_.end(), [this](int a, int b) {
        const CanvasDraw &x = canvases_[a], &y = canvases_[b];
        return x.order != y.order ? x.order < y.order : x.reach < y.reach;
    });
    ordered_.clear();
    for (int i : sorted_) ordered_.insert(ordered_.end(), canvases_[i].items.begin(), canvases_[i].items.end());
    cover_ = -1;
    // Searches from the top down, so cover_ is the uppermost covering item, or -1 when there is
    // none.
    for (size_t i = ordered_.size(); i-- > 0 && cover_ < 0;)
        if (CoversScreen(ordered_[i])) cover_ = static_cast<int>(i);
}

// True when the item hides every pixel of the screen. Each doubtful case answers false, which
// costs some hidden drawing but loses no picture.
bool UiTree::CoversScreen(const Item& it) const {
    if (it.alpha < 1.0f || it.graphic->destroyed() || !it.graphic->PaintsRectOpaque()) return false;
    const Mat4& m = it.graphic->transform->localToWorldMatrix();
    // Turned or sheared, its bounds say nothing about the corners it leaves out.
    if (std::fabs(m.m[1]) > 1e-4f || std::fabs(m.m[4]) > 1e-4f) return false;
    Rect r = ScreenBounds(m, it.graphic->rectTransform()->rect_);
    if (it.clip != 0) r = Rect::Intersect(r, clips_[it.clip]);
    // Every pixel centre inside: a quarter pixel of slack for the layout's rounding.
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // On a screen 1080 wide, edges at 0.2 and 1079.8 pass: the outermost pixel centres lie at 0.5
    // and 1079.5.
    return r.xMin() <= 0.25f && r.yMin() <= 0.25f && r.xMax() >= w - 0.25f && r.yMax() >= h - 0.25f;
}

// Goes through the paint order backwards, so the topmost graphic comes first in the result. The
// clip is tested in screen space and the rectangle in the graphic's own space, which keeps the
// test exact for turned or scaled elements.
void UiTree::RaycastAll(Vec2 p, std::vector<Graphic*>& out) const {
    out.clear();
    for (size_t i = ordered_.size(); i-- > 0;) {
        const Item& it = ordered_[i];
        Graphic* g = it.graphic;
        if (!it.blocks || !g->raycastTarget || g->destroyed()) continue;
        if (it.clip != 0 && !clips_[it.clip].Contains(p)) continue;
        RectTransform* rt = g->rectTransform();
        Vec3 l = rt->transform->worldToLocalMatrix().MultiplyPoint3x4({p.x, p.y, 0});
        Vec2 lp{l.x, l.y};
        if (rt->rect_.Contains(lp) && g->HitTest(lp)) out.push_back(g);
    }
}

void UiTree::BuildMesh(UiMesh& mesh) const {
    // What lies below the covering item cannot be seen and is not meshed.
    for (size_t i = cover_ < 0 ? 0 : static_cast<size_t>(cover_); i < ordered_.size(); ++i) {
        const Item& it = ordered_[i];
        Graphic* g = it.graphic;
        if (g->destroyed()) continue;
        UiDrawContext ctx;
        ctx.toScreen = &g->transform->localToWorldMatrix();
        ctx.alpha = it.alpha;
        // A graphic faded to zero draws nothing, yet RaycastAll does not look at alpha and still
        // reports it.
        if (ctx.alpha <= 0) continue;
        mesh.SetClip(it.clip != 0 ? &clips_[it.clip] : nullptr);
        g->BuildMesh(mesh, ctx);
    }
    mesh.SetClip(nullptr);
}

// ---- UiSystem ---------------------------------------------------------------------------------

UiSystem::UiSystem(Engine& engine) : engine_(engine), devPanel_(std::make_unique<DevPanel>(engine)) { gSystem = this; }

UiSystem::~UiSystem() {
    devPanel_.reset();
    renderer_.reset();
    // A system created later may have taken the place already and keeps it.
    if (gSystem == this) gSystem = nullptr;
}

UiSystem* UiSystem::Current() { return gSystem; }

// Builds the tree first, so the answer fits the layout at the moment of the call. HandlePointer
// asks the tree directly, as BeforeLateUpdate has just built it.
void UiSystem::RaycastAll(Vec2 p, std::vector<Graphic*>& out) {
    UiTree::Shared().Build();
    UiTree::Shared().RaycastAll(p, out);
}

Graphic* UiSystem::Raycast(Vec2 p) {
    static std::vector<Graphic*> hits;
    RaycastAll(p, hits);
    return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::IsPointerOverUi() { return Raycast(Input::mousePosition()) != nullptr; }

// Ends a press without a click and a running drag with OnEndDrag, then forgets both. With nothing
// held it does nothing, so callers need not check.
void UiSystem::CancelPress() {
    if (Selectable* s = Alive(pressed_, pressedId_)) s->OnPointerCancel();
    if (dragging_)
        if (ScrollRect* d = Alive(dragTarget_, dragId_)) d->OnEndDrag();
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
}

void UiSystem::HandlePointer() {
    UiTree& tree = UiTree::Shared();
    if (devPanel_ && devPanel_->wantsPointer()) {
        CancelPress();
        return;
    }
    if (Input::touchCount() == 0) {
        // The touch has gone without an Ended or Canceled phase being seen here, so a press still
        // held is called off.
        if (pressed_ || dragTarget_) CancelPress();
        return;
    }
    const Touch& t = Input::GetTouch(0);
    // Looked up anew each time, because game code may have destroyed the control since the touch
    // began.
    Selectable* pressed = Alive(pressed_, pressedId_);
    ScrollRect* drag = Alive(dragTarget_, dragId_);
    switch (t.phase) {
        case TouchPhase::Began: {
            CancelPress();
            tree.RaycastAll(t.position, hits_);
            SceneObject* top = hits_.empty() ? nullptr : hits_.front()->gameObject;
            pressPos_ = t.position;
            // The nearest control above the hit takes the press, even a disabled one: a greyed
            // out button on a popup must not let the press through to what is behind it.
            if (Selectable* s = InParents<Selectable>(top); s && s->IsInteractable()) {
                pressed_ = s;
                pressedId_ = s->gameObject->id();
                s->OnPointerDown();
            }
            // A button in a scroll list records both itself and the list; how far the finger then
            // moves decides which of them gets the touch.
            if (ScrollRect* sr = InParents<ScrollRect>(top)) {
                dragTarget_ = sr;
                dragId_ = sr->gameObject->id();
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (drag && !dragging_) {
                Canvas* c = RectTransform::GetOrAdd(drag->gameObject)->canvas();
                // The threshold is in canvas units: were it 10, a canvas scaled by 2 would need 20
                // pixels of movement.
                float px = dragThreshold * (c ? c->scaleFactor() : 1.0f);
                if ((t.position - pressPos_).Length() >= px) {
                    dragging_ = true;
                    // The drag begins at the point of the press and then moves to the finger, so
                    // the distance spent on passing the threshold still counts.
                    drag->OnBeginDrag(pressPos_);
                    drag->OnDrag(t.position);
                    if (pressed) pressed->OnPointerCancel();  // a scroll is not a click
                    pressed_ = nullptr;
                }
            } else if (drag && dragging_) {
                drag->OnDrag(t.position);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (drag && dragging_) {
                drag->OnDrag(t.position);
                drag->OnEndDrag();
            } else if (pressed) {
                if (t.phase == TouchPhase::Ended) {
                    // Tested again where the finger lifts. The release counts as over the control
                    // if the topmost hit is the control or something inside it, such as its label;
                    // a popup that has opened on top makes it false.
                    tree.RaycastAll(t.position, hits_);
                    bool over = false;
                    if (!hits_.empty())
                        for (Transform* x = &hits_.front()->gameObject->transform; x && !over; x = x->parent())
                            over = x == pressed->transform;
                    pressed->OnPointerUp(over);
                } else {
                    pressed->OnPointerCancel();
                }
            }
            pressed_ = nullptr;
            dragTarget_ = nullptr;
            dragging_ = false;
            break;
    }
}

void UiSystem::BeforeLateUpdate() {
    // HandlePointer does not build the tree itself and depends on this call.
    UiTree::Shared().Build();
    HandlePointer();
}

void UiSystem::BuildMesh() {
    UiTree::Shared().Build();
    mesh_.Clear();
    UiTree::Shared().BuildMesh(mesh_);
}

int UiSystem::drawCalls() const { return renderer_ ? renderer_->lastDrawCalls() : 0; }

bool UiSystem::Drawing() const {
    // Drawing needs the window's GL context; without one (headless runs) layout and input
    // still work, only nothing is drawn.
    Window* w = engine_.GetSystem<Window>();
    return w && w->ok() && SDL_GL_GetCurrentContext();
}

// Builds again because late updates may have moved things since the pointer was handled. If an
// opaque graphic fills the screen, the 3D scene beneath it need not be drawn this frame.
void UiSystem::BeforeDraw() {
    if (!Drawing()) return;
    UiTree& tree = UiTree::Shared();
    tree.Build();
    if (tree.cover() >= 0)
        if (RenderSystem* rs = RenderSystem::Current()) rs->HideSceneThisFrame();
}

void UiSystem::Draw() {
    if (!Drawing()) return;
    Window* w = engine_.GetSystem<Window>();
    // Created at the first draw, when a GL context is sure to be current. After a failed Init the
    // flag stops a new attempt every frame.
    if (!renderer_ && !rendererFailed_) {
        renderer_ = std::make_unique<UiRenderer>();
        if (!renderer_->Init()) {
            renderer_.reset();
            rendererFailed_ = true;  // said once in the log; the game still runs
        }
    }
    // The tree is as BeforeDraw built it: nothing in between changes the interface.
    mesh_.Clear();
    UiTree::Shared().BuildMesh(mesh_);
    if (renderer_) renderer_->Draw(mesh_, Screen::width, Screen::height);
    if (w->TakeKey(SDLK_F1)) devPanel_->Toggle();
    // Drawn after the interface, so the panel lies on top of it.
    devPanel_->Draw(w);
    // The panel's clicks are its own: the window keeps them from the game.
    Vec2 min, max;
    if (devPanel_->Area(min, max))
        w->SetOverlay(min, max);
    else
        w->ClearOverlay();
}

// Unscaled time, so a game slowed down or paused through its time scale does not distort the
// recorded frame times.
void UiSystem::EndFrame() { devPanel_->RecordFrame(Time::unscaledDeltaTime); }

void UiSystem::OnApplicationPause(bool paused) {
    // The finger may lift while the application is away, so a held press is cancelled now and
    // cannot turn into a click on return.
    if (paused) CancelPress();
}

// The textures of dropped pages are deleted at the next UploadAtlas, where the GL context is in
// use.
void UiSystem::OnLowMemory() { GlyphAtlas::Get().Drop(); }

void InstallUi(Engine& engine) {
    // Calling this twice leaves the first system in place.
    if (engine.GetSystem<UiSystem>()) return;
    engine.AddSystem(std::make_unique<UiSystem>(engine));
}

}  // namespace eng
