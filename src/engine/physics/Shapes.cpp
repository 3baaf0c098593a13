// Building Bullet shapes from collider fields and the object's scale.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/TriangleMeshes.h"

namespace eng::detail {

namespace {

constexpr float kMinExtent = 1e-4f;
// Bullet keeps a collision margin around shapes for robust contacts. Boxes keep theirs inside
// the box, so the surface stays exact; it must stay well under the thinnest half extent, since
// bands are only a few millimetres thick.
constexpr float kBoxMargin = 0.04f;
// Hulls carry the margin outside their points; kept small so thin meshes stay thin.
constexpr float kHullMargin = 0.005f;

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

}  // namespace

bool PhysicsScene::BuildShape(ColliderState& s) {
    Collider& c = *s.collider;
    Vec3 sc = Abs(c.transform->lossyScale());
    s.scale = c.transform->lossyScale();
    s.key = MakeKey(c);
    s.shape.reset();
    s.triangles.reset();
    s.meshSource.reset();
    s.shapeKind = ShapeKind::None;
    s.volume = 0;

    switch (c.kind_) {
        case Collider::Kind::Box: {
            auto& b = static_cast<BoxCollider&>(c);
            Vec3 he = Vec3::Scale(Abs(b.size), sc) * 0.5f;
            he = {std::max(he.x, kMinExtent), std::max(he.y, kMinExtent), std::max(he.z, kMinExtent)};
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            float thinnest = std::min(he.x, std::min(he.y, he.z));
            box->setMargin(std::min(kBoxMargin, thinnest * 0.25f));
            s.halfExtents = ToBt(he);
            s.volume = 8 * he.x * he.y * he.z;
            s.shape = std::move(box);
            s.shapeKind = ShapeKind::Box;
            break;
        }
        case Collider::Kind::Sphere: {
            auto& sp = static_cast<SphereCollider&>(c);
            float r = std::max(std::fabs(sp.radius) * MaxOf(sc), kMinExtent);
            s.radius = r;
            s.volume = 4.18879f * r * r * r;
            s.shape = std::make_unique<btSphereShape>(r);
            s.shapeKind = ShapeKind::Sphere;
            break;
        }
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            int axis = std::clamp(cap.direction, 0, 2);
            float across = axis == 0 ? std::max(sc.y, sc.z) : axis == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
            float r = std::max(std::fabs(cap.radius) * across, kMinExtent);
            float h = std::fabs(cap.height) * sc[axis];
            float half = std::max(0.0f, h * 0.5f - r);
            s.radius = r;
            s.halfHeight = half;
            s.axis = axis;
            s.volume = 4.18879f * r * r * r + kPi * r * r * 2 * half;
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, 2 * half);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, 2 * half);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, 2 * half);
            s.shapeKind = ShapeKind::Capsule;
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            auto mesh = m.resolvedMesh();
            if (!mesh || mesh->vertices.empty()) return false;  // the scene retries, then warns
            s.meshSource = mesh;
            // A body cannot be hollow: on one, even a triangle mesh collides as its hull.
            bool onBody = FindOwner(&c) != nullptr;
            bool triangles = !m.convex && !onBody && mesh->indices.size() >= 3;
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            if (triangles) {
                // The tree is shared by every collider on these triangles at this scale.
                s.triangles = ShareTriangles(*mesh, s.scale);
                for (Vec3 v : mesh->vertices) {
                    Vec3 w = Vec3::Scale(v, s.scale);
                    lo.setMin(ToBt(w));
                    hi.setMax(ToBt(w));
                }
                s.shape = s.triangles->NewShape();
                s.shapeKind = ShapeKind::Triangles;
            } else {
                auto hull = std::make_unique<btConvexHullShape>();
                for (Vec3 v : mesh->vertices) {
                    Vec3 w = Vec3::Scale(v, s.scale);
                    hull->addPoint(ToBt(w), false);
                    lo.setMin(ToBt(w));
                    hi.setMax(ToBt(w));
                }
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                s.shape = std::move(hull);
                s.shapeKind = ShapeKind::Hull;
            }
            btVector3 ext = hi - lo;
            s.volume = std::max(ext.x(), kMinExtent) * std::max(ext.y(), kMinExtent) * std::max(ext.z(), kMinExtent);
            break;
        }
    }
    s.shape->setUserPointer(&s);
    return true;
}

}  // namespace eng::detail
