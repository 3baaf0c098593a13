#include "engine/app/Engine.h"

#include <chrono>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataSync.h"
#include "engine/scene/Resources.h"
#include "engine/text/Localization.h"
#include "engine/time/WallClock.h"

namespace eng {

namespace {
Engine* gEngine = nullptr;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Application::CollectGarbage() {
    if (World* w = World::Current()) w->RunDestroy();
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    gEngine = this;
    Time::Reset();
    WallClock::Start(config_.headless);
    Time::fixedDeltaTime = config_.fixedFrameTime;
    Input::Reset();
    Application::headless = config_.headless;
    Application::quitRequested = false;
    Application::targetFrameRate = -1;
    Resources::SetRoot(config_.assets);
    Localization::Get().Reset();
    Localization::SetSystemLanguage(config_.systemLanguage);
    if (config_.dataDir.empty()) {
        prefs_ = std::make_unique<PreferenceStore>();
    } else {
        Application::dataPath = config_.dataDir.string();
        // Two games on one folder would each keep a mirror of the store and overwrite the
        // other's progress: the lock comes before the store is opened.
        lock_ = std::make_unique<DataFolderLock>(config_.dataDir);
        auto file = config_.dataDir / "prefs.sqlite3";
        if (lock_->state() == DataFolderLock::State::Held) {
            prefs_ = std::make_unique<PreferenceStore>(file);
        } else if (lock_->state() == DataFolderLock::State::Busy) {
            // The program reports it and stops.
            prefs_ = std::make_unique<PreferenceStore>();
        } else {
            // A folder that takes no lock takes no writes either (read-only, or not a folder):
            // the progress it holds is played read-only, or the game runs from memory, and the
            // player is told either way.
            prefs_ = std::make_unique<PreferenceStore>(file, PreferenceStore::Access::ReadOnly, lock_->error());
        }
    }
    PreferenceStore::SetCurrent(prefs_.get());
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*world_);
    if (config_.headless)
        clock_ = std::make_unique<FixedClock>(config_.fixedFrameTime);
    else
        clock_ = std::make_unique<RealClock>(!config_.externallyPaced);
}

Engine::~Engine() {
    scenes_.reset();
    world_.reset();  // components may still use systems while they go
    systems_.clear();
    if (PreferenceStore::Current() == prefs_.get()) PreferenceStore::SetCurrent(nullptr);
    prefs_.reset();
    lock_.reset();
    Resources::ClearAll();
    if (gEngine == this) gEngine = nullptr;
}

Engine* Engine::Current() { return gEngine; }

EngineSystem* Engine::AddSystem(std::unique_ptr<EngineSystem> s) {
    systems_.push_back(std::move(s));
    return systems_.back().get();
}

bool Engine::Frame() {
    if (Application::quitRequested) return false;
    int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    // A scene on its way in waits for nothing but its own work: the player is waiting for it,
    // and a loading frame has nothing to show at a steady rate.
    if (scenes_->loading()) fps = 0;
    double t0 = SteadySeconds();
    Time::BeginFrame(clock_->NextFrame(fps));
    double t1 = SteadySeconds();

    // 1. Physics: fixed steps for the game time that passed.
    physicsAccumulator_ += Time::deltaTime;
    int steps = 0;
    while (physicsAccumulator_ >= Time::fixedDeltaTime && steps < config_.maxPhysicsStepsPerFrame) {
        for (auto& s : systems_) s->PhysicsStep(Time::fixedDeltaTime);
        physicsAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
    }
    if (steps == config_.maxPhysicsStepsPerFrame) physicsAccumulator_ = 0;  // drop what we cannot catch up
    for (auto& s : systems_) s->AfterPhysics();

    // 2. Input.
    for (auto& s : systems_) s->PollEvents();
    Input::Sample();

    // 3. Start, Update.
    world_->RunStart();
    world_->RunUpdate();

    // 4. Sequences.
    world_->sequences().ResumeFrameWaits();
    for (auto& s : systems_) s->BeforeLateUpdate();

    // 5. LateUpdate.
    world_->RunLateUpdate();

    // 6. Scene loading, destruction.
    scenes_->Step();
    world_->RunDestroy();

    // 7. Drawing.
    double t2 = SteadySeconds();
    for (auto& s : systems_) s->BeforeDraw();
    for (auto& s : systems_) s->Draw();
    double t3 = SteadySeconds();
    for (auto& s : systems_) s->Present();
    double t4 = SteadySeconds();

    // 8. End of frame.
    world_->sequences().ResumeEndOfFrame();
    world_->RunDestroy();
    for (auto& s : systems_) s->EndFrame();
    times_ = {t1 - t0, t2 - t1, t3 - t2, t4 - t3, SteadySeconds() - t4, t4};

    // What this frame committed reaches lasting storage (a no-op where commits already do).
    platform::PersistData();

    if (onFrameEnd) onFrameEnd();
    return !Application::quitRequested;
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t n = 0;
    while (maxFrames < 0 || n < maxFrames) {
        ++n;
        if (!Frame()) break;
    }
    return n;
}

void Engine::SetApplicationPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& s : systems_) s->OnApplicationPause(paused);
    world_->BroadcastApplicationPause(paused);
    // The app may not come back: whatever the pause wrote is kept now.
    if (paused) platform::PersistData();
}

void Engine::LowMemory() {
    log::Warn("the system is short of memory: dropping what can be made again");
    for (auto& s : systems_) s->OnLowMemory();
    Resources::UnloadUnused();
}

void Engine::Terminate() {
    Application::Quit();
    if (!paused_) SetApplicationPause(true);
    // Every commit is already in the file; the journal is folded back in as well.
    prefs_->Checkpoint();
    platform::PersistData();
}

}  // namespace eng
