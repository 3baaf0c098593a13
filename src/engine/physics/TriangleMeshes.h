#pragma once
// Triangle meshes shared by every static mesh collider on the same triangles. Building Bullet's
// tree over a mesh is the dearest part of loading a level (a level places the same rock or
// ring many times), so it is built once per distinct mesh for the whole run, unscaled, and each
// collider wraps it in a scaled shape of its own. Engine-internal: pulls in Bullet.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng::detail {

struct SharedTriangles {
    // The source triangles as they came, to tell two meshes with the same hash apart.
    std::vector<Vec3> sourceVertices;
    std::vector<uint32_t> sourceIndices;
    // What Bullet reads: indices out of range already point at vertex 0.
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The shared tree for these triangles, built on first use. Needs at least one triangle.
std::shared_ptr<const SharedTriangles> ShareTriangles(const ColliderMesh& mesh);

// How many trees have been built, and how many are kept now.
uint64_t TriangleTreesBuilt();
size_t TriangleTreesKept();

}  // namespace eng::detail
