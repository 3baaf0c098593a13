// The whole game, every system installed the way the program installs them (window, physics,
// particles, animation, drawing, interface, sound, vibration, the publisher's services):
//   - the reload of the play scene into the heaviest ordinary level (Level16) and the first
//     (Level1), from the request to the first frame the player can cut in, headless and in a
//     window;
//   - the cold start: a fresh process, from its spawn to the first interactive play frame,
//     headless and in a window, for a first run (empty data directory) and a returning player;
//     "interactive" is the game's own GameView::LevelInteractive (a drag cuts from that frame;
//     the level's label and start report follow 0.2 s of game time later);
//   - the peak memory of a process that plays 12 and 50 levels with a window.
// Figures are printed beside the targets, never asserted. The window needs a display or
// SDL_VIDEODRIVER=offscreen; without one the windowed figures say so and are skipped.
//
// The process figures run this program again as a child (`game_bench --child ...`), so every
// start really is cold: no cache of this process is warm. Medians of --runs N (default 5);
// --only reload|start|memory runs one group, --levels 12,50 picks the memory runs;
// TWANG_BENCH_TRACE=1 prints the length and the scene-flow step of every boot frame of the cold
// starts.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/DumpState.h"
#include "engine/anim/AnimSystem.h"
#include "support/Play.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/cutting/CutRandom.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/services/PublisherServices.h"

using namespace twang;

namespace {

constexpr double kReloadTargetMs = 22;
constexpr double kColdStartTargetS = 0.5;
constexpr double kMemoryTargetMb = 150;

// The figures the summary at the end sets beside the targets (negative: not measured).
struct Summary {
    double reloadHeaviestCpuMs = -1, reloadHeaviestWallMs = -1;
    double startFirstRunS = -1, startReturningS = -1;
    std::vector<std::pair<int, double>> memoryMb;  // levels played, peak
} gSummary;

// CPU time of this thread: what a reload costs the game's thread, which a busy machine does not
// inflate the way it does the wall clock. Worker threads (sound renders) are not in it.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Game {
    std::unique_ptr<eng::Engine> engine;
    bool windowed = false;
};

// The game as the program sets it up; null when a window was wanted and none opens.
// `paced`: the window's frame-rate cap and wall clock, as a player gets them; otherwise every
// frame is 1/90 s of game time and runs as fast as it can.
Game MakeGame(bool window, const std::string& dataDir, bool paced) {
    eng::log::SetLevel("error");
    eng::EngineConfig cfg;
    cfg.headless = !window;
    cfg.assets = TWANG_SOURCE_ASSETS;
    cfg.dataDir = dataDir;
    // A first run has nothing rendered yet; a returning player has this run's renders.
    if (!dataDir.empty()) cfg.cacheDir = std::filesystem::path(dataDir) / "cache";
    cfg.systemLanguage = "English";
    Game g;
    g.engine = std::make_unique<eng::Engine>(cfg);
    eng::Engine& e = *g.engine;
    if (window) {
        auto w = std::make_unique<eng::Window>(eng::WindowConfig{});
        if (!w->ok()) return {};
        e.AddSystem(std::move(w));
        if (!paced) e.SetClock(std::make_unique<eng::FixedClock>());
        g.windowed = true;
    }
    eng::InstallPhysics(e);
    eng::InstallParticles(e);
    eng::InstallAnim(e);
    eng::InstallRender(e);
    eng::InstallUi(e);
    eng::InstallAudio(e);
    eng::InstallHaptics(e);
    ServicesConfig sc;
    if (!dataDir.empty()) {
        sc.analyticsFile = std::filesystem::path(dataDir) / "analytics.jsonl";
        sc.remoteFile = std::filesystem::path(dataDir) / "remote.json";
    }
    InstallPublisherServices(e, sc);
    e.scenes().LoadScene("Boot");
    return g;
}

using bench_support::FramesUntilPlay;
using bench_support::InPlay;

// Straight to ordinary template `index`, as the level select does.
int ReloadInto(eng::Engine& e, int index) {
    using L = LevelManager;
    L::CURRENTLEVEL = index;
    L::TOTALLEVELCOUNT = 0;
    L::ENABLECHEST = 0;
    L::MYSTERYLEVEL = 0;
    L::RESCUELEVEL = 0;
    GameManager* before = GameManager::Instance;
    MainManager::SwitchScene("Gameplay");
    return FramesUntilPlay(e, before);
}

