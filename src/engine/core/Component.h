#pragma once
// Base of every behaviour attached to a scene object. The World calls the lifecycle hooks in the
// frame order of the engine: Awake when the object first becomes active, OnEnable/OnDisable as
// it is shown and hidden, Start before the first Update, then Update and LateUpdate every frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Sequence.h"

namespace eng {

class SceneObject;
class Transform;
class World;
struct TypeInfo;
struct Collision;
class Collider;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    const TypeInfo* typeInfo = nullptr;  // set when created through the registry

    // Name the registry knows the type by ("" for unregistered helper components).
    std::string_view TypeName() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Called by physics and particles.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnParticleCollision(SceneObject* /*other*/) {}
    // Called by the object pool when an instance is handed out again or returned.
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}

    // Sequences run until they finish, are stopped, or this component goes away (or its object
    // is hidden). A sequence runs at once up to its first wait.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class SceneObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool registered_ = false;  // in the world's update list
    bool onEnableCalled_ = false;
};

}  // namespace eng
