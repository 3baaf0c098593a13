// Ray, sphere and box casts and overlap tests against the colliders of the scene.
//
// The broadphase finds the colliders near the cast; each is then tested on its own. Boxes,
// spheres and capsules are solved in closed form (the common case, and exact); hulls and
// triangle meshes go through Bullet's per-object ray and convex casts. Testing each collider on
// its own is what gives every hit of a multi-hit cast, not only the nearest.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/PhysicsScene.h"

namespace eng::detail {

namespace {

constexpr float kEps = 1e-7f;

ProxyInfo* InfoOf(const btCollisionObject* o) { return o ? static_cast<ProxyInfo*>(o->getUserPointer()) : nullptr; }

struct RayGather final : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

struct AabbGather final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// The query box keeps a tiny margin (inside the box, so its faces stay where they are).
float CastMargin(const btVector3& he) {
    float m = std::min(he.x(), std::min(he.y(), he.z()));
    return std::max(1e-5f, std::min(0.001f, m * 0.25f));
}

btVector3 AbsRotatedExtents(const btMatrix3x3& basis, const btVector3& he) {
    btMatrix3x3 a = basis.absolute();
    return btVector3(a[0].dot(he), a[1].dot(he), a[2].dot(he));
}

// Ray against an axis-aligned box around the origin; t of entry and the entry face's normal.
bool RaySlab(const btVector3& o, const btVector3& d, const btVector3& he, float maxT, float& t, btVector3& n) {
    float tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kEps) {
            if (std::fabs(o[i]) > he[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-he[i] - o[i]) * inv, t2 = (he[i] - o[i]) * inv;
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxT) return false;  // inside, behind, or too far
    t = tmin;
    n.setZero();
    n[axis] = sign;
    return true;
}

// Ray against a sphere; no hit when the ray starts inside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float maxT, float& t,
               btVector3& n) {
    btVector3 m = o - c;
    float b = m.dot(d);
    float cc = m.length2() - r * r;
    if (cc <= 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    n = (o + d * t - c) / r;
    return true;
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    float l2 = ab.length2();
    float u = l2 > kEps ? Clamp01((p - a).dot(ab) / l2) : 0.0f;
    return a + ab * u;
}

// Ray against a capsule (segment a-b, radius r); no hit when the ray starts inside.
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, float r, float maxT,
                float& t, btVector3& n) {
    if ((o - ClosestOnSegment(o, a, b)).length2() <= r * r) return false;
    float best = BT_LARGE_FLOAT;
    btVector3 bestN;
    btVector3 ba = b - a, oa = o - a;
    float baba = ba.dot(ba), bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.dot(oa);
    float qa = baba - bard * bard;
    if (qa > kEps && baba > kEps) {
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (h >= 0) {
            float tc = (-qb - std::sqrt(h)) / qa;
            float y = baoa + tc * bard;
            if (tc >= 0 && y > 0 && y < baba) {
                best = tc;
                bestN = (oa + d * tc - ba * (y / baba)) / r;
            }
        }
    }
    float ts;
    btVector3 ns;
    if (RaySphere(o, d, a, r, maxT, ts, ns) && ts < best) {
        best = ts;
        bestN = ns;
    }
    if (RaySphere(o, d, b, r, maxT, ts, ns) && ts < best) {
        best = ts;
        bestN = ns;
    }
    if (best > maxT) return false;
    t = best;
    n = bestN;
    return true;
}

// Box A (pose aw, half extents a) moving by dir * t for t in [0, maxT] against static box B, by
// separating axes: on each axis the projections overlap during one interval of t, and the boxes
// touch where all intervals meet; entry before 0 means they overlap at the start. Worked in B's
// frame with the rotation between the boxes precomputed, so no axis needs normalising (an
// axis's length scales both sides of its interval equation alike).
bool SweepObb(const btTransform& aw, const btVector3& a, const btVector3& dir, float maxT, const btTransform& bw,
              const btVector3& b, float& tHit, btVector3& normal, bool& startOverlap) {
    const btMatrix3x3& bb = bw.getBasis();
    btMatrix3x3 Rm = bb.transposeTimes(aw.getBasis());      // R[i][j] = B_i . A_j: A's axes in B's frame
    btVector3 Tv = (aw.getOrigin() - bw.getOrigin()) * bb;  // A's centre in B's frame
    btVector3 Dv = dir * bb;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Rm[i][j];
            absR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    const float T[3] = {Tv.x(), Tv.y(), Tv.z()}, D[3] = {Dv.x(), Dv.y(), Dv.z()};
    const float ha[3] = {a.x(), a.y(), a.z()}, hb[3] = {b.x(), b.y(), b.z()};

    // Every axis L: S = where B is from A along it at t = 0, V = A's speed along it, Rr = both
    // radii, Code = which axis (for the normal). Gathered first, packed, then solved four at a
    // time.
    constexpr int kAxes = 16;
    alignas(16) float S[kAxes], V[kAxes], Rr[kAxes];
    int Code[kAxes];
    int n = 0;
    for (int i = 0; i < 3; ++i, ++n) {
        S[n] = -T[i];
        V[n] = D[i];
        Rr[n] = hb[i] + ha[0] * absR[i][0] + ha[1] * absR[i][1] + ha[2] * absR[i][2];
        Code[n] = i;
    }
    for (int j = 0; j < 3; ++j, ++n) {
        S[n] = -(R[0][j] * T[0] + R[1][j] * T[1] + R[2][j] * T[2]);
        V[n] = R[0][j] * D[0] + R[1][j] * D[1] + R[2][j] * D[2];
        Rr[n] = ha[j] + hb[0] * absR[0][j] + hb[1] * absR[1][j] + hb[2] * absR[2][j];
        Code[n] = 3 + j;
    }
    // Edge pairs: L = B_i x A_j, so L . X = (A_j x X)_i.
    for (int j = 0; j < 3; ++j) {
        int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        const float c[3] = {R[0][j], R[1][j], R[2][j]};
        for (int i = 0; i < 3; ++i) {
            if (absR[i][j] > 0.9995f) continue;  // parallel edges: the face axes decide
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            // B_i x A_j lies along a face axis when A_j is square to another axis of B (or B_i
            // to another axis of A); that face axis is tested already. Boxes sharing a direction
            // (upright bands, an upright knife) skip every edge pair this way.
            constexpr float kSquare = 1e-4f;
            if (absR[i1][j] < kSquare || absR[i2][j] < kSquare || absR[i][j1] < kSquare || absR[i][j2] < kSquare)
                continue;
            // (c x X)_i for X = T and X = D.
            float cxT = c[i1] * T[i2] - c[i2] * T[i1];
            float cxD = c[i1] * D[i2] - c[i2] * D[i1];
            S[n] = -cxT;
            V[n] = cxD;
            Rr[n] = ha[j1] * absR[i][j2] + ha[j2] * absR[i][j1] + hb[i1] * absR[i2][j] + hb[i2] * absR[i1][j];
            Code[n] = 6 + i * 3 + j;
            ++n;
        }
    }
    const int used = n;
    for (; n % 4; ++n) {
        S[n] = 0;
        V[n] = 0;
        Rr[n] = 1;  // padding: never apart
        Code[n] = -1;
    }
    constexpr float kBig = BT_LARGE_FLOAT;
    alignas(16) float T0[kAxes];
    // Four axes at a time (GCC/Clang vector extensions: SSE on desktops, NEON on phones).
    typedef float F4 __attribute__((vector_size(16)));
    F4 enter4 = {-kBig, -kBig, -kBig, -kBig}, exit4 = {kBig, kBig, kBig, kBig};
    const F4 big = {kBig, kBig, kBig, kBig}, one = {1, 1, 1, 1}, tiny = {1e-9f, 1e-9f, 1e-9f, 1e-9f};
    for (int k = 0; k < n; k += 4) {
        F4 s4, v4, r4;
        std::memcpy(&s4, S + k, sizeof s4);
        std::memcpy(&v4, V + k, sizeof v4);
        std::memcpy(&r4, Rr + k, sizeof r4);
        F4 av = v4 < 0 ? -v4 : v4, as = s4 < 0 ? -s4 : s4;
        auto still = av < tiny;  // not moving along it: always or never apart
        auto inside = as <= r4;
        F4 inv = one / (still ? one : v4);
        F4 x = (s4 - r4) * inv, y = (s4 + r4) * inv;
        F4 lo = x < y ? x : y, hi = x < y ? y : x;
        F4 t0 = still ? (inside ? -big : big) : lo;
        F4 t1 = still ? (inside ? big : -big) : hi;
        std::memcpy(T0 + k, &t0, sizeof t0);
        enter4 = t0 > enter4 ? t0 : enter4;
        exit4 = t1 < exit4 ? t1 : exit4;
    }
    float tEnter = std::max(std::max(enter4[0], enter4[1]), std::max(enter4[2], enter4[3]));
    float tExit = std::min(std::min(exit4[0], exit4[1]), std::min(exit4[2], exit4[3]));
    if (tEnter > tExit || tExit < 0 || tEnter > maxT) return false;
    int enter = -1, slot = -1;
    if (tEnter > 0) {
        // The axis that entered last gives the normal (axes that never move cannot be it: their
        // entry is -big whenever the boxes can meet at all).
        for (int k = 0; k < used; ++k)
            if (T0[k] == tEnter) {
                slot = k;
                enter = Code[k];
                break;
            }
    }
    bool enterNegative = slot >= 0 && V[slot] > 0;
    startOverlap = tEnter <= 0;
    tHit = startOverlap ? 0.0f : tEnter;
    if (enter < 0 || startOverlap) {
        normal = -dir;
        return true;
    }
    btVector3 l;
    if (enter < 3) {
        l.setZero();
        l[enter] = 1;
    } else if (enter < 6) {
        l.setValue(R[0][enter - 3], R[1][enter - 3], R[2][enter - 3]);
    } else {
        int i = (enter - 6) / 3, j = (enter - 6) % 3;
        btVector3 c(R[0][j], R[1][j], R[2][j]);
        btVector3 e(0, 0, 0);
        e[i] = 1;
        l = e.cross(c);
    }
    normal = (bb * (enterNegative ? -l : l)).normalized();
    return true;
}

btVector3 ClampIntoBox(const btVector3& p, const btTransform& world, const btVector3& he) {
    btVector3 l = world.invXform(p);
    l.setValue(Clamp(l.x(), -he.x(), he.x()), Clamp(l.y(), -he.y(), he.y()), Clamp(l.z(), -he.z(), he.z()));
    return world * l;
}

void CapsuleEnds(const ColliderState& s, btVector3& a, btVector3& b) {
    btVector3 axis = s.world.getBasis().getColumn(s.axis) * s.halfHeight;
    a = s.world.getOrigin() - axis;
    b = s.world.getOrigin() + axis;
}

// Signed distance between two convex shapes and the point on B nearest A (deepest when they
// overlap).
bool Gjk(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb, float& dist,
         btVector3& pointOnB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    if (!out.m_hasResult) return false;
    dist = out.m_distance;
    pointOnB = out.m_pointInWorld;
    return true;
}

struct OneRay final : btCollisionWorld::RayResultCallback {
    btMatrix3x3 basis;
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

struct OneSweep final : btCollisionWorld::ConvexResultCallback {
    btMatrix3x3 basis;
    bool hit = false;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            hit = true;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

struct AnyContact final : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    float deepest = 0;
    btVector3 point{0, 0, 0};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0 && (!hit || cp.getDistance() < deepest)) {
            hit = true;
            deepest = cp.getDistance();
            point = cp.getPositionWorldOnB();
        }
        return 0;
    }
};

