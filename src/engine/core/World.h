#pragma once
// Owns every scene object and drives the component lifecycle in creation order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/time/Sequence.h"

namespace eng {

constexpr int kPersistentScene = -1;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // A new object under `parent` (or a root of the active scene). `staged` objects are built
    // by loaders and stay out of the lifecycle until ActivateStaged.
    SceneObject* Create(std::string name, Transform* parent = nullptr, bool staged = false);
    // Makes a staged tree live: registers its components, then Awake / OnEnable where active.
    void ActivateStaged(SceneObject* root);

    // Deferred to the destruction step of the frame.
    void Destroy(SceneObject* obj);
    void Destroy(Component* c);
    // At once; never from inside a component callback of the object itself.
    void DestroyImmediate(SceneObject* obj);
    void DontDestroyOnLoad(SceneObject* obj);
    void AssignScene(SceneObject* root, int sceneId) { root->sceneId_ = sceneId; }

    // Scene bookkeeping: new roots join the active scene.
    int activeScene() const { return activeScene_; }
    void SetActiveScene(int id) { activeScene_ = id; }
    std::vector<SceneObject*> Roots(int sceneId) const;
    std::vector<SceneObject*> AllRoots() const;
    // Destroys every root of the scene at once (scene change).
    void DestroyScene(int sceneId);

    // Queries over live objects.
    SceneObject* FindWithTag(std::string_view tag) const;  // active only
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view nameOrPath) const;  // active only
    // The live object with this id (one hash probe); null once it is gone or queued for
    // destruction.
    SceneObject* FindById(uint64_t id) const;
    // Components of a type on live objects, in creation order. Objects queued for destruction
    // are skipped: they are as good as gone, and a newer instance may already stand beside them.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (Findable(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (Findable(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Frame steps.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroy();
    void BroadcastApplicationPause(bool paused);
    // Calls f on every live, active and enabled component, in creation order.
    template <class F>
    void ForEachActive(F&& f) {
        for (size_t i = 0, n = components_.size(); i < n; ++i) {
            Component* c = components_[i];
            if (c && c->enabled_ && !c->destroyed_ && c->gameObject->activeInHierarchy()) f(c);
        }
    }

    SequenceScheduler& sequences() { return sequences_; }
    size_t objectCount() const { return liveObjects_; }
    size_t componentCount() const;

private:
    friend class SceneObject;
    friend class Component;
    void Register(Component* c);
    void OnBecameActive(SceneObject* obj);
    void OnBecameInactive(SceneObject* obj);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void DestroyNow(SceneObject* obj);
    void MarkPending(SceneObject* obj);
    void Compact();
    static bool Findable(const Component* c, bool includeInactive) {
        return c && !c->destroyed_ && !c->gameObject->destroyPending_ &&
               (includeInactive || c->gameObject->activeInHierarchy());
    }

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::unordered_map<uint64_t, SceneObject*> byId_;
    std::vector<Component*> components_;
    std::vector<SceneObject*> pending_;
    std::vector<Component*> pendingComponents_;
    SequenceScheduler sequences_;
    int activeScene_ = 0;
    size_t liveObjects_ = 0;
    bool needsCompact_ = false;
    int iterating_ = 0;  // >0 while a lifecycle pass walks components_
};

}  // namespace eng
