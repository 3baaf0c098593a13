#pragma once
// Collision shapes attached to scene objects.
//
// A collider joins the physics world while its object is active and the collider is enabled.
// It belongs to the nearest Rigidbody on its object or above it; without one it is static and
// follows its transform (moved, turned or scaled by code or animation). Shape fields (center,
// size, radius ...) may be changed at any time; the change is picked up before the next query
// or physics step.
//
// Trigger colliders never push anything: they report OnTriggerEnter when a collider belonging to
// a rigid body starts to overlap them (or they belong to a body and start to overlap anything).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace eng {

class Rigidbody;
namespace detail {
struct ColliderState;
class PhysicsScene;
}  // namespace detail

struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center;  // offset of the shape in the object's local space (scaled with it)

    void Describe(Describer& d);

    // The body this collider moves with, null while static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (empty at the origin while out of the world).
    Bounds bounds() const;
    // Point of the shape nearest `p` (p itself when inside). Needs the collider in the world;
    // triangle meshes, which have no inside, answer p.
    Vec3 ClosestPoint(Vec3 p) const;
    // Order in which colliders were created; ties between equal query distances follow it.
    uint64_t creationOrder() const { return order_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class detail::PhysicsScene;
    friend struct detail::ColliderState;
    enum class Kind { Box, Sphere, Capsule, Mesh };
    explicit Collider(Kind kind);
    Kind kind_;

private:
    uint64_t order_;
    std::unique_ptr<detail::ColliderState> state_;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 size{1, 1, 1};
    void Describe(Describer& d);
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;
    void Describe(Describer& d);
};

// A cylinder with round caps; `height` includes the caps. direction: 0 = x, 1 = y, 2 = z.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    void Describe(Describer& d);
};

// Triangles in the collider's local space (before the object's scale).
struct ColliderMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle; empty: the vertices are a point cloud (convex only)
};

// A content description of a mesh, e.g. {"primitive": "Torus", "radius": 1, "thickness": 0.1},
// turned into triangles by the mesh provider (the drawing module installs one).
struct ColliderMeshDescription {
    Json value;
    bool empty() const { return value.is_null(); }
};
template <>
struct FieldCodec<ColliderMeshDescription> {
    static void Read(const Json& j, ColliderMeshDescription& out, LoadContext& ctx, const std::string& path);
};

// A triangle mesh, or its convex hull with `convex` set. Triangle meshes are for static level
// geometry: on a rigid body the hull is used instead (a body cannot be hollow).
// Where the triangles come from, first that exists: `sharedMesh`; what `meshProvider` returns
// (the drawing module reads the sibling mesh filter, or builds `mesh`); nothing (no shape, a
// warning once).
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    bool convex = false;
    std::shared_ptr<const ColliderMesh> sharedMesh;
    ColliderMeshDescription mesh;
    void Describe(Describer& d);

    // Rebuilds the shape from the current source (after the mesh it reads has changed).
    void RefreshMesh();
    // The triangles in use, null while none could be found.
    std::shared_ptr<const ColliderMesh> resolvedMesh() const;

    using MeshProvider = std::function<std::shared_ptr<const ColliderMesh>(const MeshCollider&)>;
    static inline MeshProvider meshProvider;

private:
    friend class detail::PhysicsScene;
    uint32_t meshRevision_ = 0;
};

}  // namespace eng
