/*
 * Mirrors colliders and rigid bodies into a Bullet world, steps that world, writes the resulting
 * poses back to the transforms and reports contacts that have just begun. A registered collider
 * gets either a collision object of its own or a part in the shape of the nearest body above it,
 * and a changed set of parts marks that body dirty. Step first runs Sync, which compares transform
 * versions and setting copies with the components and rebuilds dirty bodies, then SyncJoints, the
 * simulation, contact gathering and the write-back. New contacts wait in a queue until
 * DeliverEvents hands them to the components, so handlers run outside the step.
 */
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace eng::detail {

namespace {

// The scene made last. A destructor clears it only while it still points to that same scene, so
// tearing down an older one leaves a newer one current.
PhysicsScene* gScene = nullptr;

// A solid pair counts as touching from 1 cm apart (Bullet keeps contact points a little beyond
// the surfaces), and stays touching while Bullet keeps any point for it, so a resting body
// that jitters by a hair never begins its contact again.
constexpr float kContactBegin = 0.01f;
// A trigger needs real overlap.
constexpr float kTriggerBegin = 0.0f;
// Below these speeds for two seconds a body falls asleep (m/s, rad/s).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.1f;

ProxyInfo* InfoOf(const btCollisionObject* o) { return o ? static_cast<ProxyInfo*>(o->getUserPointer()) : nullptr; }

// Decides whether Bullet may keep a pair at all. Bullet asks when a pair forms, not at each step,
// so a change to any field read here takes effect only once the proxy is refreshed or added again.
bool PairAllowed(const ProxyInfo& a, const ProxyInfo& b) {
    if (!a.body && !b.body) return false;          // static meets static: nothing can happen
    // A trigger riding on a body carries that body in its info, so it does not hear its own body's
    // solids either.
    if (a.body && a.body == b.body) return false;  // parts of one body
    // Kinematic and static solids do not touch each other; triggers still hear them.
    if (!a.dynamic && !b.dynamic && !a.trigger && !b.trigger) return false;
    // A body's bits are the union over its solids, so one suitable layer is enough to let the
    // whole pair through; ChildPairFilter then sorts out the individual parts of a compound.
    return (a.layerBits & b.collideBits) != 0;
}

// Hooks PairAllowed into the pair cache. An object without a ProxyInfo is let through, since there
// is nothing to judge it by.
struct Filter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return PairAllowed(*a, *b);
    }
};

// Children of a body may sit on different layers than the body's object: the matrix is checked
// per child shape too.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderState*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderState*>(s1->getUserPointer());
    // A shape with no collider state behind it is not filtered here.
    if (!a || !b) return true;
    return (LayerRow(a->layer) & LayerBit(b->layer)) != 0;
}

// Collects the objects whose broadphase boxes meet a given box. The list is the caller's: out must
// be set before the test, and nothing here empties it first.
struct AabbGather final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// A rigid pose without the transform's scale, because Bullet's transforms here are meant to hold
// only turn and place.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Equal within a micron (1e-12 is the squared distance) and about a thousandth of a radian. The
// dot product is taken absolute because q and -q are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

// Calls f on each enabled, living component of an active object. The state is looked at again
// before each call, since an earlier handler may have disabled or destroyed a later component.
template <class F>
void ForComponents(SceneObject* o, F&& f) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) return;
    auto& comps = o->components();
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->enabled() || c->destroyed()) continue;
        // A handler may have switched the whole object off; its remaining components then hear
        // nothing.
        if (!o->activeInHierarchy()) return;
        f(c);
    }
}

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
template <class F>
void ForTargets(const ColliderState& s, F&& f) {
    SceneObject* own = s.collider->gameObject;
    ForComponents(own, f);
    if (s.body && s.body->rb->gameObject != own) ForComponents(s.body->rb->gameObject, f);
}

// Orders colliders by age rather than by address, so that pairs and events come out in an order
// that does not depend on where the states lie in memory.
bool OrderLess(const ColliderState* a, const ColliderState* b) {
    return a->collider->creationOrder() < b->collider->creationOrder();
}

}  // namespace

// Bullet places a body by its centre of mass, the engine by its object's origin. With com (0, 1,
// 0) and an unturned body at (0, 5, 0), the object is at (0, 4, 0).
btTransform BodyState::ObjectPose() const {
    return body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -com);
}

PhysicsScene* PhysicsScene::Current() { return gScene; }

PhysicsScene::PhysicsScene() {
    // Bullet's pools are made at once for 4096 touching pairs (4.4 MB); the game's scenes touch
    // far fewer at once, and a pool that runs full only takes further entries from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // The pair cache keeps only a raw pointer to the filter, so the scene owns it for as long as
    // the world is in use.
    filter_ = std::make_unique<Filter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static colliders are moved by hand when their transforms change; Bullet need not refresh
    // every box every step.
    world_->setForceUpdateAllAabbs(false);
    gravity_ = Physics::gravity;
    world_->setGravity(ToBt(gravity_));
    layerRevision_ = LayerMatrixRevision();
    // These two are globals of Bullet, shared by the whole process, which is why the destructor
    // has to reset them.
    gCompoundChildShapePairCallback = ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = ChildPairFilter;
    gScene = this;
}