// The collision object a collider's shape sits in (its own, or its body's).
btCollisionObject* HostOf(ColliderState& s) {
    if (s.object && s.inWorld) return s.object.get();
    if (s.body && s.body->body) return s.body->body.get();
    return s.object.get();
}

bool Usable(const ColliderState& s, int layerMask, bool hitTriggers) {
    if (!s.registered || !s.shape) return false;
    if ((static_cast<uint32_t>(layerMask) & LayerBit(s.layer)) == 0) return false;
    return hitTriggers || !s.trigger;
}

// Half size of the cast shape's box, for the broadphase.
btVector3 Extents(const Cast& c) {
    if (c.shape == Cast::Shape::Sphere) return btVector3(c.radius, c.radius, c.radius);
    if (c.shape == Cast::Shape::Box) return AbsRotatedExtents(c.basis, c.halfExtents);
    return btVector3(0, 0, 0);
}

bool HitLess(const QueryHit& x, const QueryHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.order < y.order;
}

}  // namespace

float PhysicsScene::ClampLength(const btVector3& from, const btVector3& dir, float length) const {
    if (std::isfinite(length) && length < 1e5f) return std::max(length, 0.0f);
    // Past the farthest collider a cast finds nothing more: stop there, so the cast stays short
    // enough for float precision.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        far = std::max(far, (corner - from).length());
    }
    (void)dir;
    return std::min(length, far + 1.0f);
}

