/*
 * Writes scene JSON into the fixture's assets, loads it by name through the engine's scene manager
 * and checks what reaches the world. The good scene is loaded synchronously, then stepped so that
 * its colliders and bodies answer with triggers, contacts and ray hits. Broken scenes go through
 * the asynchronous load and must end in an error naming the file and the field.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/scene/SceneManager.h"

using namespace eng;

namespace {

class Content : public PhysicsTest {};

// A small catch level written as content: a ball falls through a bucket's trigger volume onto
// the bucket's floor.
TEST_F(Content, ScenesBuildCollidersAndBodies) {
    assets.Write("scenes/Catch.json", R"({"objects": [
        {"name": "Bucket", "position": [0, 0, 0], "components": [
            {"type": "BoxCollider", "size": [2, 0.2, 2]},
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.6, 0], "size": [1.8, 1, 1.8]}]},
        {"name": "Ball", "tag": "Ball", "position": [0, 3, 0], "components": [
            {"type": "SphereCollider", "radius": 0.2},
            {"type": "Rigidbody", "mass": 2, "drag": 0.1}]},
        {"name": "Pin", "position": [5, 0, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.1, "height": 2, "direction": 0},
            {"type": "MeshCollider", "convex": true, "enabled": false}]}]})");
    ASSERT_TRUE(engine->scenes().LoadScene("Catch"));
    SceneObject* bucket = world().Find("Bucket");
    SceneObject* ball = world().Find("Ball");
    ASSERT_TRUE(bucket && ball);
    // Added before the first step, so it is listening when the ball, dropped from y = 3, enters
    // the trigger at y = 1.1.
    auto* log = bucket->AddComponent<ContactLog>();
    auto* rb = ball->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 2);
    EXPECT_FLOAT_EQ(rb->drag, 0.1f);
    auto* cap = world().Find("Pin")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(cap->direction, 0);
    EXPECT_FALSE(world().Find("Pin")->GetComponent<MeshCollider>()->enabled());

    Frames(120);
    // The ball comes to rest still inside the trigger, so a single entry also shows that staying
    // there adds no more.
    ASSERT_EQ(log->triggers.size(), 1u);
    EXPECT_TRUE(log->triggers[0]->CompareTag("Ball"));
    ASSERT_EQ(log->collisions.size(), 1u);
    EXPECT_EQ(log->collisions[0].gameObject, ball);
    // The floor's top is at half its 0.2 height, and the ball's centre rests one radius above it:
    // 0.3.
    EXPECT_NEAR(ball->transform.position().y, 0.1f + 0.2f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 3, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, cap);
}

TEST_F(Content, BadFieldsStopTheLoadWithTheirPath) {
    struct Case {
        const char* component;
        const char* path;
    };
    // The third row expects a key its JSON lacks, the last an unknown key.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": "big"})", ".size"},
        {R"({"type": "Rigidbody", "mass": true})", ".mass"},
        {R"({"type": "MeshCollider", "mesh": {"radius": 1}})", ".mesh.primitive"},
        {R"({"type": "SphereCollider", "radious": 1})", "radious"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        assets.Write("scenes/Bad.json",
                     std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
        auto op = engine->scenes().LoadSceneAsync("Bad");
        Frames(5);
        ASSERT_TRUE(op->isDone || !op->error.empty());
        EXPECT_NE(op->error.find("scenes/Bad.json"), std::string::npos) << op->error;
        EXPECT_NE(op->error.find(c.path), std::string::npos) << op->error;
        // Nothing of the object may remain, though only its component is bad.
        EXPECT_EQ(world().Find("X"), nullptr);
    }
}

}  // namespace