PhysicsScene::~PhysicsScene() {
    // Joints go first: a constraint refers to its bodies, and DropConstraint still needs the world
    // and the joint's body states.
    for (JointState* j : joints_) {
        DropConstraint(*j);
        j->scene = nullptr;
    }
    joints_.clear();
    // Components may outlive the world (a scene torn down after the system): leave them unplaced.
    for (BodyState* b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->inWorld = false;
        b->registered = false;
        b->scene = nullptr;
        b->dirty = true;
        b->solids.clear();
        b->triggers.clear();
    }
    for (ColliderState* c : colliders_) {
        if (c->inWorld) world_->removeCollisionObject(c->object.get());
        c->inWorld = false;
        c->registered = false;
        c->scene = nullptr;
        c->body = nullptr;
        c->child = -1;
    }
    if (gScene == this) {
        gScene = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

// ---- Membership ------------------------------------------------------------------------------

BodyState* PhysicsScene::FindOwner(const Collider* c) const {
    if (bodyByObject_.empty()) return nullptr;
    // Climbs from the collider's own object to the nearest one with a registered body, so a body
    // on the object itself wins over one further up. Null means the collider stands alone as a
    // static one.
    for (const Transform* t = c->transform; t; t = t->parent())
        if (auto it = bodyByObject_.find(t->gameObject()); it != bodyByObject_.end()) return it->second;
    return nullptr;
}

// Recomputes where the shape sits from the transform. Scale has no place in this pose; a changed
// scale is handled by building the shape again.
void PhysicsScene::UpdatePose(ColliderState& s) {
    const Transform& t = *s.collider->transform;
    s.world.setOrigin(ToBt(t.TransformPoint(s.collider->center)));
    s.world.setRotation(ToBt(t.rotation()));
}

// Copies what the pair filter reads. Run it after body, trigger or layer changes, and refresh the
// proxy too if the object is already in the world.
void PhysicsScene::RefreshInfo(ColliderState& s) {
    s.info.kind = ProxyInfo::Kind::Collider;
    s.info.collider = &s;
    s.info.trigger = s.trigger;
    s.info.body = s.body;
    s.info.dynamic = s.body && !s.body->isKinematic;
    s.info.layerBits = LayerBit(s.layer);
    s.info.collideBits = LayerRow(s.layer);
}

// Gathers the layers of all solids into one set of bits. A body without solids keeps both masks at
// zero, so PairAllowed refuses it every pair.
void PhysicsScene::RefreshInfo(BodyState& b) {
    b.info.kind = ProxyInfo::Kind::Body;
    b.info.body = &b;
    b.info.collider = nullptr;
    b.info.trigger = false;
    b.info.dynamic = !b.isKinematic;
    b.info.layerBits = 0;
    b.info.collideBits = 0;
    for (ColliderState* s : b.solids) {
        b.info.layerBits |= LayerBit(s->layer);
        b.info.collideBits |= LayerRow(s->layer);
    }
}

// Puts a static collider or a trigger into the world under its own collision object. The object is
// made once and reused later; its user pointer leads to s.info, so the state must stay at its
// address.
void PhysicsScene::AddOwnObject(ColliderState& s) {
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserPointer(&s.info);
    }
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(s.world);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // A trigger riding on a body must keep testing while the world around it sleeps.
    s.object->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(s.object.get());
    s.inWorld = true;
    // A static newcomer may overlap bodies that are asleep, and they would not notice it until
    // woken. A trigger on a body has no such effect and skips this.
    if (!s.body) {
        btVector3 lo, hi;
        s.shape->getAabb(s.world, lo, hi);
        WakeAround(lo, hi);
    }
}

// Does nothing for a collider that has no object in the world, so Unplace can call it for solids
// that are part of a body as well.
void PhysicsScene::RemoveOwnObject(ColliderState& s) {
    if (!s.inWorld) return;
    btVector3 lo, hi;
    // The box is measured at the pose Bullet last had, and before the shape is replaced, because
    // sleepers rest against the old place and not the new one.
    s.shape->getAabb(s.object->getWorldTransform(), lo, hi);
    world_->removeCollisionObject(s.object.get());
    s.inWorld = false;
    // Whatever rested on it must fall now (a cut pin, a hidden floor).
    WakeAround(lo, hi);
}

// Gives an unplaced collider its home. Triggers and ownerless colliders enter the world at once; a
// solid with an owner only joins its list, and RebuildBody puts it into the shape later. It uses
// s.world as it stands, so callers that moved the collider run UpdatePose first.
void PhysicsScene::Place(ColliderState& s, BodyState* owner) {
    s.body = owner;
    s.child = -1;
    if (s.collider->kind_ == Collider::Kind::Mesh) {
        // Triangles off a body, the hull on one.
        bool wantTriangles = !static_cast<MeshCollider*>(s.collider)->convex && !owner;
        // A mesh not marked convex that gains a body holds Triangles while none are wanted, so it
        // is built again; losing the body turns it back. With no shape built yet there is nothing
        // to convert.
        if ((s.shapeKind == ShapeKind::Triangles) != wantTriangles && s.shapeKind != ShapeKind::None) BuildShape(s);
    }
    RefreshInfo(s);
    // Sync tries again for each entry of this list, and the search keeps a collider from being
    // queued twice.
    if (!s.shape) {
        // A mesh collider whose mesh is not there yet (its mesh filter may wake after it).
        if (std::find(waitingMeshes_.begin(), waitingMeshes_.end(), &s) == waitingMeshes_.end())
            waitingMeshes_.push_back(&s);
        return;
    }
    if (s.trigger || !owner) {
        AddOwnObject(s);
        if (owner) owner->triggers.push_back(&s);
    } else {
        owner->solids.push_back(&s);
        MarkDirty(*owner);
    }
}

// Undoes Place but leaves the collider registered, so a new Place can follow. Losing a solid
// changes the body's shape and mass and marks it dirty; losing a trigger does not. A collider
// still waiting for its mesh is in neither list.
void PhysicsScene::Unplace(ColliderState& s) {
    RemoveOwnObject(s);
    if (BodyState* b = s.body) {
        if (auto it = std::find(b->triggers.begin(), b->triggers.end(), &s); it != b->triggers.end()) {
            b->triggers.erase(it);
        } else if (auto it2 = std::find(b->solids.begin(), b->solids.end(), &s); it2 != b->solids.end()) {
            b->solids.erase(it2);
            MarkDirty(*b);
        }
    }
    s.body = nullptr;
    s.child = -1;
}

void PhysicsScene::AddCollider(Collider* c) {
    ColliderState& s = *c->state_;
    if (s.registered) return;
    s.registered = true;
    s.scene = this;
    // The slot is the collider's index in the list, which lets RemoveCollider take it out without
    // a search.
    s.slot = colliders_.size();
    colliders_.push_back(&s);
    // These copies are what Sync compares with the component to find changes; they must describe
    // the state the collider is placed in.
    s.layer = c->gameObject->layer;
    s.trigger = c->isTrigger;
    s.center = c->center;
    s.version = c->transform->version();
    // A shape left from an earlier registration is used again if both its key and its scale still
    // fit.
    if (!s.shape || !(MakeKey(*c) == s.key) || !(c->transform->lossyScale() == s.scale)) BuildShape(s);
    UpdatePose(s);
    Place(s, FindOwner(c));
}

void PhysicsScene::RemoveCollider(Collider* c) {
    ColliderState& s = *c->state_;
    if (!s.registered) return;
    Unplace(s);
    // Forgetting the pairs means that a collider switched off and on while touching something
    // begins that contact anew.
    DropPairs(&s);
    std::erase(waitingMeshes_, &s);
    // The last entry takes the freed slot. With five colliders and slot 1 leaving, the one in slot
    // 4 moves to 1. If the leaving collider is itself the last, it is written onto itself and then
    // popped.
    colliders_[s.slot] = colliders_.back();
    colliders_[s.slot]->slot = s.slot;
    colliders_.pop_back();
    s.registered = false;
    s.scene = nullptr;
}

// For a collider whose state is going away, as queued events may still point to it. They are
// blanked and not erased, because DeliverEvents may be walking the list by index at that moment;
// it skips an event with a null side. This runs even if the collider was already unregistered.
void PhysicsScene::ForgetCollider(Collider* c) {
    RemoveCollider(c);
    ColliderState* s = c->state_.get();
    for (Event& e : events_) {
        if (e.a == s) e.a = nullptr;
        if (e.b == s) e.b = nullptr;
    }
}

void PhysicsScene::DropPairs(const ColliderState* s) {
    // Erasing this way keeps the remaining pairs in order, which the binary search in
    // GatherContacts relies on.
    std::erase_if(touching_, [s](const Pair& p) { return p.a == s || p.b == s; });
}

void PhysicsScene::MarkDirty(BodyState& b) {
    // The dirty flag also means "already queued", so a body that loses three solids in a row is
    // listed and rebuilt once.
    if (!b.registered || b.dirty) return;
    b.dirty = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsScene::AddBody(Rigidbody* rb) {
    BodyState& b = *rb->state_;
    if (b.registered) return;
    b.registered = true;
    b.scene = this;
    b.slot = bodies_.size();
    bodies_.push_back(&b);
    // Must be in the map before the loop below, since FindOwner looks the body up there.
    bodyByObject_[rb->gameObject] = &b;
    bool fresh = !b.body;
    if (fresh) {
        // Mass 1 and the empty shape are only placeholders; RebuildBody sets both before the body
        // enters the world. The Bullet body is kept across removal and made only once.
        btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &b.empty);
        b.body = std::make_unique<btRigidBody>(ci);
        b.body->setUserPointer(&b.info);
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    }
    b.isKinematic = rb->isKinematic;
    // Colliders already in the world on this object and below now move with the body.
    for (Collider* c : rb->gameObject->GetComponentsInChildren<Collider>()) {
        ColliderState& s = *c->state_;
        // A collider with another body nearer to it stays with that one. Colliders not yet
        // registered are left to AddCollider, which finds this body itself.
        if (!s.registered || s.body == &b || FindOwner(c) != &b) continue;
        Unplace(s);
        Place(s, &b);
    }
    // Done here and not left to the next Sync, so the body is in the world on return. Placing the
    // solids may have queued it too, but the rebuild clears the flag and Sync then passes over the
    // entry.
    RebuildBody(b);
    // After the rebuild, because ApplySettings zeroes the velocity of a kinematic body. The
    // pending values are those RemoveBody saved, so a body switched off and on again keeps its
    // motion.
    b.body->setLinearVelocity(ToBt(b.pendingVelocity));
    b.body->setAngularVelocity(ToBt(b.pendingAngularVelocity));
}

void PhysicsScene::RemoveBody(Rigidbody* rb) {
    BodyState& b = *rb->state_;
    if (!b.registered) return;
    // Constraints must go while the Bullet body is still in place, since they refer to it.
    DropConstraintsOf(&b);
    if (b.inWorld) {
        b.pendingVelocity = FromBt(b.body->getLinearVelocity());
        b.pendingAngularVelocity = FromBt(b.body->getAngularVelocity());
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Taken out of the map before the parts are placed again, or FindOwner would hand them back to
    // this body.
    bodyByObject_.erase(rb->gameObject);
    bodies_[b.slot] = bodies_.back();
    bodies_[b.slot]->slot = b.slot;
    bodies_.pop_back();
    std::erase(dirtyBodies_, &b);
    b.registered = false;
    b.scene = nullptr;
    // Left dirty while unregistered. When AddBody takes it back, MarkDirty returns at once for
    // each part placed, and the rebuild at the end clears the flag.
    b.dirty = true;
    // Its colliders go to a body further up, or become static where they are.
    std::vector<ColliderState*> parts = b.solids;
    parts.insert(parts.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderState* s : parts) {
        Unplace(*s);
        UpdatePose(*s);
        Place(*s, FindOwner(s->collider));
    }
    b.solids.clear();
    b.triggers.clear();
}

// Needs no pass over the events as ForgetCollider does: they hold collider states and copied
// velocities, not bodies.
void PhysicsScene::ForgetBody(Rigidbody* rb) { RemoveBody(rb); }

void PhysicsScene::Adopt(World& w) {
    // Bodies first, so that each collider finds its owner when it is added, instead of entering as
    // static and being moved over afterwards.
    for (Rigidbody* rb : w.FindObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) AddBody(rb);
    for (Collider* c : w.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) AddCollider(c);
}

// ---- Bodies ----------------------------------------------------------------------------------

void PhysicsScene::ApplySettings(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // The step length is divided by below, so a zero or negative setting falls back to a usable
    // one.
    float dt = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 1.0f / 90.0f;
    if (rb.mass != b.mass || rb.isKinematic != b.isKinematic || rb.freezeRotation != b.freezeRotation) {
        b.mass = rb.mass;
        b.isKinematic = rb.isKinematic;
        b.freezeRotation = rb.freezeRotation;
        // Bullet takes a mass of zero to mean immovable, so a dynamic body keeps at least a tiny
        // one.
        float m = std::max(rb.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (!rb.isKinematic) {
            if (b.solids.empty()) {
                // From 2/5 * m * r * r with r = 0.5: 0.4 * 0.25 = 0.1 per unit of mass.
                inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);  // a 0.5 m ball
            } else {
                // Sum of the children's inertia about the centre of mass, masses by volume; the
                // diagonal is what Bullet keeps.
                float vol = 0;
                for (ColliderState* s : b.solids) vol += std::max(s->volume, 1e-9f);
                btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
                for (ColliderState* s : b.solids) {
                    // Each part's share of the mass: volumes 3 and 1 in a body of mass 8 give 6
                    // and 2. The floor on the volume keeps a flat shape from causing a division by
                    // zero.
                    float mi = m * std::max(s->volume, 1e-9f) / vol;
                    btVector3 li;
                    s->shape->calculateLocalInertia(mi, li);
                    btMatrix3x3 r = s->local.getBasis();
                    btMatrix3x3 d(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
                    // Turns the part's inertia from its own axes into those of the body.
                    btMatrix3x3 rot = r * d * r.transpose();
                    btVector3 o = s->local.getOrigin();
                    float oo = o.length2();
                    // The parallel axis term for a part away from the centre of mass. An offset of
                    // (2, 0, 0) gives the diagonal (0, 4, 4), so a part of mass 2 adds 8 about y
                    // and z and nothing about x.
                    btMatrix3x3 shift(oo - o.x() * o.x(), -o.x() * o.y(), -o.x() * o.z(), -o.y() * o.x(),
                                      oo - o.y() * o.y(), -o.y() * o.z(), -o.z() * o.x(), -o.z() * o.y(),
                                      oo - o.z() * o.z());
                    for (int i = 0; i < 3; ++i) sum[i] += rot[i] + shift[i] * mi;
                }
                // Bullet reads a zero here as "cannot turn about this axis", hence the floor.
                inertia.setValue(std::max(sum[0][0], 1e-9f), std::max(sum[1][1], 1e-9f), std::max(sum[2][2], 1e-9f));
            }
        }
        body.setMassProps(rb.isKinematic ? 0 : m, inertia);
        // Comes after setMassProps, which raises the static flag for a zero mass; a kinematic body
        // must carry only the kinematic one.
        int flags =
            body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        body.updateInertiaTensor();
        if (rb.isKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Forced, because activate alone cannot leave DISABLE_DEACTIVATION, the state a body
            // has from its kinematic time.
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        // Layer filtering depends on whether the body is dynamic.
        RefreshInfo(b);
        for (ColliderState* t : b.triggers) RefreshInfo(*t);
        // Bullet filters a pair when it forms, so proxies already in the world are renewed to be
        // judged by the new info. During a rebuild the body is out of the world and gets its proxy
        // on being added.
        if (b.inWorld) {
            world_->refreshBroadphaseProxy(&body);
            for (ColliderState* t : b.triggers)
                if (t->inWorld) world_->refreshBroadphaseProxy(t->object.get());
        }
    }
    // A negative drag is RebuildBody's mark for a full redo. This block has to stay before the
    // damping one, which overwrites the mark.
    if (rb.useGravity != b.useGravity || b.drag < 0) {
        b.useGravity = rb.useGravity;
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity_));
        } else {
            // The flag keeps Bullet from putting the world's gravity back when the body is added
            // or the world's value changes.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        // Bullet damps by (1 - d)^dt per step; this d gives 1 / (1 + drag * dt) at the fixed step.
        auto convert = [dt](float drag) {
            // With drag 2 and a step of 0.02 s, 1.04 to the power -50 is about 0.14, so d is about
            // 0.86, and one step then scales the velocity by 0.14^0.02, about 0.96 or 1 / 1.04.
            if (drag <= 0) return 0.0f;
            return Clamp01(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt));
        };
        body.setDamping(convert(rb.drag), convert(rb.angularDrag));
    }
}

// Makes the body's shape, centre of mass, mass and sweep settings again from its list of solids
// and puts it back into the world. Velocity survives for a dynamic body. It reads s->world of each
// solid, so Sync calls it after the collider pass.
void PhysicsScene::RebuildBody(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Joint frames are relative to the centre of mass, which may move here; SyncJoints sees the
    // new number and makes the constraint again.
    ++b.generation;
    if (b.inWorld) {
        world_->removeRigidBody(&body);
        b.inWorld = false;
    }
    btTransform objPose = PoseOf(*rb.transform);
    btTransform inv = objPose.inverse();
    btVector3 com(0, 0, 0);
    float vol = 0;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderState* s = b.solids[i];
        s->child = static_cast<int>(i);
        float v = std::max(s->volume, 1e-9f);
        // The centre of mass is the mean of the parts' centres, weighted by volume, in the
        // object's space. Volume 3 at x = 0 and volume 1 at x = 4 put it at x = 1. Without solids
        // it stays at the object's origin.
        com += (inv * s->world.getOrigin()) * v;
        vol += v;
    }
    if (vol > 0) com /= vol;
    b.com = com;
    btTransform comInv(btQuaternion::getIdentity(), -com);
    // One convex collider on the body's own object is the body's shape itself: Bullet sweeps only
    // convex shapes between steps, so this is what keeps a small fast ball out of a thin pin.
    ColliderState* only = b.solids.size() == 1 ? b.solids[0] : nullptr;
    // With a single solid the centre of mass is that solid's centre, so its offset vanishes; the
    // check below also asks that its turn does, since a bare shape cannot be offset within a body.
    btTransform onlyLocal = only ? comInv * (inv * only->world) : btTransform::getIdentity();
    if (only && only->collider->gameObject == rb.gameObject && only->shape->isConvex() &&
        Near(onlyLocal, btTransform::getIdentity())) {
        only->local = onlyLocal;
        // No compound exists in this case, and SyncCollider takes -1 as the sign to leave it
        // alone.
        only->child = -1;
        b.compound.reset();
        body.setCollisionShape(only->shape.get());
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
        // Children are added in the order of solids, so the index of a child and of its collider
        // agree. Resolve and updateChildTransform depend on that.
        for (ColliderState* s : b.solids) {
            s->local = comInv * (inv * s->world);
            b.compound->addChildShape(s->local, s->shape.get());
        }
        body.setCollisionShape(b.compound.get());
    } else {
        body.setCollisionShape(&b.empty);
        b.compound.reset();
    }
    b.mass = -1;  // forces ApplySettings to redo mass and inertia for the new shape
    b.drag = -1;
    // Needs the local poses set above for the inertia, and must precede addRigidBody, which treats
    // static and moving bodies differently according to their flags.
    ApplySettings(b);
    btTransform pose = objPose * btTransform(btQuaternion::getIdentity(), com);
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the distance between this pose and the
    // current one; left at the old place, it would count the rebuild as a fast move.
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    // Small fast bodies (balls) must not pass through thin bands between two steps.
    float smallest = BT_LARGE_FLOAT;
    for (ColliderState* s : b.solids) {
        // The part's smallest reach from its centre. For other shapes it is half the edge of a
        // cube of equal volume: 0.008 cubic metres gives 0.5 * 0.2 = 0.1 m.
        float e = s->shapeKind == ShapeKind::Box
                      ? std::min(s->halfExtents.x(), std::min(s->halfExtents.y(), s->halfExtents.z()))
                  : (s->shapeKind == ShapeKind::Sphere || s->shapeKind == ShapeKind::Capsule)
                      ? s->radius
                      : 0.5f * std::cbrt(std::max(s->volume, 1e-9f));
        smallest = std::min(smallest, e);
    }
    if (!b.solids.empty() && !rb.isKinematic) {
        // A body is swept only when it moves further than this in one step. A ball of radius 0.1
        // at 90 steps a second is swept above 9 m/s, with a sphere of radius 0.05.
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.5f);
    } else {
        // Zero turns the sweep off.
        body.setCcdMotionThreshold(0);
    }
    // The pair filter runs as soon as the body is added, so the info must be right by then.
    RefreshInfo(b);
    for (ColliderState* t : b.triggers) RefreshInfo(*t);
    world_->addRigidBody(&body);
    if (rb.isKinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else
        body.activate(true);
    b.inWorld = true;
    b.dirty = false;
    b.childMoved = false;
    b.version = rb.transform->version();
}