RaycastHit PhysicsScene::ToHit(const QueryHit& h) {
    RaycastHit r;
    r.point = FromBt(h.point);
    r.normal = FromBt(h.normal);
    r.distance = h.distance;
    r.collider = h.collider->collider;
    r.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    r.transform = r.rigidbody ? r.rigidbody->transform : r.collider->transform;
    return r;
}

btVector3 PhysicsScene::ClosestPointOn(ColliderState& s, const btVector3& p) {
    switch (s.shapeKind) {
        case ShapeKind::Box:
            return ClampIntoBox(p, s.world, s.halfExtents);
        case ShapeKind::Sphere: {
            btVector3 d = p - s.world.getOrigin();
            float l = d.length();
            return l <= s.radius ? p : s.world.getOrigin() + d * (s.radius / l);
        }
        case ShapeKind::Capsule: {
            btVector3 a, b;
            CapsuleEnds(s, a, b);
            btVector3 q = ClosestOnSegment(p, a, b);
            btVector3 d = p - q;
            float l = d.length();
            return l <= s.radius ? p : q + d * (s.radius / l);
        }
        case ShapeKind::Hull: {
            btSphereShape point(0);
            float dist;
            btVector3 on;
            if (Gjk(&point, btTransform(btQuaternion::getIdentity(), p), static_cast<btConvexShape*>(s.shape.get()),
                    s.world, dist, on) &&
                dist > 0)
                return on;
            return p;
        }
        default:
            return p;
    }
}

