/*
 * Connects collider components to the physics scene. Each collider owns a ColliderState that
 * points back to it and carries the scene, body, shape and world pose. Enabling hands the collider
 * to the current scene and disabling takes it out of the scene it joined. Geometry questions are
 * answered from that state, after a sync when autoSyncTransforms is on.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"

namespace eng {

namespace {
// Only ever counts up, so a number is not reused when a collider is destroyed.
uint64_t gNextColliderOrder = 1;
}

Collider::Collider(Kind kind)
    : kind_(kind), order_(gNextColliderOrder++), state_(std::make_unique<detail::ColliderState>()) {
    state_->collider = this;
}

Collider::~Collider() {
    // Also when unregistered: a callback still queued this frame may name it.
    if (auto* scene = state_->scene ? state_->scene : detail::PhysicsScene::Current()) scene->ForgetCollider(this);
}

void Collider::Describe(Describer& d) {
    d.field("isTrigger", isTrigger);
    d.field("center", center);
}

void Collider::OnEnable() {
    if (auto* scene = detail::PhysicsScene::Current()) scene->AddCollider(this);
}

void Collider::OnDisable() {
    // Uses the scene recorded in the state rather than the current one, and does nothing when the
    // collider is in none.
    if (state_->scene) state_->scene->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->body ? state_->body->rb : nullptr; }

Bounds Collider::bounds() const {
    if (!state_->registered || !state_->shape) return {};
    if (auto* scene = detail::PhysicsScene::Current(); scene && Physics::autoSyncTransforms) scene->Sync();
    btVector3 lo, hi;
    state_->shape->getAabb(state_->world, lo, hi);
    return {detail::FromBt(lo), detail::FromBt(hi)};
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
    auto* scene = detail::PhysicsScene::Current();
    if (!scene || !state_->registered || !state_->shape) return p;
    if (Physics::autoSyncTransforms) scene->Sync();
    return detail::FromBt(scene->ClosestPointOn(*state_, detail::ToBt(p)));
}

void BoxCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.field("size", size);
}

void SphereCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.field("radius", radius);
}

void CapsuleCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.field("radius", radius);
    d.field("height", height);
    d.field("direction", direction);
}

void MeshCollider::Describe(Describer& d) {
    Collider::Describe(d);
    d.field("convex", convex);
    d.field("mesh", mesh);
}

// Nothing is rebuilt here; the raised revision marks the shape as out of date for PhysicsScene,
// which can read it as a friend.
void MeshCollider::RefreshMesh() { ++meshRevision_; }

std::shared_ptr<const ColliderMesh> MeshCollider::resolvedMesh() const {
    // With sharedMesh set the provider is not called, even if `mesh` holds a description. The
    // provider is shared by all mesh colliders and gets this one as its argument to tell them
    // apart.
    if (sharedMesh) return sharedMesh;
    if (meshProvider) return meshProvider(*this);
    return nullptr;
}

void FieldCodec<ColliderMeshDescription>::Read(const Json& j, ColliderMeshDescription& out, LoadContext& ctx,
                                               const std::string& path) {
    if (j.is_null()) {
        out.value = nullptr;
        return;
    }
    if (!j.is_object()) ctx.Fail(path, "expected a mesh description record, found " + JsonKindName(j));
    // Only the primitive's name is checked here. Other keys, such as a radius, are stored
    // unchecked with the whole record.
    if (!j.contains("primitive") || !j["primitive"].is_string())
        ctx.Fail(path + ".primitive", "expected the name of a primitive mesh");
    out.value = j;
}

ENG_COMPONENT(BoxCollider);
ENG_COMPONENT(SphereCollider);
ENG_COMPONENT(CapsuleCollider);
ENG_COMPONENT(MeshCollider);

}  // namespace eng