// Wakes dynamic bodies whose boxes meet the given one. The 5 cm of padding reaches those that rest
// on a surface with a small gap. Static and kinematic objects are passed over.
void PhysicsScene::WakeAround(const btVector3& lo, const btVector3& hi) {
    if (bodies_.empty()) return;
    AabbGather cb;
    wake_.clear();
    cb.out = &wake_;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(lo - pad, hi + pad, cb);
    for (btCollisionObject* o : wake_)
        if (auto* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject()) body->activate(true);
}

// ---- Sync ------------------------------------------------------------------------------------

void PhysicsScene::RefreshAllProxies() {
    // Runs when the layer matrix has changed: pairs already judged by the old matrix are dropped
    // and judged again by renewing each proxy.
    layerRevision_ = LayerMatrixRevision();
    for (ColliderState* s : colliders_) {
        RefreshInfo(*s);
        if (s->inWorld) world_->refreshBroadphaseProxy(s->object.get());
    }
    for (BodyState* b : bodies_) {
        RefreshInfo(*b);
        if (b->inWorld) {
            world_->refreshBroadphaseProxy(b->body.get());
            // A body asleep on something it no longer collides with has to wake up to fall.
            if (!b->isKinematic) b->body->activate(true);
        }
    }
}

// Finds what changed and does the least that will do: a new shape, role or owner takes the
// collider out and places it again, a new layer renews the filtering, and a mere move shifts the
// object or the compound child.
void PhysicsScene::SyncCollider(ColliderState& s) {
    Collider& c = *s.collider;
    const Transform& t = *c.transform;
    unsigned v = t.version();
    int layer = c.gameObject->layer;
    bool posed = v != s.version || !(c.center == s.center);
    bool reshape = !(MakeKey(c) == s.key);
    bool retrigger = c.isTrigger != s.trigger;
    bool relayer = layer != s.layer;
    if (!posed && !reshape && !retrigger && !relayer) return;

    BodyState* owner = s.body;
    if (posed) {
        s.version = v;
        s.center = c.center;
        // Scale is part of the shape and not of the pose, so a scaled transform calls for a new
        // shape.
        if (!(t.lossyScale() == s.scale)) reshape = true;
        owner = FindOwner(&c);
    }
    s.layer = layer;
    if (reshape || retrigger || owner != s.body) {
        // Unplace comes before BuildShape, as it still measures the old shape to wake what lay
        // around it.
        Unplace(s);
        s.trigger = c.isTrigger;
        if (reshape) BuildShape(s);
        UpdatePose(s);
        Place(s, owner);
        return;
    }
    if (relayer) {
        RefreshInfo(s);
        if (s.inWorld) world_->refreshBroadphaseProxy(s.object.get());
        // The body's bits are joined from its solids, so the change of one part has to go through
        // the body.
        if (s.body && s.child >= 0) MarkDirty(*s.body);
    }
    if (!posed) return;
    UpdatePose(s);
    if (s.inWorld) {
        btVector3 lo0, hi0, lo1, hi1;
        s.shape->getAabb(s.object->getWorldTransform(), lo0, hi0);
        s.object->setWorldTransform(s.world);
        world_->updateSingleAabb(s.object.get());
        if (!s.body) {
            s.shape->getAabb(s.world, lo1, hi1);
            // One box around the old and the new place: bodies that rested on the collider must
            // fall, and those it moved into must react.
            lo0.setMin(lo1);
            hi0.setMax(hi1);
            WakeAround(lo0, hi0);
        }
    } else if (s.body && s.child >= 0 && !s.body->dirty && s.body->inWorld) {
        // A part moved on its body (animated child): move the compound child to match.
        btTransform local = s.body->body->getWorldTransform().inverse() * s.world;
        // Measured against the body's pose, so a part that merely travelled along with its body
        // shows no change.
        if (!Near(local, s.local)) {
            s.local = local;
            // The false puts off the compound's box, which Sync recomputes once per body however
            // many parts moved. Centre of mass and inertia stay as the last rebuild left them.
            s.body->compound->updateChildTransform(s.child, local, false);
            s.body->childMoved = true;
        }
    }
}

