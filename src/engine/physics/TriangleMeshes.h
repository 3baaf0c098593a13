#pragma once
// Triangle meshes shared by every static mesh collider on the same triangles at the same scale.
// Building Bullet's tree over a mesh is the dearest part of loading a level (a level places the
// same ring many times), so it is built once per distinct mesh and scale for the whole run; each
// collider gets a light shape of its own over the shared triangles and tree.
//
// The scale is baked into the shared vertices rather than applied by Bullet's scaled mesh shape,
// which would share one tree across scales: Bullet sweeps a box or sphere through a scaled mesh
// by testing every triangle in the sweep's bounds instead of walking the tree, and the knife's
// sweeps are long. Engine-internal: pulls in Bullet.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng::detail {

struct SharedTriangles {
    // The source triangles as they came and the scale, to tell two meshes with the same hash apart.
    std::vector<Vec3> sourceVertices;
    std::vector<uint32_t> sourceIndices;
    Vec3 scale;
    // What Bullet reads: scaled vertices; indices out of range already point at vertex 0.
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;  // the one that built, and owns, the tree

    // A shape of the caller's own over these triangles and this tree: nothing is built.
    std::unique_ptr<btBvhTriangleMeshShape> NewShape() const;
};

// The shared triangles and tree for this mesh at this scale, built on first use. Needs at least
// one triangle.
std::shared_ptr<const SharedTriangles> ShareTriangles(const ColliderMesh& mesh, Vec3 scale);

// How many trees have been built, and how many are kept now.
uint64_t TriangleTreesBuilt();
size_t TriangleTreesKept();

}  // namespace eng::detail
