/*
 * Runs the particle simulation inside a headless engine and checks counts, positions, velocities
 * and collision callbacks against values worked out by hand. The fixture builds an engine with
 * physics and particles installed and hands out emitters that are quiet until told, so a test
 * turns on just the modules it measures. Headless frames last 1/90 s, so a number of frames is
 * also a length of time. A collision is reported to components on both the system's object and the
 * object struck, and the details are fetched from the system during that callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<Engine>(cfg);
        // Both systems are attached to one particular engine, so a test that rebuilds the engine
        // through SetUp gets them again.
        InstallPhysics(*engine);
        InstallParticles(*engine);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    World& world() { return engine->world(); }
    // A system at `pos` that fires straight along +z, no emission of its own until told.
    ParticleSystem* Emitter(const std::string& name, Vec3 pos) {
        auto* o = world().Create(name);
        o->transform.SetPosition(pos);
        auto* ps = o->AddComponent<ParticleSystem>();
        // With no rate and no speed, particles come from Emit or a burst and stay at the emitter
        // until a test gives them motion.
        ps->rateOverTime = 0;
        ps->shape.type = ParticleShapeType::Point;
        ps->startLifetime = 2;
        ps->startSpeed = 0;
        ps->startSize = 0.05f;
        return ps;
    }
    // Declared before the engine, so it is destroyed after it: the folder outlives the engine that
    // reads scenes from it.
    testing_support::TempDir assets;
    std::unique_ptr<Engine> engine;
};

// A gun knife's shot system as the game reads it: on each object hit, fetch that object's
// events, react to the first, cut the band (hide it).
class ShotReader : public Component {
public:
    ParticleSystem* particle = nullptr;
    std::vector<ParticleCollisionEvent> collisionEvents;
    std::vector<std::string> hitNames;
    std::vector<Vec3> intersections;
    int calls = 0;
    void OnParticleCollision(SceneObject* other) override {
        ++calls;
        if (!other->activeInHierarchy()) return;
        // The system fills the vector and returns how many entries are valid, so the loop goes by
        // `n`.
        int n = particle->GetCollisionEvents(other, collisionEvents);
        for (int i = 0; i < n; ++i) {
            intersections.push_back(collisionEvents[static_cast<size_t>(i)].intersection);
            EXPECT_EQ(collisionEvents[static_cast<size_t>(i)].colliderComponent->gameObject, other);
        }
        hitNames.push_back(other->name);
        // Hiding the object inside the callback is the hard case: the struck object's own handler
        // still has to be told of the hit afterwards.
        other->SetActive(false);
    }
};

// Sits on the struck object and records whose particles hit it, the opposite view to ShotReader.
class HitBy : public Component {
public:
    std::vector<SceneObject*> by;
    void OnParticleCollision(SceneObject* other) override { by.push_back(other); }
};

TEST_F(Particles, ShotsRaiseCollisionEventsTheGameReadsInItsCallback) {
    auto* ps = Emitter("Shot", {0, 0, 0});
    ps->startSpeed = 30;
    ps->collision.enabled = true;
    // Without bounce the particles come to rest at the band, so they cannot fly on to the collider
    // behind once the band is hidden.
    ps->collision.bounce = 0;
    auto* reader = ps->gameObject->AddComponent<ShotReader>();
    reader->particle = ps;
    auto* band = world().Create("Band");
    band->transform.SetPosition({0, 0, 3});
    band->tag = "Horizontal";
    band->AddComponent<BoxCollider>()->size = {1, 1, 0.02f};
    auto* heard = band->AddComponent<HitBy>();
    // Stands in the same line of fire at z = 6, so a shot that got past the band would add a
    // second name.
    auto* behind = world().Create("Behind");
    behind->transform.SetPosition({0, 0, 6});
    behind->AddComponent<BoxCollider>()->size = {1, 1, 0.02f};

    ps->Emit(4);
    Frames(12);  // 30 units/s: the band at 3 is met on the tenth step

    ASSERT_EQ(reader->hitNames, std::vector<std::string>{"Band"}) << "once per object hit per step";
    ASSERT_EQ(reader->intersections.size(), 4u) << "every particle of that step is one event";
    // The band is 0.02 thick and centred on z = 3, which puts its near face at 2.99.
    for (Vec3 p : reader->intersections) EXPECT_NEAR(p.z, 3 - 0.01f, 1e-3f) << "on the band's face";
    EXPECT_EQ(heard->by, std::vector<SceneObject*>{ps->gameObject})
        << "the hit object hears the system, though the system's handler hid it";
    EXPECT_FALSE(band->activeInHierarchy());

    std::vector<ParticleCollisionEvent> events;
    // The frames after the hit have already dropped its events, so a handler has to read them
    // during the callback.
    EXPECT_EQ(ps->GetCollisionEvents(band, events), 0) << "events last one step";
    // With the band hidden, the particles (stopped dead, bounce 0) fall no further and hit nothing.
    Frames(30);
    EXPECT_EQ(reader->hitNames.size(), 1u);
}

TEST_F(Particles, CollisionBouncesAndSpendsLifetime) {
    struct Case {
        const char* what;
        float bounce, lifetimeLoss;
        int alive;  // after the hit
        float vz;   // velocity after the hit
    };
    // Particles arrive at +10, so a bounce of 1 returns them at -10 and 0.5 at -5. In the last
    // case none survive, so its `vz` is not looked at.
    const Case cases[] = {
        {"full bounce", 1, 0, 3, -10},
        {"half bounce", 0.5f, 0.25f, 3, -5},
        {"dies on contact", 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old engine goes before SetUp builds the next, so two never exist at once and no wall
        // or particle carries over between cases.
        engine.reset();
        SetUp();
        auto* ps = Emitter("Spark", {0, 0, 0});
        ps->startSpeed = 10;
        ps->collision.enabled = true;
        ps->collision.bounce = c.bounce;
        ps->collision.lifetimeLoss = c.lifetimeLoss;
        ps->collision.radiusScale = 0;  // points
        // The default box is one unit deep, so centred at 1.05 its near face is at 0.55, the limit
        // checked below.
        world().Create("Wall")->AddComponent<BoxCollider>()->transform->SetPosition({0, 0, 1.05f});
        ps->Emit(3);
        // At 10 / 90 units a frame the wall is met after about five frames; the others leave time
        // to fly back.
        Frames(15);
        ASSERT_EQ(ps->particleCount(), c.alive);
        for (const Particle& p : ps->particles()) {
            EXPECT_NEAR(p.velocity.z, c.vz, 1e-3f);
            EXPECT_LT(p.position.z, 0.55f) << "stopped at the wall's face, then went back";
            if (c.lifetimeLoss > 0) {
                // Only 15 / 90 = 0.17 s have passed, yet the age must exceed 0.25 * 2 = 0.5 s, so
                // the hit itself has to have added the loss.
                EXPECT_GT(p.age, c.lifetimeLoss * p.lifetime);
            }
        }
    }
}

TEST_F(Particles, EmissionBurstsLimitsAndLifecycle) {
    auto* ps = Emitter("Fx", {0, 0, 0});
    ps->rateOverTime = 90;  // one a frame at the headless 90 fps
    ps->startLifetime = 10;
    ps->maxParticles = 60;
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
    Frames(45);
    EXPECT_NEAR(ps->particleCount(), 45, 1);
    // Ninety frames would make about 90 particles. The 10 s lifetime keeps deaths out of the
    // count, so 60 is the limit at work.
    Frames(45);
    EXPECT_EQ(ps->particleCount(), 60) << "the limit holds";

    // Stop: nothing new, the live ones run on; stopping with clear empties it.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 60);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);

    // A one-shot burst: 30 at once (capped at 20), done once the last particle dies.
    ps->rateOverTime = 0;
    ps->loop = false;
    ps->duration = 0.5f;
    // All lifetimes end within 40 frames (0.44 s), while the 0.5 s duration is still running.
    // After 70 frames (0.78 s) both are over, and only then does the system stop playing.
    ps->startLifetime = RandomRange(0.2f, 0.4f);
    ps->maxParticles = 20;
    // A burst at time 0 fires inside Play itself, which is why the count is read before a frame
    // has run.
    ps->bursts = {ParticleBurst{0, 30, 1, 0.01f}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->isPlaying());
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "still within its duration";
    Frames(30);
    EXPECT_FALSE(ps->isPlaying());

    // Frozen game time freezes particles; hiding the object takes the system out of the list.
    ps->bursts = {ParticleBurst{0, 5, 1, 0.01f}};
    ps->startLifetime = 1;
    ps->Play();
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(ps->particles()[0].age, 0);
    // The scale is shared by the whole process, so it must be put back before time is expected to
    // move again.
    Time::timeScale = 1;
    ASSERT_EQ(ParticleSystem::All().size(), 1u);
    ps->gameObject->SetActive(false);
    EXPECT_TRUE(ParticleSystem::All().empty());
    EXPECT_EQ(ps->particleCount(), 0);
    // Hiding dropped the particles. With this set, activation alone restarts the system and fires
    // the burst of 5, without a call to Play.
    ps->playOnAwake = true;
    ps->gameObject->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 5) << "shown again it plays from the start";
}

TEST_F(Particles, GravitySpaceAndLifetimeModules) {
    auto* local = Emitter("Local", {0, 0, 0});
    auto* worldPs = Emitter("World", {0, 0, 0});
    worldPs->simulationSpace = ParticleSimulationSpace::World;
    // Both systems start at the same place with the same settings, so only the simulation space
    // can explain the difference at the end.
    for (ParticleSystem* ps : {local, worldPs}) {
        ps->gravityModifier = 1;
        ps->startLifetime = 2;
        ps->startSize = 2;
        ps->startColor = {1, 0.5f, 0, 1};
        ps->sizeOverLifetime = {true, 1, 0};
        ps->colorOverLifetime = {true, {1, 1, 1, 1}, {1, 1, 1, 0}};
        ps->Emit(1);
    }
    Frames(90);  // one second: half the lifetime
    for (ParticleSystem* ps : {local, worldPs}) {
        SCOPED_TRACE(ps->gameObject->name);
        ASSERT_EQ(ps->particleCount(), 1);
        const Particle& p = ps->particles()[0];
        // The exact fall after one second is 4.905. Adding up 90 steps can miss that by about
        // 0.05, hence the wide tolerance.
        EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.1f);
        // Halfway through life the size is 2 * 0.5 = 1 and alpha has faded to 0.5. Green keeps its
        // starting 0.5, because the ramp multiplies it by 1.
        EXPECT_NEAR(p.size, 1, 0.02f);
        EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
        EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
    }
    // Moving the emitters carries local particles along and leaves world ones where they are.
    local->transform->SetPosition({5, 0, 0});
    worldPs->transform->SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_NEAR(local->particles()[0].position.x, 5, 1e-3f);
    EXPECT_NEAR(worldPs->particles()[0].position.x, 0, 1e-3f);
}

// Emission by distance: a moving world-space emitter lays its particles evenly along the path it
// travelled, carrying the spacing over from step to step; where it was before Play is no path.
TEST_F(Particles, RateOverDistanceSpreadsParticlesAlongThePath) {
    auto* ps = Emitter("Gun", {0, 0, 0});
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->rateOverDistance = 5;  // one every 0.2 units
    ps->maxParticles = 50;
    ps->playOnAwake = false;
    // Ensures that the move to z = 3 happens while the system is stopped, so the path begins where
    // Play is called.
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    ps->transform->SetPosition({0, 0, 3});
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0) << "the jump before Play is not travel";
    ps->transform->SetPosition({0, 0, 2});
    Frames(1);
    ps->transform->SetPosition({0, 0, 1.7f});
    Frames(1);
    // Setting the same position again is a frame without travel and must add no particle.
    ps->transform->SetPosition({0, 0, 1.7f});
    Frames(1);
    std::vector<float> zs;
    for (const Particle& p : ps->particles()) zs.push_back(p.position.z);
    std::sort(zs.begin(), zs.end(), std::greater<>());
    ASSERT_EQ(zs.size(), 6u) << "1.3 units at 5 a unit";
    // From 3 to 1.7 at one per 0.2 units gives 6.5, so six particles with half a spacing left
    // over. The first move lays 2.8 down to 2.0 and the second adds 1.8.
    for (size_t i = 0; i < zs.size(); ++i) EXPECT_NEAR(zs[i], 2.8f - 0.2f * static_cast<float>(i), 1e-4f);

    // Local-space particles ride along with the emitter: distance lays none.
    auto* local = Emitter("Local", {0, 0, 0});
    local->rateOverDistance = 5;
    local->Play();
    Frames(1);
    local->transform->SetPosition({0, 0, 4});
    Frames(1);
    EXPECT_EQ(local->particleCount(), 0);
}

TEST_F(Particles, ContentDescribesEveryModule) {
    assets.Write("scenes/Fx.json", R"({"objects": [{"name": "Coins", "components": [{"type": "ParticleSystem",
        "duration": 1, "loop": false, "startLifetime": [0.5, 1], "startSpeed": 4, "startSize": 0.2,
        "startColor": "#FFCC00", "gravityModifier": 1, "simulationSpace": "World", "maxParticles": 12,
        "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
        "shape": {"type": "Sphere", "radius": 0.1},
        "colorOverLifetime": {"enabled": true, "end": [1, 1, 1, 0]},
        "collision": {"enabled": true, "bounce": 0.3, "lifetimeLoss": 0.5, "collidesWith": 1}}]}]})");
    ASSERT_TRUE(engine->scenes().LoadScene("Fx"));
    auto* ps = world().Find("Coins")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->particleCount(), 12) << "played on creation: the burst, up to the limit";
    EXPECT_EQ(ps->shape.type, ParticleShapeType::Sphere);
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    // A two-number array is read as a range from minimum to maximum, while the single number given
    // for startSpeed fixes the speed at 4.
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 1);
    EXPECT_FLOAT_EQ(ps->collision.bounce, 0.3f);
    EXPECT_EQ(ps->collision.collidesWith, 1);
    EXPECT_TRUE(ps->colorOverLifetime.enabled);
    for (const Particle& p : ps->particles()) {
        // No frame has run since loading, so gravity has not acted yet: particles are still inside
        // the 0.1 sphere, moving at their starting speed.
        EXPECT_LE((p.position - Vec3{}).Length(), 0.1f + 1e-4f);
        EXPECT_NEAR(p.velocity.Length(), 4, 1e-3f);
    }

    // Three numbers are neither a single value nor a range, so loading must fail and name the
    // exact field in the error.
    assets.Write("scenes/BadFx.json", R"({"objects": [{"name": "Bad", "components": [{"type": "ParticleSystem",
        "startSpeed": [1, 2, 3]}]}]})");
    auto op = engine->scenes().LoadSceneAsync("BadFx");
    Frames(5);
    EXPECT_NE(op->error.find("$.objects[0].components[0].startSpeed"), std::string::npos) << op->error;
}

}  // namespace
