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
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Boot.h"
#include "app/DumpState.h"
#include "app/Press.h"
#include "engine/anim/AnimSystem.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Gl.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/cutting/CutRandom.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/services/PublisherServices.h"
#include "support/Play.h"

using namespace twang;

namespace {

constexpr double kReloadTargetMs = 22;
constexpr double kColdStartTargetS = 0.5;
constexpr double kMemoryTargetMb = 150;
constexpr double kBareWindowFactor = 3;
constexpr double kQuitTargetMs = 100;

// What one scene's frames came to: percentiles of the interval, medians of the rest, and the
// main thread's CPU share of the wall time and of the pacer's waits.
struct SceneFigures {
    std::string name;
    double p50 = 0, p95 = 0, p99 = 0, worst = 0;
    double paced = 0, update = 0, submit = 0, driver = 0, swap = 0;
    double triangles = 0, shadowTriangles = 0, uiTriangles = 0, draws = 0;
    double cpuPerFrame = 0;  // the whole process's CPU time a frame (the driver's threads too), ms
    double busy = 0;         // main thread CPU over wall time, percent
    double pacerCpu = 0;     // CPU inside the pacer's waits over their wall time, percent
};

// The figures the summary at the end sets beside the targets (negative: not measured).
struct Summary {
    double reloadHeaviestCpuMs = -1, reloadHeaviestWallMs = -1;
    double startFirstRunS = -1, startReturningS = -1;
    double bareWindowS = -1, quitMs = -1;
    double cutCpuP99Us = -1, cutAllocsPerFrame = -1;
    std::vector<std::pair<int, double>> memoryMb;  // levels played, peak
    std::map<std::string, SceneFigures> framesAllCores, framesTwoCores;
} gSummary;

// CPU time of this thread: what a reload costs the game's thread, which a busy machine does not
// inflate the way it does the wall clock. Worker threads (sound renders) are not in it.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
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
Game MakeGame(bool window, const std::string& dataDir, bool paced, eng::WindowConfig windowConfig = {}) {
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
        auto w = std::make_unique<eng::Window>(windowConfig);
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
BENCHMARK(BM_Reload)
    ->ArgNames({"level", "window"})
    ->Args({15, 0})
    ->Args({0, 0})
    ->Iterations(25)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload)
    ->ArgNames({"level", "window"})
    ->Args({15, 1})
    ->Args({0, 1})
    ->Iterations(7)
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
    double begin = Now();
    Game g = MakeGame(window, dir, true);
    if (!g.engine) return 3;
    double set = Now();
    if (std::getenv("TWANG_BENCH_TRACE")) std::fprintf(stderr, "set up: %.1f ms\n", (set - begin) * 1e3);
    int frames = 0;
    if (const char* trace = std::getenv("TWANG_BENCH_TRACE"); trace && *trace) {
        // Every boot frame's length, to see which one waits.
        for (double t0 = Now(); !InPlay(*g.engine, nullptr) && frames < 5000; ++frames, t0 = Now()) {
            g.engine->Frame();
            const eng::FrameTimes& ft = g.engine->frameTimes();
            eng::Window* w = g.engine->GetSystem<eng::Window>();
            std::fprintf(
                stderr,
                "frame %d: %.1f ms (%s, flow %d): paced %.1f, update %.1f, draw %.1f (driver %.1f), "
                "swap %.1f, end %.1f\n",
                frames, (Now() - t0) * 1e3, g.engine->scenes().activeSceneName().c_str(),
                twang::MainManager::mainManager ? static_cast<int>(twang::MainManager::mainManager->sceneState) : -1,
                ft.paced * 1e3, ft.update * 1e3, ft.draw * 1e3, w ? w->driverWait() * 1e3 : 0.0, ft.present * 1e3,
                ft.endOfFrame * 1e3);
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

// ---- Frame times of play in a window --------------------------------------------------------

constexpr double kCapMs = 1000.0 / 90.0;  // the game's 90 fps cap
// A scene at the cap shows the cap's interval give or take the timer's wake-up: its median lands
// a few hundredths of a millisecond either side. A frame over its budget shows far more than
// this (the pacer waits for the next whole budget).
constexpr double kAtCapMs = kCapMs + 0.25;
constexpr double kLevel16P99TargetMs = 16.7;
constexpr double kLevel16TwoCoresP50TargetMs = 22;
constexpr double kPacerCpuTargetPercent = 5;

// Pins this process, and every thread it starts from now on (the driver's drawing threads among
// them), to the first `cores` processors, as `taskset -c 0,1` does for two.
bool PinToCores(int cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int i = 0; i < cores; ++i) CPU_SET(i, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

int CoresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

// The window's wall clock as a player gets it, with the main thread's CPU time inside its waits
// counted: a wait that sleeps costs none, one that spins costs all of it.
class MeasuredClock final : public eng::Clock {
public:
    float NextFrame(int targetFps) override {
        double c0 = ThreadSeconds();
        float dt = inner_.NextFrame(targetFps);
        cpu += ThreadSeconds() - c0;
        return dt;
    }
    double cpu = 0;

private:
    eng::RealClock inner_;
};

// One frame, in milliseconds: from the last frame shown to this one, and where it went.
struct FrameSample {
    double interval, paced, update, submit, driver, swap, end;
    double triangles, shadowTriangles, uiTriangles, draws;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Watches every frame the engine runs (the bot's, a press's) once `on`.
struct FrameRecorder {
    eng::Engine* engine = nullptr;
    eng::Window* window = nullptr;
    bool on = false;
    double lastShown = 0;
    std::vector<FrameSample> samples;

    void OnFrame() {
        const eng::FrameTimes& t = engine->frameTimes();
        if (on && lastShown > 0) {
            const eng::RenderSystem* rs = eng::RenderSystem::Current();
            const eng::UiSystem* ui = eng::UiSystem::Current();
            const eng::RenderStats* st = rs ? &rs->stats() : nullptr;
            double driver = window ? window->driverWait() : 0;
            samples.push_back({(t.shown - lastShown) * 1e3, t.paced * 1e3, t.update * 1e3, (t.draw - driver) * 1e3,
                               driver * 1e3, t.present * 1e3, t.endOfFrame * 1e3,
                               st ? static_cast<double>(st->triangles) : 0,
                               st ? static_cast<double>(st->shadowTriangles) : 0,
                               ui ? static_cast<double>(ui->mesh().indices.size() / 3) : 0,
                               (st ? st->drawCalls : 0) + (ui ? static_cast<double>(ui->drawCalls()) : 0)});
        }
        lastShown = t.shown;
    }
};

// How a scene of the frame-time run is reached and played.
struct FrameScene {
    const char* name;
    std::function<bool(eng::Engine&)> enter;  // false: not reached
    bool cuts;                                // the bot drags the knife through it
    const char* pressEverySecond;             // a control pressed once a second, or null
};

// Straight to mini-game template `index` of the level's list, as the level flow gets there.
int ReloadIntoMiniGame(eng::Engine& e, int index) {
    using L = LevelManager;
    L::MINIGAMECOUNT = index;
    L::ENABLECHEST = 0;
    L::MYSTERYLEVEL = 0;
    L::RESCUELEVEL = 0;
    L::TOTALLEVELCOUNT = L::MiniGameThreshold();
    GameManager* before = GameManager::Instance;
    MainManager::SwitchScene("Gameplay");
    return FramesUntilPlay(e, before);
}

// Level16 in its menu, then the screen a player opens from there (over the heaviest level).
bool OpenOverLevel16(eng::Engine& e, std::initializer_list<const char*> presses) {
    ReloadInto(e, 15);
    if (!InPlay(e, nullptr)) return false;
    // The scene fades in over the first moments, and the veil takes presses meanwhile.
    for (const char* p : presses) {
        twang::PressResult r = twang::Press(e, p);
        for (int tries = 0; !r && tries < 180; ++tries) {
            e.Frame();
            r = twang::Press(e, p);
        }
        if (!r) {
            std::fprintf(stderr, "game_bench: %s\n", r.why.c_str());
            return false;
        }
    }
    return true;
}

// Straight into the ordinary level `index` of the list, in its menu.
std::function<bool(eng::Engine&)> Level(int index) {
    return [index](eng::Engine& e) {
        ReloadInto(e, index);
        return InPlay(e, nullptr);
    };
}

const std::vector<FrameScene>& FrameScenes() {
    static const std::vector<FrameScene> scenes = {
        {"Level5", Level(4), true, nullptr},
        {"Level16", Level(15), true, nullptr},
        // The level as a player first sees it: every band on, the menu over it.
        {"Level16 menu", Level(15), false, nullptr},
        {"BalloonCut1",
         [](eng::Engine& e) {
             ReloadIntoMiniGame(e, 4);
             return InPlay(e, nullptr);
         },
         true, nullptr},
        {"shop", [](eng::Engine& e) { return OpenOverLevel16(e, {"Canvas/MainMenuScreen/Shop"}); }, false,
         "Canvas/ShopScreen/Pages/Right"},
        {"settings", [](eng::Engine& e) { return OpenOverLevel16(e, {"Canvas/MainMenuScreen/Settings"}); }, false,
         nullptr},
        {"level select",
         [](eng::Engine& e) {
             return OpenOverLevel16(e, {"Canvas/MainMenuScreen/Settings", "Canvas/SettingsScreen/Card/Levels"});
         },
         false, nullptr},
    };
    return scenes;
}

SceneFigures Summarise(const std::string& name, const std::vector<FrameSample>& f, double wall, double cpu,
                       double processCpu, double pacedWall, double pacedCpu) {
    SceneFigures s;
    s.name = name;
    auto col = [&](double FrameSample::*m) {
        std::vector<double> v;
        v.reserve(f.size());
        for (const FrameSample& x : f) v.push_back(x.*m);
        return v;
    };
    std::vector<double> iv = col(&FrameSample::interval);
    s.p50 = Percentile(iv, 0.5);
    s.p95 = Percentile(iv, 0.95);
    s.p99 = Percentile(iv, 0.99);
    s.worst = Percentile(iv, 1.0);
    s.paced = Percentile(col(&FrameSample::paced), 0.5);
    s.update = Percentile(col(&FrameSample::update), 0.5);
    s.submit = Percentile(col(&FrameSample::submit), 0.5);
    s.driver = Percentile(col(&FrameSample::driver), 0.5);
    s.swap = Percentile(col(&FrameSample::swap), 0.5);
    s.triangles = Percentile(col(&FrameSample::triangles), 0.5);
    s.shadowTriangles = Percentile(col(&FrameSample::shadowTriangles), 0.5);
    s.uiTriangles = Percentile(col(&FrameSample::uiTriangles), 0.5);
    s.draws = Percentile(col(&FrameSample::draws), 0.5);
    s.cpuPerFrame = f.empty() ? 0 : processCpu * 1e3 / static_cast<double>(f.size());
    s.busy = wall > 0 ? 100.0 * cpu / wall : 0;
    s.pacerCpu = pacedWall > 0 ? 100.0 * pacedCpu / pacedWall : 0;
    return s;
}

// `--child frames CORES DIR SECONDS`: plays every frame scene in a paced window (on the first
// CORES processors when CORES > 0) and prints one line of figures per scene.
int ChildFrames(int cores, const std::string& dir, double seconds, const std::string& only) {
    if (cores > 0 && !PinToCores(cores)) return 4;
    Game g = MakeGame(true, dir, true);
    if (!g.engine) return 3;
    eng::Engine& e = *g.engine;
    auto clock = std::make_unique<MeasuredClock>();
    MeasuredClock* measured = clock.get();
    e.SetClock(std::move(clock));
    FrameRecorder rec;
    rec.engine = &e;
    rec.window = e.GetSystem<eng::Window>();
    e.onFrameEnd = [&rec] { rec.OnFrame(); };
    FramesUntilPlay(e, nullptr);
    SeedRandom(1);
    for (const FrameScene& scene : FrameScenes()) {
        if (!only.empty() && only != scene.name) continue;
        if (!scene.enter(e)) {
            std::printf("%s|unreached\n", scene.name);
            continue;
        }
        LevelBot bot(e);
        auto play = [&](int frames) {
            for (int i = 0; i < frames && !twang::GameView(e).LevelOver(); ++i) {
                if (scene.cuts) {
                    bench_support::KeepBandsComing();
                    bot.Drive();
                }
                if (scene.pressEverySecond && i % 90 == 89)
                    twang::Press(e, scene.pressEverySecond);
                else
                    e.Frame();
            }
        };
        play(45);  // the first moments: the screen's first pictures, the bot's first aim
        rec.samples.clear();
        rec.on = true;
        double w0 = Now(), c0 = ThreadSeconds(), p0 = ProcessSeconds(), pc0 = measured->cpu, pacedWall = 0;
        play(static_cast<int>(seconds * 90));
        double wall = Now() - w0, cpu = ThreadSeconds() - c0, process = ProcessSeconds() - p0;
        double pacedCpu = measured->cpu - pc0;
        rec.on = false;
        // The finger comes off the screen before the next scene, or its knife never sees a touch
        // begin and, rightly, ignores the next bot's strokes.
        bot.LiftFinger();
        e.Frame();
        for (const FrameSample& f : rec.samples) pacedWall += f.paced * 1e-3;
        SceneFigures s = Summarise(scene.name, rec.samples, wall, cpu, process, pacedWall, pacedCpu);
        std::printf("%s|%zu %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f\n", s.name.c_str(), rec.samples.size(),
                    s.p50, s.p95, s.p99, s.worst, s.paced, s.update, s.submit, s.driver, s.swap, s.triangles,
                    s.shadowTriangles, s.uiTriangles, s.draws, s.cpuPerFrame, s.busy, s.pacerCpu);
        std::fflush(stdout);
    }
    std::_Exit(0);
}

struct Child {
    pid_t pid = 0;
    int out = -1;
    double spawned = 0;
};

// Starts `program` (this program again when empty) with `args`, its standard output on a pipe.
bool Spawn(const std::vector<std::string>& args, Child& c, const std::string& program = {}) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::string self = program.empty() ? "/proc/self/exe" : program;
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
    std::string tmpl =
        (std::filesystem::temp_directory_path() / (std::string("twang-bench-") + what + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// ---- The bare window and quitting ----------------------------------------------------------------

// `--child bare`: what any program pays to show this window: the same window opened, cleared
// and shown once, nothing else set up. Prints the moment the frame was shown.
int ChildBare() {
    eng::log::SetLevel("error");
    auto w = std::make_unique<eng::Window>(eng::WindowConfig{});
    if (!w->ok()) return 3;
    glClearColor(0.8f, 0.86f, 0.93f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    w->Present();
    glFinish();
    std::printf("%.9f\n", Now());
    std::fflush(stdout);
    std::_Exit(0);
}

// `--child quit DIR`: plays into the first level's menu, opens the quit screen with the back key
// and presses YES, then ends the way the program does (app/Boot's EndProcess). Prints the moment
// the finger came down on YES and whether the window was gone with the frame that took it; the
// parent sees the end.
int ChildQuit(const std::string& dir) {
    Game g = MakeGame(true, dir, true);
    if (!g.engine) return 3;
    eng::Engine& e = *g.engine;
    FramesUntilPlay(e, nullptr);
    for (int i = 0; i < 90; ++i) e.Frame();  // the menu settles (its fade-in ends)
    eng::Input::PushBack();
    for (int i = 0; i < 30 && !twang::GameView(e).ScreenShown("quitScreen"); ++i) e.Frame();
    // From the finger coming down on YES: the frames of the press itself count.
    double yes = Now();
    twang::PressResult r = twang::Press(e, "Canvas/quitScreen/Card/Yes");
    if (!r.landed || r.alive) return 4;
    eng::Window* w = e.GetSystem<eng::Window>();
    bool hidden = w && (SDL_GetWindowFlags(w->sdl()) & SDL_WINDOW_HIDDEN) != 0;
    std::printf("%.9f %d\n", yes, hidden ? 1 : 0);
    twang::EndProcess(e, 0);
}

void Quitting(int runs) {
    std::vector<double> ended;
    int hiddenAtOnce = 0;
    bool failed = false;
    for (int i = 0; i < runs && !failed; ++i) {
        std::filesystem::path dir = FreshDir("quit");
        Child c;
        std::string out;
        double yes = 0;
        int hidden = 0;
        failed = !Spawn({"--child", "quit", dir.string()}, c) || !Collect(c, out) ||
                 std::sscanf(out.c_str(), "%lf %d", &yes, &hidden) != 2;
        double end = Now();
        std::filesystem::remove_all(dir);
        if (!failed) {
            ended.push_back(end - yes);
            hiddenAtOnce += hidden;
        }
    }
    std::printf("\nQuitting after YES on the quit screen (median of %d; target <= %.0f ms)\n", runs, kQuitTargetMs);
    if (failed) {
        std::printf("  did not run (no window: try SDL_VIDEODRIVER=offscreen)\n");
        return;
    }
    gSummary.quitMs = Median(ended) * 1e3;
    std::printf(
        "  the window gone with YES's frame in %d of %d runs; the process ended %.1f ms after YES (worst %.1f "
        "ms)\n",
        hiddenAtOnce, runs, Median(ended) * 1e3, *std::max_element(ended.begin(), ended.end()) * 1e3);
}

// `--shots DIR [WxH]`: a picture of every frame scene on the fixed frame clock, so two builds can
// be set side by side pixel for pixel: DIR/<scene>.png after a second and a half in it (the band
// levels and the mini-game started, nothing cut); in a window of W x H.
int Shots(const std::string& out, const char* size) {
    std::filesystem::path dir = FreshDir("shots");
    eng::WindowConfig wc;
    if (size && std::sscanf(size, "%dx%d", &wc.width, &wc.height) != 2) return 2;
    Game g = MakeGame(true, dir.string(), false, wc);
    if (!g.engine) return 3;
    eng::Engine& e = *g.engine;
    eng::RenderSystem* rs = eng::RenderSystem::Current();
    rs->KeepLastFrame(true);
    FramesUntilPlay(e, nullptr);
    std::filesystem::create_directories(out);
    int failed = 0;
    auto save = [&](const std::string& name) {
        std::string error, file = (std::filesystem::path(out) / (name + ".png")).string();
        for (char& c : file) c = c == ' ' ? '-' : c;
        if (rs->SaveLastFrame(file, error))
            std::printf("  %s\n", file.c_str());
        else {
            std::printf("  %s: %s\n", file.c_str(), error.c_str());
            ++failed;
        }
    };
    for (const FrameScene& scene : FrameScenes()) {
        if (!scene.enter(e)) {
            std::printf("  %s was not reached\n", scene.name);
            ++failed;
            continue;
        }
        if (scene.cuts) twang::Press(e, "Canvas/MainMenuScreen/Start");
        for (int i = 0; i < 135; ++i) e.Frame();
        save(scene.name);
    }
    std::filesystem::remove_all(dir);
    return failed ? 1 : 0;
}

// `--compare A B`: how far the pictures of two --shots runs differ: for each picture in both, the
// pixels off by more than 8 levels in a channel, the largest difference and where they lie.
int Compare(const std::string& a, const std::string& b) {
    int missing = 0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(a))
        if (entry.path().extension() == ".png") files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    for (const auto& name : files) {
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0, n = 0;
        stbi_uc* p1 = stbi_load((std::filesystem::path(a) / name).string().c_str(), &w1, &h1, &n, 4);
        stbi_uc* p2 = stbi_load((std::filesystem::path(b) / name).string().c_str(), &w2, &h2, &n, 4);
        if (!p1 || !p2 || w1 != w2 || h1 != h2) {
            std::printf("  %-20s not comparable\n", name.string().c_str());
            ++missing;
        } else {
            int off = 0, worst = 0, x0 = w1, y0 = h1, x1 = -1, y1 = -1;
            for (int y = 0; y < h1; ++y)
                for (int x = 0; x < w1; ++x) {
                    int d = 0;
                    for (int c = 0; c < 3; ++c) {
                        size_t i = (static_cast<size_t>(y) * w1 + x) * 4 + c;
                        d = std::max(d, std::abs(static_cast<int>(p1[i]) - static_cast<int>(p2[i])));
                    }
                    worst = std::max(worst, d);
                    if (d > 8) {
                        ++off;
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
                }
            std::printf("  %-20s %6d pixels off by more than 8 (%.2f %%), largest difference %3d",
                        name.string().c_str(), off, 100.0 * off / (static_cast<double>(w1) * h1), worst);
            if (off) std::printf(", within x %d-%d, y %d-%d", x0, x1, y0, y1);
            std::printf("\n");
        }
        stbi_image_free(p1);
        stbi_image_free(p2);
    }
    return missing ? 1 : 0;
}

// ---- Cutting: the game thread's frame and its allocations -------------------------------------

// cutting_bench's frame while the level bot cuts Level16 (headless, 60 pieces in flight), run
// beside this program: its game-thread CPU p99 and the allocations a frame.
void Cutting() {
    std::printf("\nThe cutting frame on Level16 while the bot cuts (cutting_bench, headless, the game thread)\n");
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "cutting_bench";
    Child c;
    std::string out;
    if (!Spawn({"--benchmark_filter=BM_FrameWhileTheBotCuts", "--benchmark_format=json"}, c, program.string()) ||
        !Collect(c, out)) {
        std::printf("  did not run (%s)\n", program.string().c_str());
        return;
    }
    eng::Json j;
    std::string error;
    if (!eng::ReadJson(out, j, error) || !j.contains("benchmarks") || j["benchmarks"].empty()) {
        std::printf("  its figures did not read: %s\n", error.c_str());
        return;
    }
    const eng::Json& b = j["benchmarks"][0];
    gSummary.cutCpuP99Us = b.value("cpu_p99_us", -1.0);
    gSummary.cutAllocsPerFrame = b.value("allocs_per_frame", -1.0);
    std::printf(
        "  game thread CPU a frame: median %.0f us, p99 %.0f us; %.4f allocations a frame over %.0f frames "
        "(%.0f cuts)\n",
        b.value("cpu_median_us", 0.0), gSummary.cutCpuP99Us, gSummary.cutAllocsPerFrame, b.value("iterations", 0.0),
        b.value("cuts", 0.0));
}

// One line of a frames child: the scene's name, then its figures (or "unreached").
bool ParseSceneLine(const std::string& line, SceneFigures& s, size_t& frames) {
    size_t bar = line.find('|');
    if (bar == std::string::npos) return false;
    s.name = line.substr(0, bar);
    return std::sscanf(line.c_str() + bar + 1, "%zu %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                       &frames, &s.p50, &s.p95, &s.p99, &s.worst, &s.paced, &s.update, &s.submit, &s.driver, &s.swap,
                       &s.triangles, &s.shadowTriangles, &s.uiTriangles, &s.draws, &s.cpuPerFrame, &s.busy,
                       &s.pacerCpu) == 17;
}

// Each figure's median over the runs.
SceneFigures MedianFigures(const std::vector<SceneFigures>& runs) {
    SceneFigures m;
    m.name = runs.front().name;
    for (double SceneFigures::*f :
         {&SceneFigures::p50, &SceneFigures::p95, &SceneFigures::p99, &SceneFigures::worst, &SceneFigures::paced,
          &SceneFigures::update, &SceneFigures::submit, &SceneFigures::driver, &SceneFigures::swap,
          &SceneFigures::triangles, &SceneFigures::shadowTriangles, &SceneFigures::uiTriangles, &SceneFigures::draws,
          &SceneFigures::cpuPerFrame, &SceneFigures::busy, &SceneFigures::pacerCpu}) {
        std::vector<double> v;
        for (const SceneFigures& r : runs) v.push_back(r.*f);
        m.*f = Median(v);
    }
    return m;
}

void FrameTimes(int runs, double seconds, const std::string& only) {
    int all = CoresAvailable();
    // Frame times on a software renderer follow the machine's load: the load average goes with them.
    double load[3] = {0, 0, 0};
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf(
        "\nFrames of play in a paced window, swap to swap (ms; each figure the median of %d runs of %.0f s a "
        "scene; load average at the start %.1f %.1f %.1f on %d cores)\n",
        runs, seconds, load[0], load[1], load[2], all);
    std::printf("  %-13s %5s %6s %6s %6s %6s %7s %7s %6s %5s | %6s %6s %6s %5s %5s | %6s %5s %6s\n", "scene", "cores",
                "p50", "p95", "p99", "worst", "tris", "shadow", "ui", "draws", "update", "submit", "driver", "swap",
                "paced", "cpu", "busy%", "pacer%");
    for (int cores : {0, 2}) {
        std::map<std::string, std::vector<SceneFigures>> byScene;
        bool failed = false;
        for (int i = 0; i < runs && !failed; ++i) {
            std::filesystem::path dir = FreshDir("frames");
            std::string out;
            double spawned = 0;
            char secs[32];
            std::snprintf(secs, sizeof secs, "%g", seconds);
            failed = !RunChild({"--child", "frames", std::to_string(cores), dir.string(), secs, only}, out, spawned);
            std::filesystem::remove_all(dir);
            size_t at = 0;
            while (!failed && at < out.size()) {
                size_t nl = out.find('\n', at);
                std::string line = out.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
                at = nl == std::string::npos ? out.size() : nl + 1;
                SceneFigures f;
                size_t frames = 0;
                if (ParseSceneLine(line, f, frames) && frames > 0)
                    byScene[f.name].push_back(f);
                else if (line.find("|unreached") != std::string::npos)
                    std::printf("  %s was not reached\n", line.c_str());
            }
        }
        if (failed) {
            std::printf("  did not run (no window: try SDL_VIDEODRIVER=offscreen)\n");
            continue;
        }
        int n = cores > 0 ? cores : all;
        for (const FrameScene& scene : FrameScenes()) {
            auto it = byScene.find(scene.name);
            if (it == byScene.end()) continue;
            SceneFigures m = MedianFigures(it->second);
            std::printf(
                "  %-13s %5d %6.1f %6.1f %6.1f %6.1f %7.0f %7.0f %6.0f %5.0f | %6.2f %6.2f %6.2f %5.2f %5.2f | %6.1f "
                "%5.0f %6.1f\n",
                m.name.c_str(), n, m.p50, m.p95, m.p99, m.worst, m.triangles, m.shadowTriangles, m.uiTriangles, m.draws,
                m.update, m.submit, m.driver, m.swap, m.paced, m.cpuPerFrame, m.busy, m.pacerCpu);
            (cores > 0 ? gSummary.framesTwoCores : gSummary.framesAllCores)[m.name] = m;
        }
    }
    std::printf(
        "  (tris: the camera passes; shadow: the shadow pass; ui: the interface. update: frame steps 1-6; "
        "submit: drawing, less the wait for the driver; driver: the wait for the frame before to be drawn; "
        "paced: the frame-rate cap's wait; cpu: the process's CPU time a frame, every thread; busy: the main thread's "
        "CPU over the wall time; pacer: its CPU "
        "inside the cap's waits)\n");
}

// A bare window's start: spawned to shown (negative when none opens).
double BareWindowStart() {
    std::string out;
    double spawned = 0, shown = 0;
    if (!RunChild({"--child", "bare"}, out, spawned) || std::sscanf(out.c_str(), "%lf", &shown) != 1) return -1;
    return shown - spawned;
}

// The windowed starts run beside a bare window's, one after the other within each round, so a
// busy machine weighs on both alike.
void ColdStarts(int runs) {
    std::printf(
        "\nCold start to the first interactive play frame (fresh process, median of %d; target <= %.1f s, "
        "and in a window <= %.0fx a bare window's start, measured alongside)\n",
        runs, kColdStartTargetS, kBareWindowFactor);
    std::vector<double> bare;
    for (const char* mode : {"headless", "window"}) {
        const bool windowed = std::strcmp(mode, "window") == 0;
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
                if (windowed)
                    if (double b = BareWindowStart(); b > 0) bare.push_back(b);
                secs.push_back(ready - spawned);
                label.push_back(labelled - spawned);
                setup.push_back(set - spawned);
                frameCounts.push_back(frames);
                mem.push_back(static_cast<double>(kb) / 1024.0);
            }
            std::filesystem::remove_all(keep);
            const char* who = returning ? "returning player" : "first run";
            if (!failed && windowed) (returning ? gSummary.startReturningS : gSummary.startFirstRunS) = Median(secs);
            if (failed) {
                std::printf("  %-8s %-16s  did not start%s\n", mode, who,
                            windowed ? " (no window: try SDL_VIDEODRIVER=offscreen)" : "");
                continue;
            }
            std::printf(
                "  %-8s %-16s  %7.3f s   (target <= %.1f s)   set up in %.3f s, then %.0f frames; level label "
                "at %.3f s; peak memory so far %6.1f MB\n",
                mode, who, Median(secs), kColdStartTargetS, Median(setup), Median(frameCounts), Median(label),
                Median(mem));
        }
    }
    if (!bare.empty()) {
        gSummary.bareWindowS = Median(bare);
        std::printf(
            "  bare window              %7.3f s   (the same window opened, cleared and shown once; %zu runs "
            "alongside)\n",
            gSummary.bareWindowS, bare.size());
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
            else
                mem.push_back(static_cast<double>(kb) / 1024.0);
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
        if (value < 0)
            std::printf("  %-58s %12s   (target <= %g %s)\n", what, "not run", target, unit);
        else
            std::printf("  %-58s %9.*f %-2s   (target <= %.4g %s) %s\n", what, decimals, value, unit, target, unit,
                        value <= target ? "met" : "NOT met");
    };
    std::printf("\nSummary (medians)\n");
    auto frames = [&](const std::map<std::string, SceneFigures>& m, const char* scene, double SceneFigures::*f,
                      const char* what, double target) {
        auto it = m.find(scene);
        line(what, it == m.end() ? -1.0 : it->second.*f, "ms", target, 1);
    };
    std::string all = std::to_string(CoresAvailable()) + " cores";
    frames(gSummary.framesAllCores, "Level16", &SceneFigures::p50,
           ("Level16 frame p50, " + all + ", at the cap").c_str(), kAtCapMs);
    frames(gSummary.framesAllCores, "Level16", &SceneFigures::p99, ("Level16 frame p99, " + all).c_str(),
           kLevel16P99TargetMs);
    frames(gSummary.framesTwoCores, "Level16", &SceneFigures::p50, "Level16 frame p50, 2 cores",
           kLevel16TwoCoresP50TargetMs);
    // Every band still on, under the menu: the most the level ever draws.
    frames(gSummary.framesAllCores, "Level16 menu", &SceneFigures::p99,
           ("Level16 in its menu, frame p99, " + all).c_str(), kLevel16P99TargetMs);
    frames(gSummary.framesTwoCores, "Level16 menu", &SceneFigures::p50, "Level16 in its menu, frame p50, 2 cores",
           kLevel16TwoCoresP50TargetMs);
    for (const char* screen : {"shop", "settings", "level select"})
        frames(gSummary.framesTwoCores, screen, &SceneFigures::p50,
               (std::string(screen) + " frame p50, 2 cores, at the cap").c_str(), kAtCapMs);
    // The pacer: of every scene that waits for the cap (a millisecond or more a frame), the
    // largest share of its waits the main thread spent on the CPU. A spinning wait is all CPU.
    double pacer = -1;
    for (const auto* m : {&gSummary.framesAllCores, &gSummary.framesTwoCores})
        for (const auto& [name, f] : *m)
            if (f.paced >= 1.0) pacer = std::max(pacer, f.pacerCpu);
    line("frame pacer's CPU while it waits, the most of any scene", pacer, "%", kPacerCpuTargetPercent, 1);
    line("reload into Level16, headless, game thread CPU", gSummary.reloadHeaviestCpuMs, "ms", kReloadTargetMs, 1);
    line("reload into Level16, headless, wall clock", gSummary.reloadHeaviestWallMs, "ms", kReloadTargetMs, 1);
    line("cold start to the first play frame, window, first run", gSummary.startFirstRunS, "s", kColdStartTargetS, 3);
    line("cold start to the first play frame, window, returning", gSummary.startReturningS, "s", kColdStartTargetS, 3);
    double bareLimit = gSummary.bareWindowS > 0 ? kBareWindowFactor * gSummary.bareWindowS : -1;
    auto startVsBare = [&](const char* what, double value) {
        if (bareLimit < 0 || value < 0)
            std::printf("  %-58s %12s   (target <= %gx a bare window)\n", what, "not run", kBareWindowFactor);
        else
            line(what, value * 1e3, "ms", std::round(bareLimit * 1e3), 0);
    };
    startVsBare("first interactive frame, first run, vs 3x the bare window", gSummary.startFirstRunS);
    startVsBare("first interactive frame, returning, vs 3x the bare window", gSummary.startReturningS);
    line("quit: YES to the process's end", gSummary.quitMs, "ms", kQuitTargetMs, 0);
    for (auto [levels, mb] : gSummary.memoryMb) {
        std::string what = "peak memory with a window after " + std::to_string(levels) + " levels";
        line(what.c_str(), mb, "MB", kMemoryTargetMb, 1);
    }
    line("cutting frame on Level16, game thread CPU p99", gSummary.cutCpuP99Us, "us", 1100, 0);
    // Printed to four places: a few allocations in thousands of frames still count.
    if (gSummary.cutAllocsPerFrame < 0)
        std::printf("  %-58s %12s   (target 0 a frame)\n", "allocations a frame while the bot cuts Level16", "not run");
    else
        std::printf("  %-58s %12.4f      (target 0 a frame) %s\n", "allocations a frame while the bot cuts Level16",
                    gSummary.cutAllocsPerFrame, gSummary.cutAllocsPerFrame == 0 ? "met" : "NOT met");
}

const char kUsage[] =
    "usage: game_bench [--only frames|start|quit|cuts|memory|reload] [--runs N] [--seconds S] [--scene NAME]\n"
    "                  [--levels A,B]\n"
    "                  [benchmark flags for the reload group]\n"
    "  frames   play in a paced window with this machine's cores and with 2: p50/p95/p99 and the worst\n"
    "           frame (swap to swap), triangles and draws, the split of a frame; S seconds a scene\n"
    "           (default 4); --scene plays only one of Level5, Level16, \"Level16 menu\", BalloonCut1,\n"
    "           shop, settings, level select\n"
    "  start    cold starts to the first interactive play frame, headless and in a window, beside a bare\n"
    "           window's start (the same window opened and shown once)\n"
    "  quit     from YES on the quit screen to the process's end\n"
    "  cuts     cutting_bench's frame while the bot cuts Level16: game-thread CPU, allocations a frame\n"
    "  memory   peak memory after playing A,B levels with a window (default 12,50)\n"
    "  reload   the reload of the play scene into Level16 and Level1\n"
    "game_bench --shots DIR [WxH] saves a picture of every scene above on the fixed frame clock;\n"
    "game_bench --compare A B says how far the pictures of two such runs differ.\n"
    "Every group runs when --only is not given; each figure is the median of N runs (default 5).\n"
    "Windowed groups need a display or SDL_VIDEODRIVER=offscreen.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "bare") == 0) return ChildBare();
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "start") == 0 && argc >= 5)
            return ChildStart(std::strcmp(argv[3], "window") == 0, argv[4]);
        if (std::strcmp(argv[2], "levels") == 0 && argc >= 5) return ChildLevels(std::atoi(argv[3]), argv[4]);
        if (std::strcmp(argv[2], "quit") == 0) return ChildQuit(argv[3]);
        if (std::strcmp(argv[2], "frames") == 0 && argc >= 6)
            return ChildFrames(std::atoi(argv[3]), argv[4], std::atof(argv[5]), argc >= 7 ? argv[6] : "");
        return 2;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--shots") == 0)
        return Shots(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return Compare(argv[2], argv[3]);
    int runs = 5;
    double seconds = 4;
    std::string only, scene;
    std::vector<int> levelCounts{12, 50};
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(0.5, std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
            scene = argv[++i];
        else if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
            levelCounts.clear();
            for (char* s = std::strtok(argv[++i], ","); s; s = std::strtok(nullptr, ","))
                if (int n = std::atoi(s); n > 0) levelCounts.push_back(n);
        } else
            rest.push_back(argv[i]);
    }
    if (!only.empty() && only != "frames" && only != "start" && only != "quit" && only != "cuts" && only != "memory" &&
        only != "reload") {
        std::fprintf(stderr, "game_bench: unknown group \"%s\"\n\n%s", only.c_str(), kUsage);
        return 2;
    }
    if (only.empty() || only == "frames") FrameTimes(runs, seconds, scene);
    if (only.empty() || only == "start") ColdStarts(runs);
    if (only.empty() || only == "quit") Quitting(runs);
    if (only.empty() || only == "cuts") Cutting();
    if (only.empty() || only == "memory") PeakMemory(runs, levelCounts);
    if (only.empty() || only == "reload") {
        int n = static_cast<int>(rest.size());
        benchmark::Initialize(&n, rest.data());
        std::printf(
            "\nReload of the play scene to its first interactive frame (target <= %.0f ms): level 15 is "
            "Level16, 0 is Level1\n",
            kReloadTargetMs);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    PrintSummary();
    return 0;
}