bool PhysicsScene::OverlapsAtRest(ColliderState& s, const Cast& cast, btVector3* point) {
    btVector3 at = cast.from;
    btVector3 p;
    bool hit = false;
    if (cast.shape == Cast::Shape::Box) {
        btTransform ct(cast.basis, at);
        if (s.shapeKind == ShapeKind::Box) {
            float t;
            btVector3 n;
            bool start = false;
            hit = SweepObb(ct, cast.halfExtents, btVector3(0, 0, 0), 0, s.world, s.halfExtents, t, n, start);
            if (hit) p = ClampIntoBox(at, s.world, s.halfExtents);
        } else if (s.shapeKind == ShapeKind::Sphere) {
            btVector3 q = ClampIntoBox(s.world.getOrigin(), ct, cast.halfExtents);
            hit = (q - s.world.getOrigin()).length2() <= s.radius * s.radius;
            if (hit) p = ClosestPointOn(s, at);
        } else {
            btBoxShape box(cast.halfExtents);
            box.setMargin(CastMargin(cast.halfExtents));
            if (s.shapeKind == ShapeKind::Triangles) {
                btCollisionObject probe;
                probe.setCollisionShape(&box);
                probe.setWorldTransform(ct);
                AnyContact cb;
                if (btCollisionObject* host = HostOf(s)) world_->contactPairTest(&probe, host, cb);
                hit = cb.hit;
                p = cb.point;
            } else {
                float dist;
                hit = Gjk(&box, ct, static_cast<btConvexShape*>(s.shape.get()), s.world, dist, p) && dist <= 0;
            }
        }
    } else {
        float r = cast.shape == Cast::Shape::Sphere ? cast.radius : 0.0f;
        switch (s.shapeKind) {
            case ShapeKind::Box:
            case ShapeKind::Sphere:
            case ShapeKind::Capsule: {
                btVector3 q = ClosestPointOn(s, at);
                hit = (q - at).length2() <= r * r;
                p = q;
                break;
            }
            case ShapeKind::Hull: {
                btSphereShape sphere(std::max(r, 1e-5f));
                float dist;
                hit = Gjk(&sphere, btTransform(btQuaternion::getIdentity(), at),
                          static_cast<btConvexShape*>(s.shape.get()), s.world, dist, p) &&
                      dist <= 0;
                break;
            }
            case ShapeKind::Triangles: {
                btSphereShape sphere(std::max(r, 1e-5f));
                btCollisionObject probe;
                probe.setCollisionShape(&sphere);
                probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
                AnyContact cb;
                if (btCollisionObject* host = HostOf(s)) world_->contactPairTest(&probe, host, cb);
                hit = cb.hit;
                p = cb.point;
                break;
            }
            case ShapeKind::None:
                break;
        }
    }
    if (hit && point) *point = p;
    return hit;
}

