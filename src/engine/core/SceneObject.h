#pragma once
// A node of the scene: a name, a tag, a layer, an active flag, a transform and its components.
// Objects are created and owned by the World and destroyed by it (deferred to the end of the
// frame), so a pointer taken during a frame stays valid until that frame's destruction step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class World;

class SceneObject {
public:
    SceneObject(World* world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    World* world() const { return world_; }
    uint64_t id() const { return id_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyPending_; }
    // Id of the scene the object belongs to (its root's); kPersistentScene for kept objects.
    int sceneId() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform.children())
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same, appended to `out` (a list the caller keeps, so a frame need not allocate one).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        CollectInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child `i` in order, or null when there is no such child.
    SceneObject* child(int i) const {
        Transform* t = transform.GetChild(i);
        return t ? t->gameObject() : nullptr;
    }

    // Path of names from the root, "A/B/C".
    std::string Path() const;

    // Something this object was built from (a template), held for as long as the object lives.
    void KeepSource(std::shared_ptr<const void> source) { source_ = std::move(source); }

private:
    std::shared_ptr<const void> source_;
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* ch : transform.children()) ch->gameObject()->CollectInChildren(out, includeInactive);
    }
    Component* Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    World* world_;
    uint64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dead_ = false;    // callbacks done, memory freed at the next compaction
    bool staged_ = false;  // built by a loader, not yet live
    int sceneId_ = 0;      // meaningful on roots
    std::vector<std::unique_ptr<Component>> components_;
};

// Child `i` of `o`, or null when `o` is null or has no such child: layouts address parts of a
// screen by position ("child 2 of the next button") and may leave any of them out.
inline SceneObject* ChildAt(const SceneObject* o, int i) { return o ? o->child(i) : nullptr; }

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}

}  // namespace eng
