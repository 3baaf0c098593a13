// Drawing a level-sized scene of 300 meshes on the offscreen GL context (SDL_VIDEODRIVER=offscreen
// is set when the variable is absent). Figures are CPU time per frame, printed, not asserted:
//   BM_Draw300Submit   the render system's Draw alone (collect, sort, batch, upload, issue), with
//                      the GPU drained outside the timing;
//   BM_Draw300Frame    a whole engine frame including the swap, which on a software rasteriser
//                      also pays for the pixels;
//   BM_Draw300Headless the same frame without a GL context (the no-op backend), for comparison.
// `prepare_us` is the renderer's own share (collect, sort, batch, instance data); the rest of the
// submission is the GL driver, which on a software rasteriser (llvmpipe) also transforms every
// vertex on the calling thread and so grows with the triangle count.
// Target: the renderer's own share well under 0.5 ms, so a 90 fps phone frame keeps its budget
// for the game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Gl.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace eng;

namespace {

struct Stage {
    std::filesystem::path assets;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    explicit Stage(bool withWindow) {
        assets =
            std::filesystem::temp_directory_path() / ("twang-bench-render-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(assets);
        EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets;
        engine = std::make_unique<Engine>(cfg);
        if (withWindow) {
            WindowConfig wc;  // the game's portrait window
            auto w = std::make_unique<Window>(wc);
            if (w->ok()) engine->AddSystem(std::move(w));
        }
        render = InstallRender(*engine);
        Build();
        engine->Frame();
        engine->Frame();
    }
    ~Stage() {
        engine.reset();
        std::filesystem::remove_all(assets);
    }

    // A turntable object with 200 bands in five shared colours (20 of them read for their own
    // copy, as cut checks do), 60 spheres, 39 boxes and the ground: 300 renderers.
    void Build() {
        World& w = engine->world();
        SceneObject* cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.SetPosition({0, 3, -7});
        cam->transform.SetEulerAngles({18, 0, 0});
        cam->AddComponent<Camera>()->fieldOfView = 50;
        w.Create("Sun")->AddComponent<Light>()->transform->SetEulerAngles({50, -35, 0});
        SceneObject* ground = w.Create("Plane");
        PrimitiveShape plane;
        plane.primitive = PrimitiveType::Plane;
        plane.width = plane.length = 40;
        ground->AddComponent<MeshFilter>()->SetShape(plane);
        ground->AddComponent<MeshRenderer>()->castShadows = false;

        const Color colours[5] = {{1, 0.31f, 0.42f, 1},
                                  {0.3f, 0.6f, 1, 1},
                                  {0.33f, 0.82f, 0.48f, 1},
                                  {1, 0.82f, 0.25f, 1},
                                  {1, 0.56f, 0.78f, 1}};
        std::shared_ptr<Material> mats[5];
        for (int i = 0; i < 5; ++i) mats[i] = std::make_shared<Material>("Band" + std::to_string(i), colours[i]);
        auto solid = std::make_shared<Material>("Solid", Color{1, 0.6f, 0.24f, 1});

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1, 1);
        auto add = [&](const char* name, PrimitiveShape shape, std::shared_ptr<Material> m, Vec3 p, Vec3 e) {
            SceneObject* o = w.Create(name);
            o->transform.SetPosition(p);
            o->transform.SetEulerAngles(e);
            o->AddComponent<MeshFilter>()->SetShape(shape);
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMaterial(std::move(m));
            return r;
        };
        PrimitiveShape torus;
        torus.primitive = PrimitiveType::Torus;
        torus.radius = 0.5f;
        torus.thickness = 0.05f;
        for (int i = 0; i < 200; ++i) {
            auto* r = add("band", torus, mats[i % 5], {u(rng) * 3, 0.6f + u(rng) * 0.5f + 0.5f, u(rng) * 3},
                          {u(rng) * 90, u(rng) * 180, u(rng) * 90});
            if (i % 10 == 0) r->material()->color.a = 1;  // its own copy
        }
        PrimitiveShape sphere;
        sphere.primitive = PrimitiveType::Sphere;
        sphere.radius = 0.25f;
        for (int i = 0; i < 60; ++i) add("ball", sphere, solid, {u(rng) * 3, 0.25f, u(rng) * 3}, {});
        PrimitiveShape box;
        box.primitive = PrimitiveType::Box;
        box.size = {0.4f, 0.4f, 0.4f};
        for (int i = 0; i < 39; ++i) add("box", box, mats[i % 5], {u(rng) * 3, 0.2f, u(rng) * 3}, {0, u(rng) * 180, 0});
    }
};

// CPU time of this thread alone: a software rasteriser's worker threads are not ours.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void Report(benchmark::State& state, const RenderStats& s) {
    state.counters["renderers"] = s.renderers;
    state.counters["batches"] = s.batches;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["prepare_us"] = s.prepareMicroseconds;
}

void BM_Draw300Submit(benchmark::State& state) {
    Stage stage(true);
    if (!stage.render->drawing()) {
        state.SkipWithError("no GL context (offscreen video driver unavailable)");
        return;
    }
    double own = 0;
    for (auto _ : state) {
        double t0 = ThreadMicros();
        stage.render->Draw();
        own += ThreadMicros() - t0;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, stage.render->stats());
    state.counters["thread_cpu_us"] = own / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Draw300Submit)->Unit(benchmark::kMicrosecond);

void BM_Draw300Frame(benchmark::State& state) {
    Stage stage(true);
    if (!stage.render->drawing()) {
        state.SkipWithError("no GL context (offscreen video driver unavailable)");
        return;
    }
    for (auto _ : state) stage.engine->Frame();
    Report(state, stage.render->stats());
}
BENCHMARK(BM_Draw300Frame)->Unit(benchmark::kMicrosecond);

void BM_Draw300Headless(benchmark::State& state) {
    Stage stage(false);
    for (auto _ : state) stage.engine->Frame();
}
BENCHMARK(BM_Draw300Headless)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    log::SetLevel("error");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