bool PhysicsScene::CastAgainst(ColliderState& s, const Cast& cast, QueryHit& hit) {
    const btVector3& o = cast.from;
    const btVector3& d = cast.dir;
    float L = cast.length;
    float t = 0;
    btVector3 n;
    hit.collider = &s;
    hit.order = s.collider->creationOrder();

    if (cast.shape != Cast::Shape::Ray) {
        // Box on box: one pass of separating axes covers the start overlap too.
        if (cast.shape == Cast::Shape::Box && s.shapeKind == ShapeKind::Box) {
            bool start = false;
            if (!SweepObb(btTransform(cast.basis, o), cast.halfExtents, d, L, s.world, s.halfExtents, t, n, start))
                return false;
            hit.distance = t;
            btVector3 c = o + d * t;
            hit.point = ClampIntoBox(c, s.world, s.halfExtents);
            hit.normal = start ? -d : n;
            return true;
        }
        if (cast.shape == Cast::Shape::Sphere && cast.rough && s.shapeKind == ShapeKind::Box) {
            btVector3 lo = s.world.invXform(o);
            btVector3 ld = s.world.getBasis().transpose() * d;
            btVector3 grown = s.halfExtents + btVector3(cast.radius, cast.radius, cast.radius);
            if (std::fabs(lo.x()) <= grown.x() && std::fabs(lo.y()) <= grown.y() && std::fabs(lo.z()) <= grown.z()) {
                hit.distance = 0;
                hit.point = ClampIntoBox(o, s.world, s.halfExtents);
                hit.normal = -d;
                return true;
            }
            if (!RaySlab(lo, ld, grown, L, t, n)) return false;
            hit.distance = t;
            hit.normal = s.world.getBasis() * n;
            hit.point = ClampIntoBox(o + d * t, s.world, s.halfExtents);
            return true;
        }
        btVector3 p;
        if (OverlapsAtRest(s, cast, &p)) {
            hit.distance = 0;
            hit.point = p;
            hit.normal = -d;
            return true;
        }
        if (L <= 0) return false;
        if (cast.shape == Cast::Shape::Sphere &&
            (s.shapeKind == ShapeKind::Sphere || s.shapeKind == ShapeKind::Capsule)) {
            // A sphere swept at a sphere or capsule is a ray at the shape grown by its radius.
            bool ok;
            if (s.shapeKind == ShapeKind::Sphere) {
                ok = RaySphere(o, d, s.world.getOrigin(), s.radius + cast.radius, L, t, n);
            } else {
                btVector3 a, b;
                CapsuleEnds(s, a, b);
                ok = RayCapsule(o, d, a, b, s.radius + cast.radius, L, t, n);
            }
            if (!ok) return false;
            hit.distance = t;
            hit.normal = n;
            hit.point = o + d * t - n * cast.radius;
            return true;
        }
        btCollisionObject* host = HostOf(s);
        if (!host) return false;
        btBoxShape box(cast.shape == Cast::Shape::Box ? cast.halfExtents : btVector3(1, 1, 1));
        btSphereShape sphere(std::max(cast.radius, 1e-5f));
        btConvexShape* caster = &sphere;
        if (cast.shape == Cast::Shape::Box) {
            box.setMargin(CastMargin(cast.halfExtents));
            caster = &box;
        }
        OneSweep cb;
        cb.basis = s.world.getBasis();
        btTransform from(cast.basis, o), to(cast.basis, o + d * L);
        btCollisionWorld::objectQuerySingle(caster, from, to, host, s.shape.get(), s.world, cb, 0);
        if (!cb.hit) return false;
        hit.distance = cb.m_closestHitFraction * L;
        hit.point = cb.point;
        n = cb.normal.fuzzyZero() ? -d : cb.normal.normalized();
        hit.normal = n.dot(d) > 0 ? -n : n;
        return true;
    }

    switch (s.shapeKind) {
        case ShapeKind::Box: {
            btVector3 lo = s.world.invXform(o);
            btVector3 ld = s.world.getBasis().transpose() * d;
            if (!RaySlab(lo, ld, s.halfExtents, L, t, n)) return false;
            hit.normal = s.world.getBasis() * n;
            break;
        }
        case ShapeKind::Sphere:
            if (!RaySphere(o, d, s.world.getOrigin(), s.radius, L, t, n)) return false;
            hit.normal = n;
            break;
        case ShapeKind::Capsule: {
            btVector3 a, b;
            CapsuleEnds(s, a, b);
            if (!RayCapsule(o, d, a, b, s.radius, L, t, n)) return false;
            hit.normal = n;
            break;
        }
        case ShapeKind::Hull:
        case ShapeKind::Triangles: {
            btCollisionObject* host = HostOf(s);
            if (!host || L <= 0) return false;
            OneRay cb;
            cb.basis = s.world.getBasis();
            btTransform from(btQuaternion::getIdentity(), o), to(btQuaternion::getIdentity(), o + d * L);
            btCollisionWorld::rayTestSingle(from, to, host, s.shape.get(), s.world, cb);
            if (!cb.hasHit()) return false;
            t = cb.m_closestHitFraction * L;
            // A ray that starts inside a hull reports the start point; such rays do not hit.
            if (s.shapeKind == ShapeKind::Hull && t <= 1e-6f) return false;
            n = cb.normal.fuzzyZero() ? -d : cb.normal.normalized();
            hit.normal = n.dot(d) > 0 ? -n : n;
            break;
        }
        case ShapeKind::None:
            return false;
    }
    hit.distance = t;
    hit.point = o + d * t;
    return true;
}