void PhysicsScene::Sync() {
    // The passes that follow run in a fixed order. Bodies come before colliders, so a part is
    // compared with its body's new pose; otherwise moving the body by code would look like all its
    // parts moving on it. Rebuilds come last and take in everything the earlier passes marked.
    if (layerRevision_ != LayerMatrixRevision()) RefreshAllProxies();
    for (size_t i = 0; i < waitingMeshes_.size();) {
        ColliderState* s = waitingMeshes_[i];
        // An entry leaves the list when its collider is gone or its shape could be built. The
        // index advances only if nothing was erased.
        if (!s->registered || BuildShape(*s)) {
            waitingMeshes_.erase(waitingMeshes_.begin() + static_cast<std::ptrdiff_t>(i));
            if (s->registered) {
                Unplace(*s);
                UpdatePose(*s);
                Place(*s, FindOwner(s->collider));
            }
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyState& b = *bodies_[i];
        // A rebuild reads pose and settings afresh, so there is nothing to do for a dirty body
        // here.
        if (b.dirty) continue;
        if (b.rb->isKinematic != b.isKinematic) {
            MarkDirty(b);
            continue;
        }
        ApplySettings(b);
        unsigned v = b.rb->transform->version();
        if (v != b.version) {
            // Moved by code: the body is placed there, keeping its velocity.
            b.version = v;
            btTransform pose = PoseOf(*b.rb->transform) * btTransform(btQuaternion::getIdentity(), b.com);
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            if (!b.isKinematic) b.body->activate(true);
            world_->updateSingleAabb(b.body.get());
            // Parts follow the body at once, so a rebuild later in this pass starts from their new
            // places.
            for (ColliderState* s : b.solids) s->world = pose * s->local;
        }
    }
    for (size_t i = 0, n = colliders_.size(); i < n; ++i) {
        ColliderState& st = *colliders_[i];
        const Collider& c = *st.collider;
        // The common case, inline: nothing about this collider changed.
        if (c.transform->version() == st.version && c.gameObject->layer == st.layer && c.isTrigger == st.trigger &&
            c.center == st.center && MakeKey(c) == st.key)
            continue;
        SyncCollider(st);
    }
    if (!dirtyBodies_.empty()) {
        // A body rebuilt since it was queued, as AddBody does, is no longer dirty and is skipped.
        for (size_t i = 0; i < dirtyBodies_.size(); ++i)
            if (dirtyBodies_[i]->registered && dirtyBodies_[i]->dirty) RebuildBody(*dirtyBodies_[i]);
        dirtyBodies_.clear();
    }
    for (BodyState* b : bodies_)
        if (b->childMoved) {
            b->childMoved = false;
            if (b->compound) b->compound->recalculateLocalAabb();
            world_->updateSingleAabb(b->body.get());
        }
}

// ---- Stepping --------------------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
    Sync();
    // After Sync, since a rebuild there can change the centre of mass that the joint frames are
    // built on.
    SyncJoints();
    // Sync has just tried these meshes again, so what is still waiting has none. The flag limits
    // the warning to one per collider.
    for (ColliderState* s : waitingMeshes_)
        if (!s->warnedNoMesh) {
            s->warnedNoMesh = true;
            log::Warn("mesh collider on '{}' has no mesh; it collides with nothing", s->collider->gameObject->Path());
        }
    if (!(Physics::gravity == gravity_)) {
        gravity_ = Physics::gravity;
        world_->setGravity(ToBt(gravity_));
        for (BodyState* b : bodies_)
            if (!b->isKinematic) b->body->activate(true);
    }
    for (BodyState* b : bodies_) {
        b->movedThisStep = false;
        btRigidBody& body = *b->body;
        if (b->hasMovePosition || b->hasMoveRotation) {
            // Move targets are given for the object, not the centre of mass. Starting from the
            // object's present pose keeps whichever half was not asked for, and the product with
            // com below goes back to Bullet's terms.
            btTransform pose = b->ObjectPose();
            if (b->hasMovePosition) pose.setOrigin(ToBt(b->movePosition));
            if (b->hasMoveRotation) pose.setRotation(ToBt(b->moveRotation));
            b->hasMovePosition = b->hasMoveRotation = false;
            pose = pose * btTransform(btQuaternion::getIdentity(), b->com);
            // A kinematic body gets its velocity from the move (Bullet compares with the last
            // pose), so it pushes what it sweeps into; a dynamic one is simply placed.
            body.setWorldTransform(pose);
            if (!b->isKinematic) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
            world_->updateSingleAabb(&body);
            b->movedThisStep = true;
        }
        // Contacts change the velocity during the step; events report the speed before the impact,
        // so it is saved here.
        b->preStepVelocity = body.getLinearVelocity();
        // Saved after the move above, so an asked-for move may shift a frozen axis while the
        // simulation may not.
        b->preStepOrigin = body.getWorldTransform().getOrigin();
    }
    // Zero substeps makes Bullet take a single step of exactly dt, with no time carried over and
    // no interpolation.
    world_->stepSimulation(dt, 0, dt);
    HoldFrozenAxes();
    GatherContacts();
    for (BodyState* b : bodies_) WriteBack(*b);
}

