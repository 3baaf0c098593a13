// The cut on the hardest ordinary level, headless, every system installed as the program installs
// them (vibration too, whose calls the cut makes), while the level bot drags the real knife:
// the game's CPU time per frame (physics, input, updates, sequences, the knife's input pass,
// particles and animation; nothing is drawn headless), with 60 cut pieces kept in flight, and
// the cost of one drag step of the knife. Figures are printed, never asserted. Target: the 99th
// percentile frame under 1.1 ms, a tenth of the 90 fps budget, and no allocation in a frame.
// Frames are timed twice: by the wall clock, and by the CPU time of the game's thread, which a
// busy machine does not inflate (the wall clock counts the time the thread waits its turn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "app/Autoplay.h"
#include "engine/anim/AnimSystem.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Pool.h"
#include "engine/ui/UiSystem.h"
#include "game/cutting/Band.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/InputManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/PublisherServices.h"
#include "support/AllocCounter.h"
#include "support/Play.h"

using namespace twang;
using bench_support::KeepBandsComing;

namespace {

constexpr int kHardest = 16;  // Levels/Level16 (after the hand-made Pumpkin): 47 bands, the last shaped level
constexpr size_t kPiecesInFlight = 60;

// The game on the hardest template, in play.
std::unique_ptr<eng::Engine> BootHardest() {
    eng::log::SetLevel("error");
    eng::EngineConfig cfg;
    cfg.assets = TWANG_SOURCE_ASSETS;
    cfg.systemLanguage = "English";
    auto e = std::make_unique<eng::Engine>(cfg);  // the store in memory
    eng::InstallPhysics(*e);
    eng::InstallParticles(*e);
    eng::InstallAnim(*e);
    eng::InstallRender(*e);
    eng::InstallUi(*e);
    eng::InstallAudio(*e, eng::AudioOutput::Silent);
    eng::InstallHaptics(*e);
    InstallPublisherServices(*e, ServicesConfig{});
    e->prefs().SetInt(LevelManager::CURRENTLEVEL.key(), kHardest);
    e->scenes().LoadScene("Boot");
    LevelBot probe(*e);
    for (int i = 0; i < 5000 && !(probe.InPlay() && BandManger::instance); ++i) e->Frame();
    for (int i = 0; i < 5; ++i) e->Frame();
    return e;
}

// Tops the pieces in flight up to 60, as a frantic player cutting one band after another would.
void KeepPiecesFlying(const std::vector<eng::SceneObject*>& bands) {
    InputManager* knife = InputManager::instance;
    size_t flying = 0;
    for (Band* b : eng::World::Current()->FindObjectsOfType<Band>()) flying += b->gameObject->activeSelf() ? 1 : 0;
    for (size_t i = flying; i < kPiecesInFlight; ++i) {
        const eng::TemplateRef& t = (i % 3 == 0) ? knife->bandV : knife->bandH;
        eng::Vec3 at = bands[i % bands.size()]->transform.position() + eng::Vec3{2.5f, 0, 0};
        if (eng::SceneObject* o = eng::ObjectPool::Spawn(t.asset, at, eng::Quat::Identity())) {
            if (auto* r = bands[i % bands.size()]->GetComponent<eng::MeshRenderer>())
                o->GetComponent<Band>()->ChangeMaterial(r->material());
        }
    }
}

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void BM_FrameWhileTheBotCuts(benchmark::State& state) {
    auto engine = BootHardest();
    LevelBot bot(*engine);
    std::vector<eng::SceneObject*> bands = BandManger::instance->bands;
    // Warm up: the pool fills with pieces, effects and sounds, caches settle.
    for (int i = 0; i < 600; ++i) {
        KeepBandsComing();
        KeepPiecesFlying(bands);
        bot.Drive();
        engine->Frame();
    }
    std::vector<double> micros, cpuMicros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    cpuMicros.reserve(static_cast<size_t>(state.max_iterations));
    size_t allocs = 0;
    int cuts = 0;
    for (auto _ : state) {
        KeepBandsComing();
        KeepPiecesFlying(bands);
        bot.Drive();
        int before = BandManger::instance->totalBands;
        size_t a0 = bench_support::AllocationCount();
        double c0 = ThreadMicros();
        auto t0 = std::chrono::steady_clock::now();
        engine->Frame();
        auto t1 = std::chrono::steady_clock::now();
        cpuMicros.push_back(ThreadMicros() - c0);
        allocs += bench_support::AllocationCount() - a0;
        cuts += std::max(0, BandManger::instance->totalBands - before);
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
    state.counters["cpu_median_us"] = Percentile(cpuMicros, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpuMicros, 0.99);
    state.counters["target_p99_us"] = 1100;
    state.counters["cuts"] = cuts;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(micros.size());
    state.counters["target_allocs_per_frame"] = 0;
}
BENCHMARK(BM_FrameWhileTheBotCuts)->Iterations(5400)->Unit(benchmark::kMicrosecond);

// The same level standing still (turntable turning, nothing cut): what the scene costs by itself.
void BM_FrameAtRest(benchmark::State& state) {
    auto engine = BootHardest();
    for (int i = 0; i < 300; ++i) engine->Frame();
    size_t allocs = 0, frames = 0;
    for (auto _ : state) {
        size_t a0 = bench_support::AllocationCount();
        engine->Frame();
        allocs += bench_support::AllocationCount() - a0;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["target_allocs_per_frame"] = 0;
}
BENCHMARK(BM_FrameAtRest)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One drag step: the move, the turn, and the blade swept along the path it travelled with whatever
// it cuts, as the finger crosses the front of the object up and down.
void BM_DragStep(benchmark::State& state) {
    auto engine = BootHardest();
    InputManager& knife = *InputManager::instance;
    eng::Camera* cam = eng::Camera::main;
    eng::Vec3 rig = knife.scissor->transform.position();
    eng::Vec2 base{cam->WorldToScreenPoint(rig).x, cam->WorldToScreenPoint(rig).y};
    eng::Input::Push({eng::PointerEvent::Kind::Down, base});
    engine->Frame();
    float phase = 0;
    size_t allocs = 0, steps = 0;
    // Steps that cut nothing: the sweep itself must not allocate (a cut takes a piece and its
    // effects from the pool, which may still be growing).
    size_t quietAllocs = 0, quietSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepBandsComing();
        phase += 0.05f;
        // Up and down over the whole object, drifting sideways.
        eng::Vec2 p = base + eng::Vec2{std::sin(phase * 0.3f) * 220.0f, std::sin(phase) * 600.0f};
        eng::Input::Push({eng::PointerEvent::Kind::Move, p});
        eng::Input::Sample();
        state.ResumeTiming();
        int cutBefore = BandManger::instance->totalBands;
        size_t a0 = bench_support::AllocationCount();
        knife.OnDrag();
        size_t a = bench_support::AllocationCount() - a0;
        allocs += a;
        ++steps;
        if (BandManger::instance->totalBands == cutBefore) {
            quietAllocs += a;
            ++quietSteps;
        }
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);
    state.counters["allocs_per_uncut_step"] =
        quietSteps ? static_cast<double>(quietAllocs) / static_cast<double>(quietSteps) : 0.0;
    state.counters["target_allocs_per_uncut_step"] = 0;
    state.counters["bands_cut"] = BandManger::instance->totalBands;
}
BENCHMARK(BM_DragStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