void PhysicsScene::CastAll(const Cast& cast, int layerMask, bool hitTriggers, std::vector<QueryHit>& out) {
    out.clear();
    candidates_.clear();
    btVector3 ext = Extents(cast);
    // A sweep close to an axis fills its bounding box well: the box test walks the tree faster
    // than the ray test does.
    btVector3 ad = cast.dir.absolute();
    float spread = cast.length * (ad.x() + ad.y() + ad.z() - ad[ad.maxAxis()]);
    if (cast.length > 1e-5f && spread > 2 * ext[ext.maxAxis()] + 0.25f) {
        RayGather cb;
        cb.out = &candidates_;
        btVector3 to = cast.from + cast.dir * cast.length;
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = cast.dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / cast.dir[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
        }
        cb.m_lambda_max = cast.length;
        broadphase_->rayTest(cast.from, to, cb, -ext, ext);
    } else {
        AabbGather cb;
        cb.out = &candidates_;
        btVector3 to = cast.from + cast.dir * cast.length;
        btVector3 lo = cast.from, hi = cast.from;
        lo.setMin(to);
        hi.setMax(to);
        broadphase_->aabbTest(lo - ext, hi + ext, cb);
    }
    QueryHit h;
    auto test = [&](ColliderState* s) {
        if (Usable(*s, layerMask, hitTriggers) && CastAgainst(*s, cast, h)) out.push_back(h);
    };
    for (const btCollisionObject* o : candidates_) {
        ProxyInfo* info = InfoOf(o);
        if (!info) continue;
        if (info->kind == ProxyInfo::Kind::Collider)
            test(info->collider);
        else
            for (ColliderState* s : info->body->solids) test(s);
    }
    // Sort small keys, then move the hits once.
    sortKeys_.clear();
    for (uint32_t i = 0; i < out.size(); ++i) sortKeys_.push_back({out[i].distance, i, out[i].order});
    std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.order < b.order;
    });
    sorted_.clear();
    for (const SortKey& k : sortKeys_) sorted_.push_back(out[k.index]);
    out.swap(sorted_);
}

