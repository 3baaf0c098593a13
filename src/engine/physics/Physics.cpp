/*
 * Implements the public physics queries on top of the current PhysicsScene. A query gets the
 * synced scene from Ready, has its arguments checked and normalised by MakeCast, sets a shape if
 * it is not a ray, lets the scene search, and converts the internal hits to RaycastHit. Without a
 * scene, queries find nothing. The layer collision matrix is kept here too, with a revision number
 * that tells readers when it changed. CastBatch serves many short casts by gathering nearby
 * colliders once and testing only those.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsScene.h"

namespace eng {

namespace detail {

namespace {
// Bit b of row a is set while layers a and b may collide. The matrix is kept symmetric, so either
// row answers for the pair.
uint32_t gLayerRows[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
};
// Lets a reader notice a change by comparing one number instead of 32 rows.
uint32_t gLayerRevision = 1;
}  // namespace

// A layer outside 0 to 31 gets an empty row, which means it collides with nothing.
uint32_t LayerRow(int layer) { return layer >= 0 && layer < 32 ? gLayerRows[layer] : 0u; }
uint32_t LayerMatrixRevision() { return gLayerRevision; }

}  // namespace detail

namespace {

using detail::Cast;
using detail::PhysicsScene;
using detail::QueryHit;
using detail::ToBt;

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Default ? Physics::queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// The scene, synced for a query; null without a physics world.
PhysicsScene* Ready() {
    PhysicsScene* s = PhysicsScene::Current();
    if (s && Physics::autoSyncTransforms) s->Sync();
    return s;
}

// Fills a cast from the public arguments; false for a cast that cannot hit anything.
bool MakeCast(PhysicsScene& scene, Cast& c, Vec3 origin, Vec3 direction, float maxDistance) {
    float l = direction.Length();
    // The comparisons are written negated so that NaN fails them too. A distance of 0 or infinity
    // passes, while a direction too short to normalise is refused before the division below.
    if (!(l > 1e-8f) || !(maxDistance >= 0) || std::isnan(maxDistance)) return false;
    c.from = ToBt(origin);
    // With a unit direction, distances are in world units: direction (0, 0, 5) with maxDistance 10
    // reaches 10 units, not 50.
    c.dir = ToBt(direction / l);
    // The clamp takes the start and direction, so both must be set first. maxDistance may be
    // infinite here, as it is by default.
    c.length = scene.ClampLength(c.from, c.dir, maxDistance);
    return true;
}

// Scratch list for the multi-hit casts, one per thread, which keeps its capacity between queries.
// The next such cast on the thread reuses it, so Collect copies the hits out before the query
// returns.
thread_local std::vector<QueryHit> tHits;

int Collect(std::vector<RaycastHit>& out) {
    out.clear();
    out.reserve(tHits.size());
    for (const QueryHit& h : tHits) out.push_back(PhysicsScene::ToHit(h));
    return static_cast<int>(out.size());
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsScene* scene = Ready();
    Cast c;
    if (!scene || !MakeCast(*scene, c, origin, direction, maxDistance)) return false;
    QueryHit h;
    if (!scene->CastClosest(c, layerMask, HitTriggers(triggers), h)) return false;
    // Written only on success; after a miss the caller's hit keeps its old contents.
    hit = PhysicsScene::ToHit(h);
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers) {
    // Cleared before the checks, so a refused cast leaves no hits from an earlier call in the
    // caller's list.
    out.clear();
    PhysicsScene* scene = Ready();
    Cast c;
    if (!scene || !MakeCast(*scene, c, origin, direction, maxDistance)) return 0;
    scene->CastAll(c, layerMask, HitTriggers(triggers), tHits);
    return Collect(out);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

int Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& out, Quat orientation,
                        float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    out.clear();
    PhysicsScene* scene = Ready();
    Cast c;
    if (!scene || !MakeCast(*scene, c, center, direction, maxDistance)) return 0;
    c.shape = Cast::Shape::Box;
    // Negative half extents count as positive, and a flat box gets a tiny thickness: (1, 0, 1)
    // becomes (1, 0.00001, 1).
    c.halfExtents = btVector3(std::max(std::fabs(halfExtents.x), 1e-5f), std::max(std::fabs(halfExtents.y), 1e-5f),
                              std::max(std::fabs(halfExtents.z), 1e-5f));
    c.SetRotation(ToBt(orientation.Normalized()));
    scene->CastAll(c, layerMask, HitTriggers(triggers), tHits);
    return Collect(out);
}

std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                            float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    BoxCastAll(center, halfExtents, direction, out, orientation, maxDistance, layerMask, triggers);
    return out;
}

bool Physics::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Kept between calls to save allocations. It must be a different list from tHits, because
    // Collect clears its output and then reads tHits.
    thread_local std::vector<RaycastHit> hits;
    if (BoxCastAll(center, halfExtents, direction, hits, orientation, maxDistance, layerMask, triggers) == 0)
        return false;
    // The hits are sorted by distance, so the first is the closest.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsScene* scene = Ready();
    Cast c;
    if (!scene || !MakeCast(*scene, c, origin, direction, maxDistance)) return out;
    c.shape = Cast::Shape::Sphere;
    // The same lower limit as for boxes, so a radius of 0 is swept as a very thin sphere.
    c.radius = std::max(std::fabs(radius), 1e-5f);
    scene->CastAll(c, layerMask, HitTriggers(triggers), tHits);
    Collect(out);
    return out;
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsScene* scene = Ready();
    Cast c;
    if (!scene || !MakeCast(*scene, c, origin, direction, maxDistance)) return false;
    c.shape = Cast::Shape::Sphere;
    c.radius = std::max(std::fabs(radius), 1e-5f);
    QueryHit h;
    if (!scene->CastClosest(c, layerMask, HitTriggers(triggers), h)) return false;
    hit = PhysicsScene::ToHit(h);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsScene* scene = Ready();
    if (!scene) return out;
    Cast c;
    c.shape = Cast::Shape::Sphere;
    c.from = ToBt(center);
    // An overlap has no direction or length, so MakeCast is not used. The radius may be exactly 0
    // here, unlike in the sweeps.
    c.radius = std::max(std::fabs(radius), 0.0f);
    std::vector<detail::ColliderState*> found;
    scene->Overlap(c, layerMask, HitTriggers(triggers), found);
    // The scene answers with its internal states, and each one names the public collider it
    // belongs to.
    for (auto* s : found) out.push_back(s->collider);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsScene* scene = Ready();
    if (!scene) return out;
    Cast c;
    c.shape = Cast::Shape::Box;
    c.from = ToBt(center);
    c.halfExtents = btVector3(std::max(std::fabs(halfExtents.x), 1e-5f), std::max(std::fabs(halfExtents.y), 1e-5f),
                              std::max(std::fabs(halfExtents.z), 1e-5f));
    c.SetRotation(ToBt(orientation.Normalized()));
    std::vector<detail::ColliderState*> found;
    scene->Overlap(c, layerMask, HitTriggers(triggers), found);
    for (auto* s : found) out.push_back(s->collider);
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Shifting by a number outside 0 to 31 would be undefined, so such a pair is ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    uint32_t beforeA = detail::gLayerRows[a], beforeB = detail::gLayerRows[b];
    if (ignore) {
        // Both rows change together to stay symmetric. For layers 3 and 5, row 3 loses bit 5
        // (value 32) and row 5 loses bit 3 (value 8); when a equals b, both lines clear the same
        // bit.
        detail::gLayerRows[a] &= ~(1u << b);
        detail::gLayerRows[b] &= ~(1u << a);
    } else {
        detail::gLayerRows[a] |= 1u << b;
        detail::gLayerRows[b] |= 1u << a;
    }
    // Repeating a setting that already holds leaves the revision alone, so readers see no change
    // where there is none.
    if (beforeA != detail::gLayerRows[a] || beforeB != detail::gLayerRows[b]) ++detail::gLayerRevision;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (detail::gLayerRows[a] & (1u << b)) == 0;
}

void Physics::ResetLayerCollisions() {
    for (uint32_t& r : detail::gLayerRows) r = ~0u;
    ++detail::gLayerRevision;
}

bool CastBatch::Begin(Vec3 lo, Vec3 hi, int layerMask, QueryTriggerInteraction triggers) {
    // Emptied before the scene is looked up, so after a failed Begin every Cast misses instead of
    // using old candidates.
    candidates_.clear();
    PhysicsScene* scene = Ready();
    if (!scene) return false;
    scene->Candidates(ToBt(lo), ToBt(hi), layerMask, HitTriggers(triggers), candidates_);
    bounds_.clear();
    for (detail::ColliderState* s : candidates_) {
        btVector3 a, b;
        s->shape->getAabb(s->world, a, b);
        // Entry i here belongs to candidate i, and Cast relies on the two lists staying in step.
        // The bounds are copies, so they do not follow a collider that moves later.
        bounds_.push_back({detail::FromBt(a), detail::FromBt(b)});
    }
    return !candidates_.empty();
}

bool CastBatch::Cast(Vec3 from, Vec3 to, float radius, RaycastHit& hit) const {
    // Takes the scene without a sync, unlike Ready, so the casts of a batch do not each pay for
    // one.
    PhysicsScene* scene = PhysicsScene::Current();
    if (!scene || candidates_.empty()) return false;
    Vec3 d = to - from;
    float len = d.Length();
    detail::Cast c;
    c.from = ToBt(from);
    // A move too short to give a direction leaves dir at its default. A sphere is still tested
    // where it stands, while a ray of that length is given up below.
    if (len > 1e-7f) c.dir = ToBt(d / len);
    c.length = len;
    if (radius > 0) {
        c.shape = detail::Cast::Shape::Sphere;
        c.radius = radius;
    } else if (len <= 1e-7f) {
        return false;
    }
    c.rough = true;
    // The box around the whole path, grown by the radius. Moving from x = 2 to x = 5 with radius
    // 0.5 covers 1.5 to 5.5, so a collider starting at x = 6 is skipped without an exact test.
    Vec3 lo{std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius, std::min(from.z, to.z) - radius};
    Vec3 hi{std::max(from.x, to.x) + radius, std::max(from.y, to.y) + radius, std::max(from.z, to.z) + radius};
    QueryHit best, h;
    bool found = false;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Box& b = bounds_[i];
        if (lo.x > b.max.x || hi.x < b.min.x || lo.y > b.max.y || hi.y < b.min.y || lo.z > b.max.z || hi.z < b.min.z)
            continue;
        detail::ColliderState* s = candidates_[i];
        if (!scene->CastAgainst(*s, c, h)) continue;
        // On equal distances the lower order wins, the same tie rule as in the other queries.
        if (!found || h.distance < best.distance || (h.distance == best.distance && h.order < best.order)) {
            best = h;
            found = true;
            // After a hit at 3 on a cast of length 10, the remaining candidates are tested over a
            // length of 3.
            c.length = h.distance;  // later candidates need only beat this one
        }
    }
    if (!found) return false;
    // Converted once, for the winner only; as in Raycast, a miss leaves the caller's hit
    // untouched.
    hit = PhysicsScene::ToHit(best);
    return true;
}

void Physics::SyncTransforms() {
    // Syncs whatever autoSyncTransforms says, which is how code that turned it off brings queries
    // up to date between physics steps.
    if (PhysicsScene* s = PhysicsScene::Current()) s->Sync();
}

bool Physics::available() { return PhysicsScene::Current() != nullptr; }

}  // namespace eng
