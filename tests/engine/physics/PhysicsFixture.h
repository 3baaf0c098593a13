/*
 * Gives each physics test its own engine and world, with gravity and the layer matrix put back to
 * known values first. Tests build objects with the helpers, advance them with Frames() and read
 * results from transforms, bodies or a ContactLog added to an object. Bodies and colliders belong
 * to the world, so the raw pointers handed out are good only while their object and the engine
 * live.
 */
#pragma once
// A headless engine with physics installed, and small builders for bodies and colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "support/TempDir.h"

// Writes down every physics callback its object receives.
class ContactLog : public eng::Component {
public:
    // Entries are copies, but the object pointers inside them are not kept alive by the log.
    std::vector<eng::Collision> collisions;
    std::vector<eng::Collider*> triggers;
    void OnCollisionEnter(const eng::Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(eng::Collider* other) override { triggers.push_back(other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layer pairs and gravity are static and would otherwise leak in from an earlier test in
        // the same process.
        eng::Physics::ResetLayerCollisions();
        eng::Physics::gravity = {0, -9.81f, 0};
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<eng::Engine>(cfg);
        eng::InstallPhysics(*engine);
    }
    void TearDown() override {
        engine.reset();
        eng::Physics::ResetLayerCollisions();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    eng::World& world() { return engine->world(); }

    eng::SceneObject* Object(const std::string& name, eng::Vec3 pos, eng::Transform* parent = nullptr) {
        auto* o = world().Create(name, parent);
        // Set after parenting and meant as a world position, so a child's place does not depend on
        // where its parent stands.
        o->transform.SetPosition(pos);
        return o;
    }
    // Adds no Rigidbody: the box is static unless it or a parent has a body.
    eng::BoxCollider* Box(const std::string& name, eng::Vec3 pos, eng::Vec3 size, eng::Transform* parent = nullptr) {
        auto* b = Object(name, pos, parent)->AddComponent<eng::BoxCollider>();
        b->size = size;
        return b;
    }
    // Returns the collider; tests reach the body through attachedRigidbody().
    eng::SphereCollider* Ball(const std::string& name, eng::Vec3 pos, float radius, float mass = 1) {
        auto* o = Object(name, pos);
        auto* s = o->AddComponent<eng::SphereCollider>();
        s->radius = radius;
        o->AddComponent<eng::Rigidbody>()->mass = mass;
        return s;
    }

    testing_support::TempDir assets;
    std::unique_ptr<eng::Engine> engine;
};

inline void ExpectNear(eng::Vec3 a, eng::Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