// Frozen axes are held after the step rather than by Bullet's linear factor, which would keep
// the body out of the swept tests that stop small fast bodies at thin walls.
void PhysicsScene::HoldFrozenAxes() {
    for (BodyState* b : bodies_) {
        const Rigidbody& rb = *b->rb;
        if (!b->inWorld || b->isKinematic || !(rb.freezePositionX || rb.freezePositionY || rb.freezePositionZ))
            continue;
        btRigidBody& body = *b->body;
        btTransform pose = body.getWorldTransform();
        btVector3 o = pose.getOrigin(), v = body.getLinearVelocity();
        const bool frozen[3] = {rb.freezePositionX, rb.freezePositionY, rb.freezePositionZ};
        for (int i = 0; i < 3; ++i)
            if (frozen[i]) {
                // Held along the world's axes and at the centre of mass; the object's origin can
                // still swing about that point if the body turns.
                o[i] = b->preStepOrigin[i];
                v[i] = 0;
            }
        pose.setOrigin(o);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setLinearVelocity(v);
    }
}

void PhysicsScene::WriteBack(BodyState& b) {
    if (!b.inWorld) return;
    // A sleeping body's transform is left alone, and so is that of a kinematic one that no move
    // request placed: there the transform leads and the body follows.
    bool moving = b.isKinematic ? b.movedThisStep : b.body->isActive();
    if (!moving) return;
    const btTransform& pose = b.body->getWorldTransform();
    btTransform obj = pose * btTransform(btQuaternion::getIdentity(), -b.com);
    Transform& t = *b.rb->transform;
    t.SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
    // Takes note of the version this write produced; otherwise the next Sync would take it for a
    // move by code and wake the body again and again.
    b.version = t.version();
    for (ColliderState* s : b.solids) {
        s->world = pose * s->local;
        // Read after the body's transform was set, so the collider pass of the next Sync finds
        // nothing new for parts that only rode along.
        s->version = s->collider->transform->version();
    }
    for (ColliderState* s : b.triggers) {
        UpdatePose(*s);
        s->version = s->collider->transform->version();
        if (s->inWorld) {
            s->object->setWorldTransform(s->world);
            world_->updateSingleAabb(s->object.get());
        }
    }
}

