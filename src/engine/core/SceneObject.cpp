/*
 * Keeps a scene node's components and its effective active state, which combines its own flag with
 * its ancestors'. Attaching a component, switching the flag or changing the parent can each call
 * into the World, but only for live objects; staged ones change silently. State is updated before
 * callbacks run, since they may read or change it.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scratch.h"
#include "engine/core/World.h"

namespace eng {

namespace {
uint64_t gNextId = 1;
}

SceneObject::SceneObject(World* world, std::string n) : name(std::move(n)), world_(world), id_(gNextId++) {}
SceneObject::~SceneObject() = default;

int SceneObject::sceneId() const {
    const Transform* t = &transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->sceneId_;
}

// Back pointers and the list entry come first, so Awake can already use them and find the
// component through GetComponent.
Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform = &transform;
    components_.push_back(std::move(c));
    if (!staged_) {
        world_->Register(raw);
        if (activeInHierarchy_) {
            raw->awoken_ = true;
            raw->Awake();
            // Awake may have disabled or destroyed the component or deactivated the object, hence
            // all three checks after it.
            if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_) world_->CallEnable(raw);
        }
    }
    return raw;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void SceneObject::OnParentChanged() {
    Transform* p = transform.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        // Still recurse: a child may differ if it was re-parented from an inactive branch.
        for (Transform* c : transform.children()) c->gameObject()->RefreshActive(now);
        return;
    }
    activeInHierarchy_ = now;
    // An object waiting for destruction also flips its flag without telling the World.
    if (!staged_ && !destroyPending_) {
        if (now)
            world_->OnBecameActive(this);
        else
            world_->OnBecameInactive(this);
    }
    // Copy: callbacks above may re-parent children.
    Scratch<Transform*> kids;
    kids->assign(transform.children().begin(), transform.children().end());
    for (Transform* c : *kids) c->gameObject()->RefreshActive(now);
}

std::string SceneObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace eng
