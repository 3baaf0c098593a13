// The game flow on the real content, headless, with every system the program installs (a bench
// with half of them measures half the cost): booting through the four scenes into the first
// level, reloading the play scene for the next level (every level, retry and jump does this), and
// a steady frame of the play scene waiting in its menu, with the allocations it makes. Figures
// are printed, never asserted. Targets: a level change well under the 0.3 s a player notices,
// and a steady frame with no allocation from the flow. game_bench has the reload of the
// heaviest level, the cold start and the memory.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/anim/AnimSystem.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/services/PublisherServices.h"
#include "support/AllocCounter.h"
#include "support/Play.h"

using namespace twang;

namespace {

std::unique_ptr<eng::Engine> Boot() {
    eng::log::SetLevel("error");
    eng::EngineConfig cfg;
    cfg.assets = TWANG_SOURCE_ASSETS;
    cfg.systemLanguage = "English";
    auto e = std::make_unique<eng::Engine>(cfg);  // the store in memory: every run is a fresh start
    eng::InstallPhysics(*e);
    eng::InstallParticles(*e);
    eng::InstallAnim(*e);
    eng::InstallRender(*e);
    eng::InstallUi(*e);
    eng::InstallAudio(*e);
    eng::InstallHaptics(*e);
    InstallPublisherServices(*e, ServicesConfig{});
    e->scenes().LoadScene("Boot");
    return e;
}

using bench_support::FramesUntilPlay;
using bench_support::InPlay;

void BM_BootToFirstLevel(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        auto e = Boot();
        frames = FramesUntilPlay(*e, nullptr);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstLevel)->Unit(benchmark::kMillisecond);

void BM_ReloadPlayScene(benchmark::State& state) {
    auto e = Boot();
    FramesUntilPlay(*e, nullptr);
    int frames = 0;
    for (auto _ : state) {
        GameManager* before = GameManager::Instance;
        MainManager::SwitchScene("Gameplay");
        frames = FramesUntilPlay(*e, before);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ReloadPlayScene)->Unit(benchmark::kMillisecond);

void BM_SteadyMenuFrame(benchmark::State& state) {
    auto e = Boot();
    FramesUntilPlay(*e, nullptr);
    for (int i = 0; i < 30; ++i) e->Frame();
    size_t allocs = 0;
    for (auto _ : state) {
        size_t before = bench_support::AllocationCount();
        e->Frame();
        allocs += bench_support::AllocationCount() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
}
BENCHMARK(BM_SteadyMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
