#pragma once
// The object pool: templates spawned at a position and rotation, handed back one by one or all
// at once. A returned instance is hidden and handed out again by the next Spawn of the same
// template; its components hear OnDespawn and OnSpawn, since Awake and Start ran only once.
// Instances belong to the scene they were spawned in and go with it.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Resources.h"

namespace eng {

class SceneObject;
class Transform;

class ObjectPool {
public:
    static SceneObject* Spawn(const std::shared_ptr<const Template>& t, Vec3 position, Quat rotation,
                              Transform* parent = nullptr);
    // With the position and rotation stored in the template.
    static SceneObject* Spawn(const std::shared_ptr<const Template>& t, Transform* parent = nullptr);
    static void Despawn(SceneObject* instance);
    // The pooled instance `o` is part of (itself or the nearest object above it that the pool
    // handed out), or null when `o` did not come from the pool.
    static SceneObject* InstanceOf(SceneObject* o);
    static void ReturnAll();
    static size_t InUse();
    static size_t Free();
};

}  // namespace eng