bool PhysicsScene::CastClosest(const Cast& cast, int layerMask, bool hitTriggers, QueryHit& best) {
    // Each candidate is tested as the broadphase finds it, against a cast cut short at the best
    // hit so far.
    struct Closest final : btBroadphaseRayCallback {
        PhysicsScene* scene;
        Cast cast;
        int mask;
        bool triggers;
        bool found = false;
        QueryHit best, h;
        void Test(ColliderState* s) {
            if (!Usable(*s, mask, triggers) || !scene->CastAgainst(*s, cast, h)) return;
            if (!found || HitLess(h, best)) {
                best = h;
                found = true;
                cast.length = std::max(h.distance, 0.0f);
            }
        }
        bool process(const btBroadphaseProxy* p) override {
            ProxyInfo* info = InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
            if (!info) return true;
            if (info->kind == ProxyInfo::Kind::Collider)
                Test(info->collider);
            else
                for (ColliderState* s : info->body->solids) Test(s);
            return true;
        }
    } cb;
    cb.scene = this;
    cb.cast = cast;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    btVector3 ext = Extents(cast);
    if (cast.length > 1e-5f) {
        // Walk the broadphase tree nearest branch first, dropping branches that start beyond the
        // best hit so far: a ray through a long row tests the first few colliders, not all.
        btVector3 inv;
        for (int i = 0; i < 3; ++i) inv[i] = std::fabs(cast.dir[i]) < 1e-12f ? BT_LARGE_FLOAT : 1.0f / cast.dir[i];
        const btVector3 from = cast.from;
        auto entry = [&](const btDbvtNode* node, float& t) {
            btVector3 lo = node->volume.Mins() - ext, hi = node->volume.Maxs() + ext;
            float tmin = 0, tmax = cb.cast.length;
            for (int i = 0; i < 3; ++i) {
                if (inv[i] == BT_LARGE_FLOAT) {
                    if (from[i] < lo[i] || from[i] > hi[i]) return false;
                    continue;
                }
                float a = (lo[i] - from[i]) * inv[i], b = (hi[i] - from[i]) * inv[i];
                if (a > b) std::swap(a, b);
                tmin = std::max(tmin, a);
                tmax = std::min(tmax, b);
                if (tmin > tmax) return false;
            }
            t = tmin;
            return true;
        };
        walk_.clear();
        for (const btDbvt& set : broadphase_->m_sets) {
            float t;
            if (set.m_root && entry(set.m_root, t)) walk_.push_back({set.m_root, t});
        }
        while (!walk_.empty()) {
            auto [node, t] = walk_.back();
            walk_.pop_back();
            if (t > cb.cast.length) continue;  // starts past the best hit
            if (node->isleaf()) {
                cb.process(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            float t0 = 0, t1 = 0;
            bool h0 = entry(node->childs[0], t0), h1 = entry(node->childs[1], t1);
            // The nearer child goes on top, so it is walked first.
            if (h0 && h1 && t0 < t1) {
                walk_.push_back({node->childs[1], t1});
                walk_.push_back({node->childs[0], t0});
            } else {
                if (h0) walk_.push_back({node->childs[0], t0});
                if (h1) walk_.push_back({node->childs[1], t1});
            }
        }
    } else {
        candidates_.clear();
        AabbGather g;
        g.out = &candidates_;
        broadphase_->aabbTest(cast.from - ext, cast.from + ext, g);
        for (const btCollisionObject* o : candidates_) cb.process(o->getBroadphaseHandle());
    }
    if (!cb.found) return false;
    best = cb.best;
    return true;
}

void PhysicsScene::Candidates(const btVector3& lo, const btVector3& hi, int layerMask, bool hitTriggers,
                              std::vector<ColliderState*>& out) {
    out.clear();
    candidates_.clear();
    AabbGather cb;
    cb.out = &candidates_;
    broadphase_->aabbTest(lo, hi, cb);
    for (const btCollisionObject* o : candidates_) {
        ProxyInfo* info = InfoOf(o);
        if (!info) continue;
        if (info->kind == ProxyInfo::Kind::Collider) {
            if (Usable(*info->collider, layerMask, hitTriggers)) out.push_back(info->collider);
        } else {
            for (ColliderState* s : info->body->solids)
                if (Usable(*s, layerMask, hitTriggers)) out.push_back(s);
        }
    }
}

void PhysicsScene::Overlap(const Cast& shape, int layerMask, bool hitTriggers, std::vector<ColliderState*>& out) {
    btVector3 ext = shape.shape == Cast::Shape::Box ? AbsRotatedExtents(shape.basis, shape.halfExtents)
                                                    : btVector3(shape.radius, shape.radius, shape.radius);
    Candidates(shape.from - ext, shape.from + ext, layerMask, hitTriggers, candidateColliders_);
    out.clear();
    for (ColliderState* s : candidateColliders_)
        if (OverlapsAtRest(*s, shape, nullptr)) out.push_back(s);
    std::sort(out.begin(), out.end(), [](const ColliderState* a, const ColliderState* b) {
        return a->collider->creationOrder() < b->collider->creationOrder();
    });
}

}  // namespace eng::detail
