/*
 * Keeps objects alive through owning pointers in objects_, while components_ is a flat list of raw
 * pointers that the frame passes walk by index. A component enters that list through Register,
 * then gets Awake and OnEnable when its object is active, and Start on a later pass. Destruction
 * has two stages: an object is first marked, which hides it from queries, then DestroyNow runs its
 * callbacks and Compact frees the memory. Raw pointers must leave components_ before the object
 * that owns the component is freed, because the clean-up reads through them.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {
World* gWorld = nullptr;
}

// The newest world becomes the current one. The destructor clears the pointer only if it still
// names this world, so an older world going away leaves a newer one current.
World::World() { gWorld = this; }

// Only roots are passed to DestroyNow, which reaches the children by recursion. The raw pointer
// list is emptied before objects_ frees what it points to.
World::~World() {
    // Tear down in reverse creation order with the usual callbacks, so components can let go
    // of what they hold.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it && !(*it)->transform.parent()) DestroyNow(it->get());
    sequences_.StopEverything();
    components_.clear();
    objects_.clear();
    if (gWorld == this) gWorld = nullptr;
}

World* World::Current() { return gWorld; }

SceneObject* World::Create(std::string name, Transform* parent, bool staged) {
    auto obj = std::make_unique<SceneObject>(this, std::move(name));
    SceneObject* raw = obj.get();
    // A child of a staged parent is staged too, whatever the caller passed, so a tree under
    // construction cannot go live in part.
    raw->staged_ = staged || (parent && parent->gameObject()->staged_);
    raw->sceneId_ = activeScene_;
    objects_.push_back(std::move(obj));
    byId_.emplace(raw->id_, raw);
    ++liveObjects_;
    if (parent) raw->transform.SetParent(parent, false);
    return raw;
}

void World::ActivateStaged(SceneObject* root) {
    std::vector<SceneObject*> order;
    auto collect = [&](auto&& self, SceneObject* o) -> void {
        order.push_back(o);
        for (Transform* c : o->transform.children()) self(self, c->gameObject());
    };
    collect(collect, root);
    // The whole tree is registered before the first Awake runs, so an Awake can already find
    // components further down the tree with FindObjectOfType. The order is parents before
    // children.
    for (SceneObject* o : order) {
        o->staged_ = false;
        for (auto& c : o->components_) Register(c.get());
    }
    for (SceneObject* o : order)
        if (o->activeInHierarchy_ && !o->destroyPending_) OnBecameActive(o);
}

void World::Register(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    components_.push_back(c);
}

void World::CallEnable(Component* c) {
    if (c->onEnableCalled_) return;
    // The flag is set before the callback, so a nested call returns at once. It also pairs the
    // callbacks: OnDisable follows only an earlier OnEnable.
    c->onEnableCalled_ = true;
    c->OnEnable();
}

void World::CallDisable(Component* c) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    c->OnDisable();
}

void World::OnBecameActive(SceneObject* obj) {
    // Index loop: Awake may add components to this very object.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_) continue;
        // Awake runs once, even for a disabled component. The conditions for OnEnable are tested
        // afterwards because Awake may itself disable or destroy the component or hide the object.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->destroyed_ && obj->activeInHierarchy_) CallEnable(c);
    }
}

void World::OnBecameInactive(SceneObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        CallDisable(c);
        // Hiding an object ends the sequences of its components.
        sequences_.StopAll(c);
    }
}

// Marks the whole subtree, so queries that test the flag skip the children as well, although only
// the object passed to Destroy is queued.
void World::MarkPending(SceneObject* obj) {
    obj->destroyPending_ = true;
    for (Transform* c : obj->transform.children()) MarkPending(c->gameObject());
}

void World::Destroy(SceneObject* obj) {
    if (!obj || obj->destroyPending_) return;
    MarkPending(obj);
    pending_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (std::find(pendingComponents_.begin(), pendingComponents_.end(), c) == pendingComponents_.end())
        pendingComponents_.push_back(c);
}

void World::DestroyNow(SceneObject* obj) {
    if (obj->dead_) return;
    obj->destroyPending_ = true;
    obj->dead_ = true;
    // The id goes before any callback runs, so FindById already returns null for this object
    // inside its own OnDisable and OnDestroy.
    byId_.erase(obj->id_);
    for (auto& c : obj->components_) {
        if (c->destroyed_) continue;
        if (c->onEnableCalled_) CallDisable(c.get());
        if (c->awoken_) c->OnDestroy();
        sequences_.StopAll(c.get());
        c->destroyed_ = true;
    }
    // A copy is needed: each child removes itself from this object's children_ as it is destroyed,
    // which would upset a walk over the original.
    auto kids = obj->transform.children();
    for (Transform* k : kids) DestroyNow(k->gameObject());
    if (Transform* p = obj->transform.parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform), sib.end());
        obj->transform.parent_ = nullptr;
    }
    needsCompact_ = true;
}

void World::Compact() {
    if (!needsCompact_) return;
    if (iterating_ > 0) {
        // A lifecycle pass is walking the list by index: blank the entries, erase them later.
        for (Component*& c : components_)
            if (c && c->destroyed_ && c->gameObject->dead_) c = nullptr;
    } else {
        needsCompact_ = false;
        components_.erase(
            std::remove_if(components_.begin(), components_.end(),
                           [](Component* c) { return c == nullptr || (c->destroyed_ && c->gameObject->dead_); }),
            components_.end());
    }
    // Objects go after the component entries, since freeing an object frees its components and the
    // tests above read both. With 10 objects of which 3 are dead, the count drops by 3.
    size_t before = objects_.size();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<SceneObject>& o) { return o->dead_; }),
                   objects_.end());
    liveObjects_ -= before - objects_.size();
}

void World::DestroyImmediate(SceneObject* obj) {
    if (!obj) return;
    DestroyNow(obj);
    // Pending lists may name the object or its children: drop them.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](SceneObject* p) { return p->destroyPending_; }),
                   pending_.end());
    Compact();
}

void World::RunDestroy() {
    // Callbacks may queue further destruction, so this repeats until both lists are empty. Each
    // round moves the lists into locals, which keeps new entries out of the vectors being walked.
    while (!pending_.empty() || !pendingComponents_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            if (c->onEnableCalled_) CallDisable(c);
            if (c->awoken_) c->OnDestroy();
            sequences_.StopAll(c);
            c->destroyed_ = true;
            needsCompact_ = true;
        }
        auto objs = std::move(pending_);
        pending_.clear();
        // Only the topmost pending objects: their children go with them.
        std::vector<SceneObject*> top;
        // If a child was queued first and its parent later, both are listed here. Only the parent
        // is kept, and DestroyNow takes the child with it.
        for (SceneObject* o : objs) {
            Transform* p = o->transform.parent();
            if (!p || !p->gameObject()->destroyPending_) top.push_back(o);
        }
        for (SceneObject* o : top) DestroyNow(o);
    }
    // Drop destroyed components from their objects, then the objects.
    if (needsCompact_) {
        for (auto& o : objects_) {
            auto& cs = o->components_;
            if (o->destroyPending_) continue;
            bool any = false;
            for (auto& c : cs) any |= c->destroyed_;
            if (!any) continue;
            // Compact removes only components of dead objects, so those destroyed singly on a
            // living object are handled here. The raw pointers go first, as the next erase frees
            // the components.
            components_.erase(
                std::remove_if(components_.begin(), components_.end(),
                               [o = o.get()](Component* c) { return c && c->gameObject == o && c->destroyed_; }),
                components_.end());
            cs.erase(
                std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return c->destroyed_; }),
                cs.end());
        }
    }
    Compact();
}

void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    // The mark goes on the root because Roots compares the scene id of roots only, so the whole
    // tree is kept.
    obj->transform.root()->gameObject()->sceneId_ = kPersistentScene;
}

std::vector<SceneObject*> World::Roots(int sceneId) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyPending_ && !o->staged_ && !o->transform.parent() && o->sceneId_ == sceneId)
            out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::AllRoots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyPending_ && !o->staged_ && !o->transform.parent()) out.push_back(o.get());
    return out;
}

void World::DestroyScene(int sceneId) {
    for (SceneObject* r : Roots(sceneId)) DestroyNow(r);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](SceneObject* p) { return p->destroyPending_; }),
                   pending_.end());
    Compact();
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyPending_ && !o->staged_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyPending_ && !o->staged_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

SceneObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (!o->destroyPending_ && !o->staged_ && o->activeInHierarchy_ && o->name == path) return o.get();
        return nullptr;
    }
    // For "A/B/C" the root must be named "A" and "B/C" is looked up below it. If one root "A" has
    // no such path, the next root of that name is tried.
    std::string_view rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyPending_ || o->staged_ || o->transform.parent() || o->name != rootName) continue;
        if (Transform* t = o->transform.Find(path.substr(slash + 1)); t && t->gameObject()->activeInHierarchy_)
            return t->gameObject();
    }
    return nullptr;
}

SceneObject* World::FindById(uint64_t id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->destroyPending_ ? it->second : nullptr;
}

void World::RunStart() {
    ++iterating_;
    // Index loop: Start may create components, which start in this same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // A component skipped here keeps started_ false, so it gets its Start on a later pass once
        // it is enabled and its object active.
        if (!c || c->started_ || !c->enabled_ || c->destroyed_ || !c->gameObject->activeInHierarchy_ ||
            c->gameObject->destroyPending_)
            continue;
        c->started_ = true;
        c->Start();
    }
    --iterating_;
}

void World::RunUpdate() {
    ++iterating_;
    // The count is fixed up front, so components added during the pass wait for the next one.
    // Compact blanks entries instead of erasing them while iterating_ is above zero, hence the
    // null test.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject->activeInHierarchy_) c->Update();
    }
    --iterating_;
}

void World::RunLateUpdate() {
    ++iterating_;
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject->activeInHierarchy_) c->LateUpdate();
    }
    --iterating_;
}

void World::BroadcastApplicationPause(bool paused) {
    ++iterating_;
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        // Neither enabled_ nor started_ is tested, so disabled components on active objects hear
        // of the pause too.
        if (c && !c->destroyed_ && c->gameObject->activeInHierarchy_) c->OnApplicationPause(paused);
    }
    --iterating_;
}

// Counts list entries, so disabled components are included, as are blanked entries until the next
// full Compact.
size_t World::componentCount() const { return components_.size(); }

}  // namespace eng
