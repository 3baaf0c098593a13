#pragma once
// Physics queries and world settings.
//
// Every query first brings colliders up to date with their transforms (see autoSyncTransforms),
// so a cast sees where things are now, not where the last physics step left them. Colliders of
// hidden objects and disabled colliders are out of the world and never hit.
//
// Multi-hit results are sorted by distance; equal distances keep the order in which the colliders
// were created. A cast that starts inside a collider reports it at distance 0 (see BoxCastAll).
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;
namespace detail {
struct ColliderState;
}

ENG_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// Whether a query hits trigger colliders: Default follows Physics::queriesHitTriggers.
ENG_ENUM(QueryTriggerInteraction, Default, Ignore, Collide)

struct RaycastHit {
    Vec3 point;
    Vec3 normal;         // surface normal at the hit, facing the caster
    float distance = 0;  // along the cast direction from its origin
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the rigid body's transform if there is one, else the collider's
    Rigidbody* rigidbody = nullptr;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // points towards the object receiving the callback
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of the contact.
struct Collision {
    SceneObject* gameObject = nullptr;  // the other rigid body's object, else the other collider's
    Transform* transform = nullptr;
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body (null for static colliders)
    std::vector<ContactPoint> contacts;  // in this object's view
    Vec3 relativeVelocity;               // other body's velocity minus this one's, just before the contact
};

struct Physics {
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static inline Vec3 gravity{0, -9.81f, 0};
    // Queries hit trigger colliders unless told otherwise.
    static inline bool queriesHitTriggers = true;
    // When false, queries use the poses of the last physics step or SyncTransforms call.
    static inline bool autoSyncTransforms = true;

    // Closest hit along the ray. Rays that start inside a collider do not hit it.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    // Every collider the ray passes into, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    // Same, into a caller-owned list (cleared first) so a per-frame cast allocates nothing.
    static int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                          int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);

    // An oriented box swept along `direction`: every collider it touches, one hit each, nearest
    // first. A collider the box already overlaps where the sweep starts is hit at distance 0, with
    // the point of that collider nearest the box's centre and the normal facing back along the sweep.
    static std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction,
                                              Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    static int BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& out,
                          Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                          int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    static bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit,
                        Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    // A sphere swept along `direction`, closest hit or all hits (same rules as the box).
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);

    // Colliders overlapping a sphere or an oriented box, in creation order.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::Identity(),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Default);

    // The layer collision matrix: colliders on layers a and b neither touch nor trigger each other
    // while their pair is ignored. Queries are not affected (they take a layer mask).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Restores the matrix to "everything collides".
    static void ResetLayerCollisions();

    // Applies transform, layer and shape changes now (queries do this themselves unless
    // autoSyncTransforms is off).
    static void SyncTransforms();

    // True while a physics world is installed in the running engine.
    static bool available();
};

// Many short casts in one region (a particle system's step): the colliders near the region are
// found once, then each cast tests only those. Valid until colliders change (use it within one
// step of code that does not add, move or remove colliders). Spheres meet boxes as the cube
// around them (up to 0.73 r early at edges and corners), which is plenty for particles.
class CastBatch {
public:
    // Gathers the colliders whose bounds touch the box; false when there are none.
    bool Begin(Vec3 regionMin, Vec3 regionMax, int layerMask,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Closest hit of a sphere (radius 0: a ray) moving from `from` to `to`, among those colliders.
    bool Cast(Vec3 from, Vec3 to, float radius, RaycastHit& hit) const;
    size_t size() const { return candidates_.size(); }

private:
    struct Box {
        Vec3 min, max;
    };
    std::vector<detail::ColliderState*> candidates_;
    std::vector<Box> bounds_;  // each candidate's world bounds, for a quick miss
};

}  // namespace eng