void BM_Reload(benchmark::State& state) {
    int index = static_cast<int>(state.range(0));
    bool window = state.range(1) != 0;
    Game g = MakeGame(window, "", false);
    if (!g.engine) {
        state.SkipWithError("no window opens (try SDL_VIDEODRIVER=offscreen)");
        return;
    }
    eng::Engine& e = *g.engine;
    FramesUntilPlay(e, nullptr);
    // Once into the level first, so the figure is the reload a player gets level after level.
    ReloadInto(e, index);
    std::vector<double> ms, cpuMs;
    int frames = 0;
    for (auto _ : state) {
        double t0 = Now(), c0 = ThreadSeconds();
        frames = ReloadInto(e, index);
        ms.push_back((Now() - t0) * 1e3);
        cpuMs.push_back((ThreadSeconds() - c0) * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["cpu_median_ms"] = cpuMs[cpuMs.size() / 2];
    state.counters["frames"] = frames;
    state.counters["target_ms"] = kReloadTargetMs;
    if (index == 15 && !window) {
        gSummary.reloadHeaviestCpuMs = cpuMs[cpuMs.size() / 2];
        gSummary.reloadHeaviestWallMs = ms[ms.size() / 2];
    }
}
// A fixed count: the library would otherwise boot the whole game again for every count it tries.
BENCHMARK(BM_Reload)->ArgNames({"level", "window"})->Args({15, 0})->Args({0, 0})->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload)->ArgNames({"level", "window"})->Args({15, 1})->Args({0, 1})->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// ---- Child processes ------------------------------------------------------------------------

// The peak resident memory of this process in KiB, as /usr/bin/time -v reports it. Read from
// /proc rather than getrusage, whose figure a spawned child inherits from its parent's peak.
long PeakKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// `--child start headless|window DIR`: boots and prints the time of the first interactive play
// frame and the peak memory so far (then the time the level's label shows), and leaves without
// tearing down.
int ChildStart(bool window, const std::string& dir) {
    Game g = MakeGame(window, dir, true);
    if (!g.engine) return 3;
    double set = Now();
    int frames = 0;
    if (const char* trace = std::getenv("TWANG_BENCH_TRACE"); trace && *trace) {
        // Every boot frame's length, to see which one waits.
        for (double t0 = Now(); !InPlay(*g.engine, nullptr) && frames < 5000; ++frames, t0 = Now()) {
            g.engine->Frame();
            std::fprintf(stderr, "frame %d: %.1f ms (%s, flow %d)\n", frames, (Now() - t0) * 1e3,
                         g.engine->scenes().activeSceneName().c_str(),
                         twang::MainManager::mainManager ? static_cast<int>(twang::MainManager::mainManager->sceneState) : -1);
        }
    } else {
        frames = FramesUntilPlay(*g.engine, nullptr);
    }
    double t = Now();
    long kb = PeakKb();
    // And on to the level's label, which comes 0.2 s of game time later.
    for (int more = 0; !twang::GameView(*g.engine).LevelInPlay() && more < 5000; ++more) g.engine->Frame();
    std::printf("%.9f %ld %d %.9f %.9f\n", t, kb, frames, set, Now());
    std::fflush(stdout);
    std::_Exit(0);
}

// `--child levels N DIR`: the level bot plays N levels with a window, then the peak memory.
int ChildLevels(int levels, const std::string& dir) {
    Game g = MakeGame(true, dir, false);
    if (!g.engine) return 3;
    SeedRandom(1);
    LevelBot bot(*g.engine);
    bot.Play(levels, nullptr);
    std::printf("%zu %ld\n", bot.results().size(), PeakKb());
    std::fflush(stdout);
    std::_Exit(0);
}

struct Child {
    pid_t pid = 0;
    int out = -1;
    double spawned = 0;
};

// Starts this program again with `args`, its standard output on a pipe.
bool Spawn(const std::vector<std::string>& args, Child& c) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::string self = "/proc/self/exe";
    std::vector<std::string> copy = args;
    std::vector<char*> argv{self.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    c.spawned = Now();
    int rc = posix_spawn(&c.pid, self.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    c.out = fds[0];
    return true;
}

// Its standard output once it has ended; false when it failed.
bool Collect(Child& c, std::string& out) {
    char buf[256];
    ssize_t n;
    out.clear();
    while ((n = read(c.out, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunChild(const std::vector<std::string>& args, std::string& out, double& spawned) {
    Child c;
    if (!Spawn(args, c)) return false;
    spawned = c.spawned;
    return Collect(c, out);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::filesystem::path FreshDir(const char* what) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("twang-bench-") + what + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

void ColdStarts(int runs) {
    std::printf("\nCold start to the first interactive play frame (fresh process, median of %d; target <= %.1f s)\n", runs,
                kColdStartTargetS);
    for (const char* mode : {"headless", "window"}) {
        for (bool returning : {false, true}) {
            std::vector<double> secs, label, mem, setup, frameCounts;
            std::filesystem::path keep = FreshDir("returning");
            bool failed = false;
            for (int i = 0; i < runs + (returning ? 1 : 0); ++i) {
                std::filesystem::path dir = returning ? keep : FreshDir("first");
                std::string out;
                double spawned = 0;
                bool ok = RunChild({"--child", "start", mode, dir.string()}, out, spawned);
                if (!returning) std::filesystem::remove_all(dir);
                double ready = 0, set = 0, labelled = 0;
                long kb = 0;
                int frames = 0;
                if (!ok || std::sscanf(out.c_str(), "%lf %ld %d %lf %lf", &ready, &kb, &frames, &set, &labelled) != 5) {
                    failed = true;
                    break;
                }
                if (returning && i == 0) continue;  // the run that makes the player's data
                secs.push_back(ready - spawned);
                label.push_back(labelled - spawned);
                setup.push_back(set - spawned);
                frameCounts.push_back(frames);
                mem.push_back(static_cast<double>(kb) / 1024.0);
            }
            std::filesystem::remove_all(keep);
            const char* who = returning ? "returning player" : "first run";
            if (!failed && std::strcmp(mode, "window") == 0)
                (returning ? gSummary.startReturningS : gSummary.startFirstRunS) = Median(secs);
            if (failed) {
                std::printf("  %-8s %-16s  did not start%s\n", mode, who,
                            std::strcmp(mode, "window") == 0 ? " (no window: try SDL_VIDEODRIVER=offscreen)" : "");
                continue;
            }
            std::printf("  %-8s %-16s  %7.3f s   (target <= %.1f s)   set up in %.3f s, then %.0f frames; level label "
                        "at %.3f s; peak memory so far %6.1f MB\n", mode, who, Median(secs), kColdStartTargetS,
                        Median(setup), Median(frameCounts), Median(label), Median(mem));
        }
    }
}

// One run at a time: a software renderer's peak grows with the machine's load (its drawing
// threads fall behind and more frames of binned triangles wait in memory; on one machine a run
// alone peaked at 176-188 MB, five side by side at 209 MB each), so figures from a busy machine
// read high.
void PeakMemory(int runs, const std::vector<int>& levelCounts) {
    std::printf("\nPeak memory of a process playing levels with a window (median of %d; target <= %.0f MB)\n", runs,
                kMemoryTargetMb);
    for (int levels : levelCounts) {
        std::vector<double> mem;
        size_t played = 0;
        bool failed = false;
        for (int i = 0; i < runs && !failed; ++i) {
            std::filesystem::path dir = FreshDir("levels");
            Child c;
            std::string out;
            long kb = 0;
            if (!Spawn({"--child", "levels", std::to_string(levels), dir.string()}, c) || !Collect(c, out) ||
                std::sscanf(out.c_str(), "%zu %ld", &played, &kb) != 2)
                failed = true;
            else mem.push_back(static_cast<double>(kb) / 1024.0);
            std::filesystem::remove_all(dir);
        }
        if (failed) {
            std::printf("  after %2d levels  did not run (no window: try SDL_VIDEODRIVER=offscreen)\n", levels);
            continue;
        }
        std::printf("  after %2d levels  %6.1f MB   (target <= %.0f MB; %zu levels ended)\n", levels, Median(mem),
                    kMemoryTargetMb, played);
        gSummary.memoryMb.emplace_back(levels, Median(mem));
    }
}

// The game's targets beside what this run measured; the cutting frame is cutting_bench's.
void PrintSummary() {
    auto line = [](const char* what, double value, const char* unit, double target, int decimals) {
        if (value < 0) std::printf("  %-58s %12s   (target <= %g %s)\n", what, "not run", target, unit);
        else
            std::printf("  %-58s %9.*f %-2s   (target <= %g %s) %s\n", what, decimals, value, unit, target, unit,
                        value <= target ? "met" : "NOT met");
    };
    std::printf("\nSummary (medians)\n");
    line("reload into Level16, headless, game thread CPU", gSummary.reloadHeaviestCpuMs, "ms", kReloadTargetMs, 1);
    line("reload into Level16, headless, wall clock", gSummary.reloadHeaviestWallMs, "ms", kReloadTargetMs, 1);
    line("cold start to the first play frame, window, first run", gSummary.startFirstRunS, "s", kColdStartTargetS, 3);
    line("cold start to the first play frame, window, returning", gSummary.startReturningS, "s", kColdStartTargetS, 3);
    for (auto [levels, mb] : gSummary.memoryMb) {
        std::string what = "peak memory with a window after " + std::to_string(levels) + " levels";
        line(what.c_str(), mb, "MB", kMemoryTargetMb, 1);
    }
    std::printf("  %-58s %12s   (target <= 1100 us)\n", "cutting frame on Level16, game thread CPU p99", "cutting_bench");
}

}  // namespace

// game_bench [benchmark flags] [--runs N] [--levels A,B] [--only reload|start|memory]
int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "start") == 0) return ChildStart(std::strcmp(argv[3], "window") == 0, argv[4]);
        if (std::strcmp(argv[2], "levels") == 0) return ChildLevels(std::atoi(argv[3]), argv[4]);
        return 2;
    }
    int runs = 5;
    std::string only;
    std::vector<int> levelCounts{12, 50};
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
            levelCounts.clear();
            for (char* s = std::strtok(argv[++i], ","); s; s = std::strtok(nullptr, ","))
                if (int n = std::atoi(s); n > 0) levelCounts.push_back(n);
        } else rest.push_back(argv[i]);
    }
    if (only.empty() || only == "start") ColdStarts(runs);
    if (only.empty() || only == "memory") PeakMemory(runs, levelCounts);
    if (only.empty() || only == "reload") {
        int n = static_cast<int>(rest.size());
        benchmark::Initialize(&n, rest.data());
        std::printf("\nReload of the play scene to its first interactive frame (target <= %.0f ms): level 15 is "
                    "Level16, 0 is Level1\n", kReloadTargetMs);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    PrintSummary();
    return 0;
}
