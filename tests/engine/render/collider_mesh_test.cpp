// Mesh colliders take their triangles from the drawing side: the sibling mesh filter, else their
// own primitive description; and the physics world hits what is drawn.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshFilter.h"

using namespace eng;

// One scene with two equal spheres and a slab is loaded, the triangles each collider ended up with
// are compared with the drawn mesh, and rays then confirm that physics uses them at the objects'
// places.
class ColliderMeshTest : public RenderTest {};

TEST_F(ColliderMeshTest, TrianglesComeFromTheFilterOrTheDescriptionAndAreShared) {
    Boot();
    // Boot installs only the render system, so physics is added before the scene loads its
    // colliders.
    InstallPhysics(*engine);
    ASSERT_TRUE(Load("Shapes", R"({"objects": [
        {"name": "Ball", "position": [0, 0, 5], "components": [
            {"type": "MeshFilter", "primitive": "Sphere", "radius": 1},
            {"type": "MeshCollider"}]},
        {"name": "Ball 2", "position": [5, 0, 5], "components": [
            {"type": "MeshFilter", "primitive": "Sphere", "radius": 1},
            {"type": "MeshCollider"}]},
        {"name": "Slab", "position": [0, -3, 0], "components": [
            {"type": "MeshCollider", "mesh": {"primitive": "Box", "size": [10, 1, 10]}}]}
    ]})"));
    Frames(2);
    auto* ball = world().Find("Ball")->GetComponent<MeshCollider>();
    auto* ball2 = world().Find("Ball 2")->GetComponent<MeshCollider>();
    auto* slab = world().Find("Slab")->GetComponent<MeshCollider>();
    auto ballMesh = ball->resolvedMesh();
    ASSERT_TRUE(ballMesh);
    const MeshData& drawn = world().Find("Ball")->GetComponent<MeshFilter>()->meshData();
    EXPECT_EQ(ballMesh->vertices.size(), drawn.positions.size());
    EXPECT_EQ(ballMesh->indices, drawn.indices);
    // This compares pointers, not contents: equal descriptions must lead to the very same mesh
    // object.
    EXPECT_EQ(ball2->resolvedMesh(), ballMesh);  // one copy for one mesh
    auto slabMesh = slab->resolvedMesh();
    ASSERT_TRUE(slabMesh);
    // Six faces with four corners each; corners are not shared between faces.
    EXPECT_EQ(slabMesh->vertices.size(), 24u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, ball);
    // Centre at z = 5 less radius 1; the looser tolerance allows for a sphere made of flat
    // triangles.
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, hit, 100));
    EXPECT_EQ(hit.collider, slab);
    // The slab's top is at -3 + 0.5 = -2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}
