#pragma once
// The Bullet world behind colliders, bodies and queries. Engine-internal: game code uses
// Physics, Collider and Rigidbody, never this header (it pulls in Bullet).
//
// Every collider has a shape. A static or trigger collider also owns a collision object of its
// own; a solid collider that belongs to a body is a child of that body's compound shape instead.
// Triggers always keep their own object, so a trigger on a body never pushes and still follows
// the body.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The layer matrix: bit b of row a is set while layers a and b collide.
uint32_t LayerRow(int layer);
uint32_t LayerMatrixRevision();
inline uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

struct BodyState;
struct ColliderState;
struct JointState;
struct SharedTriangles;
class PhysicsScene;

// What a Bullet collision object stands for; its user pointer points at one of these.
struct ProxyInfo {
    enum class Kind : uint8_t { Collider, Body };
    Kind kind = Kind::Collider;
    bool trigger = false;
    bool dynamic = false;               // moves under forces (owner body is neither absent nor kinematic)
    BodyState* body = nullptr;          // owning body; the body itself for Kind::Body
    ColliderState* collider = nullptr;  // for Kind::Collider
    uint32_t layerBits = 0;             // layers of the colliders it holds
    uint32_t collideBits = 0;           // layers those collide with
};

enum class ShapeKind : uint8_t { None, Box, Sphere, Capsule, Hull, Triangles };

// The shape fields a rebuild depends on, compared every sync.
struct ShapeKey {
    float f[4] = {0, 0, 0, 0};
    int i = 0;
    const void* mesh = nullptr;
    uint32_t revision = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderState {
    ProxyInfo info;
    Collider* collider = nullptr;
    PhysicsScene* scene = nullptr;  // where it is registered
    bool registered = false;
    size_t slot = 0;  // index in PhysicsScene::colliders_

    // Shape, with dimensions already scaled by the object's scale.
    ShapeKind shapeKind = ShapeKind::None;
    std::shared_ptr<const SharedTriangles> triangles;  // the tree a triangle shape scales (outlives it)
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const ColliderMesh> meshSource;
    btVector3 halfExtents{0, 0, 0};
    float radius = 0;
    float halfHeight = 0;  // capsule: half the distance between the cap centres
    int axis = 1;
    float volume = 0;

    btTransform world = btTransform::getIdentity();  // pose of the shape (centre included)

    // Static and trigger colliders: a collision object of their own.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    // Owning body (also for triggers); child index in its compound for solids, else -1.
    BodyState* body = nullptr;
    int child = -1;
    btTransform local = btTransform::getIdentity();  // relative to the body's frame

    // Last seen values, so an unchanged collider costs one comparison per sync.
    unsigned version = ~0u;
    int layer = 0;
    bool trigger = false;
    Vec3 scale{1, 1, 1};
    Vec3 center;
    ShapeKey key;
    bool warnedNoMesh = false;
};

struct BodyState {
    ProxyInfo info;
    Rigidbody* rb = nullptr;
    PhysicsScene* scene = nullptr;  // where it is registered
    bool registered = false;
    size_t slot = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> solids;  // compound children, by child index
    std::vector<ColliderState*> triggers;
    btVector3 com{0, 0, 0};  // centre of mass in the object's frame
    bool inWorld = false;
    bool dirty = true;  // membership or shapes changed: rebuild before use
    bool childMoved = false;

    unsigned version = ~0u;
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, isKinematic = false, freezeRotation = false;

    bool hasMovePosition = false, hasMoveRotation = false;
    Vec3 movePosition;
    Quat moveRotation;
    bool movedThisStep = false;
    btVector3 preStepOrigin{0, 0, 0};  // where a frozen axis is held
    btVector3 preStepVelocity{0, 0, 0};

    // Kept while no Bullet body exists (not yet in a world).
    Vec3 pendingVelocity, pendingAngularVelocity;

    // Counts rebuilds of the Bullet body (its centre of mass may move): joints made on an older
    // one are made again.
    uint32_t generation = 0;

    btTransform ObjectPose() const;  // body pose without the centre-of-mass shift
};

// A joint's Bullet constraint and the bodies it was made between (PhysicsJoints.cpp).
struct JointState {
    Joint* joint = nullptr;
    PhysicsScene* scene = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;  // null: held to the world
    uint32_t generationA = 0, generationB = 0;
};

// One hit found by a query, before it becomes a RaycastHit.
struct QueryHit {
    ColliderState* collider = nullptr;
    uint64_t order = 0;  // the collider's creation order, for ties
    float distance = 0;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

// A swept query: a ray (radius 0, no box), a sphere or an oriented box moving from `from` along
// `dir` for `length`.
struct Cast {
    enum class Shape : uint8_t { Ray, Sphere, Box };
    Shape shape = Shape::Ray;
    btVector3 from{0, 0, 0};
    btVector3 dir{1, 0, 0};
    float length = 0;
    float radius = 0;
    btVector3 halfExtents{0, 0, 0};
    btMatrix3x3 basis = btMatrix3x3::getIdentity();  // the box's orientation
    // A sphere may be taken as the cube around it against boxes (up to 0.73 r too early at
    // edges and corners): good enough for particles, and much cheaper.
    bool rough = false;
    void SetRotation(const btQuaternion& q) { basis.setRotation(q); }
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of the installed physics system, or null.
    static PhysicsScene* Current();

