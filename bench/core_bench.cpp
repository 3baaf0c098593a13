// Core runtime costs a frame pays: stored-value reads and writes, template instantiation and an
// empty frame over many components. Targets (printed, not asserted): a store read well under
// 0.1 us, a frame of 1000 idle components under 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/store/PreferenceStore.h"

using namespace eng;

namespace {

// The workload shared by the template and frame benchmarks: Update is one multiply and add, so the
// frame figure is mostly the engine's own cost per component.
class Spinner : public Component {
public:
    float speed = 90;
    // The name here must match the "speed" key in the level JSON built below; angle is left out
    // because it is only running state.
    void Describe(Describer& d) { d.field("speed", speed); }
    void Update() override { angle += speed * Time::deltaTime; }
    float angle = 0;
};
ENG_COMPONENT(Spinner);

std::filesystem::path TempFolder(const char* what) {
    // The random suffix keeps runs from sharing a folder; the caller removes it.
    auto p = std::filesystem::temp_directory_path() /
             (std::string("twang-bench-") + what + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(p);
    return p;
}

void BM_StoreGetInt(benchmark::State& state) {
    PreferenceStore s;
    // Fills the store so the read has to find one key among 200; key117 holds 117.
    for (int i = 0; i < 200; ++i) s.SetInt("key" + std::to_string(i), i);
    int sum = 0;
    for (auto _ : state) {
        sum += s.GetInt("key117");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StoreGetInt);

// Every write is committed at once; this is the cost of one durable write on this disk.
void BM_StoreSetIntOnDisk(benchmark::State& state) {
    auto dir = TempFolder("store");
    {
        // The inner scope destroys the store before remove_all deletes the folder its database
        // lives in.
        PreferenceStore s(dir / "prefs.sqlite3");
        int i = 0;
        // Counting up means no write repeats the value already stored.
        for (auto _ : state) s.SetInt("coins", ++i);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetIntOnDisk)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate200(benchmark::State& state) {
    auto dir = TempFolder("assets");
    Json root = {{"name", "Level"}, {"children", Json::array()}};
    // Child 10, for example, is band10 at height 0.5 with speed 40.
    for (int i = 0; i < 200; ++i)
        root["children"].push_back({{"name", "band" + std::to_string(i)},
                                    {"position", {0, i * 0.05, 0}},
                                    {"components", {{{"type", "Spinner"}, {"speed", 30 + i}}}}});
    std::filesystem::create_directories(dir / "Levels");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadTemplate reads it.
    std::ofstream(dir / "Levels/Big.json") << root.dump();
    EngineConfig cfg;
    cfg.assets = dir;
    Engine engine(cfg);
    // Loaded once, outside the loop, so reading the file is not timed.
    auto t = Resources::LoadTemplate("Levels/Big");
    for (auto _ : state) {
        auto* o = Instantiate(*t);
        // Each copy is destroyed off the clock; without this the world would grow with every
        // iteration.
        state.PauseTiming();
        engine.world().DestroyImmediate(o);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Components(benchmark::State& state) {
    EngineConfig cfg;
    cfg.assets = TempFolder("frame");
    Engine engine(cfg);
    for (int i = 0; i < 1000; ++i) engine.world().Create("o" + std::to_string(i))->AddComponent<Spinner>();
    // One untimed frame keeps any first-frame work out of the figure.
    engine.Frame();
    for (auto _ : state) engine.Frame();
    std::filesystem::remove_all(cfg.assets);
}
BENCHMARK(BM_FrameWith1000Components)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    log::SetLevel("error");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