// Finds the collider behind one side of a contact. An object of its own names it directly and the
// index is ignored; for a body the index picks the compound child. A body with a single bare shape
// has no such index and falls back to its first solid.
ColliderState* PhysicsScene::Resolve(const btCollisionObject* o, int childIndex) const {
    ProxyInfo* info = InfoOf(o);
    if (!info) return nullptr;
    if (info->kind == ProxyInfo::Kind::Collider) return info->collider;
    auto& solids = info->body->solids;
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size())
        return solids[static_cast<size_t>(childIndex)];
    return solids[0];
}

void PhysicsScene::GatherContacts() {
    points_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderState* c0 = Resolve(m->getBody0(), p.m_index0);
            ColliderState* c1 = Resolve(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The older collider is made side a, so a pair has the same key whichever way round
            // Bullet lists it.
            bool swap = OrderLess(c1, c0);
            PointRec r;
            r.a = swap ? c1 : c0;
            r.b = swap ? c0 : c1;
            btVector3 towardsA = p.m_normalWorldOnB;  // Bullet's normal points from body 1 to body 0
            r.cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Kept pointing towards a: if the sides were swapped, Bullet's direction is turned
            // round.
            r.cp.normal = FromBt(swap ? -towardsA : towardsA);
            r.cp.separation = p.getDistance();
            r.cp.thisCollider = r.a->collider;
            r.cp.otherCollider = r.b->collider;
            // std::sort does not keep equal elements in order, so the index serves as the last
            // tie-break.
            r.index = static_cast<uint32_t>(points_.size());
            points_.push_back(r);
        }
    }
    // Group by pair in creation order; within a pair the points keep Bullet's order.
    std::sort(points_.begin(), points_.end(), [](const PointRec& x, const PointRec& y) {
        if (x.a != y.a) return OrderLess(x.a, y.a);
        if (x.b != y.b) return OrderLess(x.b, y.b);
        return x.index < y.index;
    });
    // The same order as the sort above. Pairs are therefore appended already sorted, and the list
    // can be searched by halves in the next step.
    auto pairLess = [](const Pair& x, const Pair& y) {
        if (x.a != y.a) return OrderLess(x.a, y.a);
        return OrderLess(x.b, y.b);
    };
    nextTouching_.clear();
    // Each turn handles the run of points of one pair, from g up to e, even if they came from
    // several manifolds. The closest point decides whether the pair touches.
    for (size_t g = 0; g < points_.size();) {
        size_t e = g;
        float minSep = BT_LARGE_FLOAT;
        while (e < points_.size() && points_[e].a == points_[g].a && points_[e].b == points_[g].b) {
            minSep = std::min(minSep, points_[e].cp.separation);
            ++e;
        }
        ColliderState* a = points_[g].a;
        ColliderState* b = points_[g].b;
        bool trigger = a->trigger || b->trigger;
        Pair key{a, b};
        bool was = std::binary_search(touching_.begin(), touching_.end(), key, pairLess);
        float begin = trigger ? kTriggerBegin : kContactBegin;
        // A solid pair first seen 0.015 m apart is not noted; at 0.008 it begins. Back at 0.015 it
        // stays listed, without a new event, for as long as Bullet reports a point.
        if (was || minSep <= begin) nextTouching_.push_back(key);
        if (!was && minSep <= begin) {
            Event ev;
            ev.a = a;
            ev.b = b;
            ev.trigger = trigger;
            // The points of all events lie in one shared array, and an event keeps only its start
            // and count.
            ev.first = eventPoints_.size();
            for (size_t k = g; k < e; ++k) eventPoints_.push_back(points_[k].cp);
            ev.count = e - g;
            ev.velocityA = a->body ? FromBt(a->body->preStepVelocity) : Vec3{};
            ev.velocityB = b->body ? FromBt(b->body->preStepVelocity) : Vec3{};
            events_.push_back(ev);
        }
        g = e;
    }
    // A pair without points in this step is not in the new list and so can begin again later.
    // Swapping lets both lists keep their memory.
    touching_.swap(nextTouching_);
}