    // Membership, from the components' OnEnable/OnDisable and destructors.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ForgetCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void ForgetBody(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void Adopt(World& world);  // takes in what is already live

    // Brings the world up to date with transforms, layers, shapes and body settings.
    void Sync();
    void Step(float dt);
    void DeliverEvents();

    // Queries (no sync of their own: the callers decide).
    void CastAll(const Cast& cast, int layerMask, bool hitTriggers, std::vector<QueryHit>& out);
    bool CastClosest(const Cast& cast, int layerMask, bool hitTriggers, QueryHit& out);
    void Overlap(const Cast& shapeAtRest, int layerMask, bool hitTriggers, std::vector<ColliderState*>& out);
    // Colliders whose bounds touch the box, each once, for batches of short casts (particles).
    void Candidates(const btVector3& aabbMin, const btVector3& aabbMax, int layerMask, bool hitTriggers,
                    std::vector<ColliderState*>& out);
    // One collider against one cast; false when it misses.
    bool CastAgainst(ColliderState& c, const Cast& cast, QueryHit& hit);
    bool OverlapsAtRest(ColliderState& c, const Cast& cast, btVector3* point);
    btVector3 ClosestPointOn(ColliderState& c, const btVector3& p);
    float ClampLength(const btVector3& from, const btVector3& dir, float length) const;
    static RaycastHit ToHit(const QueryHit& h);

    btDiscreteDynamicsWorld& world() { return *world_; }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

private:
    struct Pair {
        ColliderState* a;  // lower creation order
        ColliderState* b;
    };
    struct PointRec {
        ColliderState* a;
        ColliderState* b;
        uint32_t index;   // Bullet's order, kept within a pair
        ContactPoint cp;  // point and normal in a's view
    };
    struct Event {
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        size_t first, count;  // contact points in eventPoints_, a's view
        Vec3 velocityA, velocityB;
    };

    BodyState* FindOwner(const Collider* c) const;
    void Place(ColliderState& s, BodyState* owner);
    void Unplace(ColliderState& s);
    bool BuildShape(ColliderState& s);
    ShapeKey MakeKey(const Collider& c) const;
    void UpdatePose(ColliderState& s);
    void AddOwnObject(ColliderState& s);
    void RemoveOwnObject(ColliderState& s);
    void RefreshInfo(ColliderState& s);
    void RefreshInfo(BodyState& b);
    void MarkDirty(BodyState& b);
    void RebuildBody(BodyState& b);
    void ApplySettings(BodyState& b);
    void SyncCollider(ColliderState& s);
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void WriteBack(BodyState& b);
    void HoldFrozenAxes();
    void GatherContacts();
    // Makes the joints whose bodies are both in the world and drops those that lost one; before
    // every step, after the bodies are up to date.
    void SyncJoints();
    void MakeConstraint(JointState& j, BodyState& a, BodyState* b);
    void DropConstraint(JointState& j);
    // Every joint held by `b` goes before `b` leaves the world.
    void DropConstraintsOf(const BodyState* b);
    void DropPairs(const ColliderState* s);
    ColliderState* Resolve(const btCollisionObject* o, int childIndex) const;
    void RefreshAllProxies();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<ColliderState*> colliders_;
    std::vector<BodyState*> bodies_;
    std::vector<JointState*> joints_;
    std::unordered_map<const SceneObject*, BodyState*> bodyByObject_;
    std::vector<BodyState*> dirtyBodies_;
    std::vector<ColliderState*> waitingMeshes_;  // mesh colliders whose mesh was not there yet
    uint32_t layerRevision_ = 0;
    Vec3 gravity_;

    std::vector<Pair> touching_, nextTouching_;
    std::vector<PointRec> points_;
    std::vector<Event> events_;
    std::vector<ContactPoint> eventPoints_;
    bool delivering_ = false;
    Collision scratchA_, scratchB_;

    struct SortKey {
        float distance;
        uint32_t index;
        uint64_t order;
    };
    std::vector<const btCollisionObject*> candidates_;
    std::vector<ColliderState*> candidateColliders_;
    std::vector<SortKey> sortKeys_;
    struct WalkItem {
        const btDbvtNode* node;
        float t;
    };
    std::vector<WalkItem> walk_;
    std::vector<QueryHit> sorted_;
    std::vector<btCollisionObject*> wake_;
};

// Inline: every sync compares it for every collider.
inline ShapeKey PhysicsScene::MakeKey(const Collider& c) const {
    ShapeKey k;
    switch (c.kind_) {
        case Collider::Kind::Box: {
            auto& b = static_cast<const BoxCollider&>(c);
            k.f[0] = b.size.x;
            k.f[1] = b.size.y;
            k.f[2] = b.size.z;
            break;
        }
        case Collider::Kind::Sphere:
            k.f[0] = static_cast<const SphereCollider&>(c).radius;
            break;
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            k.f[0] = cap.radius;
            k.f[1] = cap.height;
            k.i = cap.direction;
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            k.i = m.convex ? 1 : 0;
            k.mesh = m.sharedMesh.get();
            k.revision = m.meshRevision_;
            break;
        }
    }
    return k;
}

}  // namespace eng::detail
