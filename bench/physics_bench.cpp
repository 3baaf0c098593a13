// Physics and particle costs a frame pays. Targets (printed, not asserted): a box cast through
// 200 bands under 20 us, a physics step with 100 falling bodies under 1 ms, a particle update of
// 1000 particles well inside a 90 fps frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

struct Rig {
    Rig() {
        log::SetLevel("error");
        EngineConfig cfg;
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
        physics = InstallPhysics(*engine);
    }
    World& world() { return engine->world(); }
    BoxCollider* Box(Vec3 pos, Vec3 size, Vec3 euler = {}) {
        auto* o = world().Create("Band");
        o->transform.SetPosition(pos);
        o->transform.SetEulerAngles(euler);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    std::unique_ptr<Engine> engine;
    PhysicsSystem* physics = nullptr;
};

// The knife's sweep: a small box along -x through 200 thin bands standing in its way.
void BM_BoxCastThrough200Bands(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 200; ++i)
        rig.Box({-0.05f * static_cast<float>(i), 0, 0}, {0.01f, 1.2f, 0.3f}, {0, 0, 3.0f * (i % 7)});
    std::vector<RaycastHit> hits;
    size_t n = 0;
    for (auto _ : state) {
        n = static_cast<size_t>(
            Physics::BoxCastAll({1, 0, 0}, {0.06f, 0.06f, 0.06f}, {-1, 0, 0}, hits, Quat::Identity(), 12));
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(n);
}
BENCHMARK(BM_BoxCastThrough200Bands)->Unit(benchmark::kMicrosecond);

// The usual case: 200 bands wrapped around an object, the sweep meets a handful of them.
void BM_BoxCastAmong200Bands(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 200; ++i) {
        float y = -2.5f + 0.025f * static_cast<float>(i);
        rig.Box({0, y, 0}, {1.2f, 0.01f, 1.2f}, {0, 45.0f * (i % 4), 0});
    }
    std::vector<RaycastHit> hits;
    size_t n = 0;
    for (auto _ : state) {
        n = static_cast<size_t>(
            Physics::BoxCastAll({3, 0.3f, 0}, {0.06f, 0.06f, 0.06f}, {-1, 0, 0}, hits, Quat::Identity(), 3));
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(n);
}
BENCHMARK(BM_BoxCastAmong200Bands)->Unit(benchmark::kMicrosecond);

void BM_RaycastThrough200Bands(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 200; ++i) rig.Box({-0.05f * static_cast<float>(i), 0, 0}, {0.01f, 1.2f, 0.3f});
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({1, 0, 0}, {-1, 0, 0}, hit, 100));
}
BENCHMARK(BM_RaycastThrough200Bands)->Unit(benchmark::kMicrosecond);

// 100 bodies (balls and boxes) dropped on a floor, stepped; re-dropped every two seconds so the
// figure covers falling, landing and piling up.
void BM_Step100FallingBodies(benchmark::State& state) {
    Rig rig;
    rig.Box({0, -0.5f, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    auto drop = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) - 4.5f;
            bodies[i]->transform->SetPosition({x * 0.9f, 1.0f + 0.3f * static_cast<float>(i % 7), z * 0.9f});
            bodies[i]->transform->SetRotation(Quat::Identity());
            bodies[i]->SetVelocity({0, -1, 0});
            bodies[i]->SetAngularVelocity({});
        }
    };
    for (int i = 0; i < 100; ++i) {
        auto* o = rig.world().Create("Body");
        if (i % 2)
            o->AddComponent<SphereCollider>()->radius = 0.3f;
        else
            o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        bodies.push_back(o->AddComponent<Rigidbody>());
    }
    drop();
    int steps = 0;
    for (auto _ : state) {
        rig.physics->PhysicsStep(1.0f / 90);
        rig.physics->AfterPhysics();
        if (++steps % 180 == 0) {
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Step100FallingBodies)->Unit(benchmark::kMicrosecond);

// 1000 live particles of one looping system, stepped once (a frame's particle update). Arg 0: no
// collision; 1: collision on, nothing near; 2: collision on, a floor and 50 bands in the spray.
void BM_ParticleUpdate1000(benchmark::State& state) {
    Rig rig;
    int mode = static_cast<int>(state.range(0));
    if (mode == 2) {
        rig.Box({0, -0.5f, 0}, {20, 1, 20});
        for (int i = 0; i < 50; ++i) rig.Box({-2.5f + 0.1f * static_cast<float>(i), 1, 0}, {0.01f, 1, 1});
    }
    auto* o = rig.world().Create("Sparks");
    o->transform.SetPosition({0, 2, 0});
    o->transform.SetEulerAngles({-90, 0, 0});  // spray upwards
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->maxParticles = 1000;
    ps->rateOverTime = 400;
    ps->startLifetime = RandomRange(2.4f, 2.6f);
    ps->startSpeed = RandomRange(2, 5);
    ps->startSize = 0.05f;
    ps->gravityModifier = 1;
    ps->shape.angle = 35;
    ps->shape.radius = 0.1f;
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->collision.enabled = mode > 0;
    ps->collision.bounce = 0.4f;
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    ps->Play();
    ps->Emit(1000);
    for (int i = 0; i < 90; ++i) ps->Simulate(1.0f / 90);  // settle into a steady spray
    for (auto _ : state) {
        ps->Simulate(1.0f / 90);
        benchmark::DoNotOptimize(ps->particles().data());
    }
    state.counters["particles"] = ps->particleCount();
    state.counters["events"] = ps->collisionEventCount();
}
BENCHMARK(BM_ParticleUpdate1000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