// ---- Callbacks -------------------------------------------------------------------------------

void PhysicsScene::DeliverEvents() {
    // A call made from within a handler returns here, so the queue is not walked twice at once.
    if (events_.empty() || delivering_) return;
    delivering_ = true;
    auto fill = [this](Collision& col, size_t evIndex, bool aSide) {
        const Event& ev = events_[evIndex];
        ColliderState* self = aSide ? ev.a : ev.b;
        ColliderState* other = aSide ? ev.b : ev.a;
        col.collider = other->collider;
        col.rigidbody = other->body ? other->body->rb : nullptr;
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject : other->collider->gameObject;
        col.transform = &col.gameObject->transform;
        col.contacts.clear();
        for (size_t k = ev.first; k < ev.first + ev.count; ++k) {
            ContactPoint cp = eventPoints_[k];
            // Side b gets the mirror image: the normal points towards the receiver on both sides,
            // and thisCollider is the receiver's own.
            if (!aSide) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            col.contacts.push_back(cp);
        }
        // The other's velocity as seen by the receiver. If b falls at (0, -3, 0) onto a resting a,
        // then a hears (0, -3, 0) and b hears (0, 3, 0).
        col.relativeVelocity = aSide ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
        (void)self;
    };
    // Index loop and re-reads: a handler may destroy a collider of a later event.
    for (size_t i = 0; i < events_.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            const Event& ev = events_[i];
            ColliderState* self = side == 0 ? ev.a : ev.b;
            ColliderState* other = side == 0 ? ev.b : ev.a;
            // ForgetCollider blanks the side of a destroyed collider. If the handlers of side a
            // destroyed either one, side b is not told.
            if (!self || !other) break;
            if (ev.trigger) {
                Collider* otherCollider = other->collider;
                ForTargets(*self, [otherCollider](Component* c) { c->OnTriggerEnter(otherCollider); });
            } else {
                // Both are refilled for later events, so what a handler receives is valid only
                // during the call.
                Collision& col = side == 0 ? scratchA_ : scratchB_;
                fill(col, i, side == 0);
                ForTargets(*self, [&col](Component* c) { c->OnCollisionEnter(col); });
            }
        }
    }
    // Emptied only when all events are out, since each one refers to its points by position.
    events_.clear();
    eventPoints_.clear();
    delivering_ = false;
}

}  // namespace eng::detail
