#pragma once
// The frame loop. One frame runs, in this order:
//   1. physics steps (fixed step, as many as the elapsed game time needs; none while the time
//      scale is 0), then contact and trigger callbacks;
//   2. input is sampled;
//   3. Start() of components that have not started, then Update() in creation order;
//   4. sequences waiting for the next frame or for elapsed game or real time resume;
//   5. LateUpdate();
//   6. scene loading steps, deferred destruction;
//   7. drawing (with a window: once the driver has finished drawing the frame before, so one
//      frame is in flight at most); before it the interface settles what it shows, so the
//      renderer can leave out a 3D scene that an opaque screen hides;
//   8. sequences waiting for the end of the frame resume.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/time/Time.h"

namespace eng {

struct EngineConfig {
    bool headless = true;
    std::filesystem::path assets = "assets";
    std::filesystem::path dataDir;   // empty: the store lives in memory
    std::filesystem::path cacheDir;  // what can be made again (rendered sounds); empty: nothing kept
    std::string systemLanguage;      // empty: from the platform
    float fixedFrameTime = 1.0f / 90.0f;
    int maxPhysicsStepsPerFrame = 8;
    // Something outside calls Frame() at its own pace (the browser's animation frame): the
    // engine's clock only measures instead of waiting for the target frame rate.
    bool externallyPaced = false;
};

// Where the last frame's wall time went, in seconds, for the frame-time bench and the developer
// tools: waiting for the frame's turn (the clock's pacing), steps 1 to 6, step 7's drawing (the
// window's wait for the driver to finish the frame before included), the swap, and step 8.
// `shown` is the steady clock (seconds) just after the frame was handed to the display.
struct FrameTimes {
    double paced = 0, update = 0, draw = 0, present = 0, endOfFrame = 0;
    double shown = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    PreferenceStore& prefs() { return *prefs_; }
    // Another game holds the data folder: this one must not run on it (its store is in memory).
    bool dataFolderBusy() const { return lock_ && lock_->state() == DataFolderLock::State::Busy; }
    std::string dataFolderError() const { return lock_ ? lock_->error() : std::string(); }
    const EngineConfig& config() const { return config_; }

    // Systems are driven in the order they were added.
    EngineSystem* AddSystem(std::unique_ptr<EngineSystem> s);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

    // Runs one frame. False once the application was asked to quit.
    bool Frame();
    // Runs frames until quit, or `maxFrames` of them when that is not negative. Returns the
    // number of frames run. A loop that must not block (the web) hands Frame() to
    // platform::RunMainLoop instead.
    int64_t Run(int64_t maxFrames = -1);
    void SetApplicationPause(bool paused);
    bool paused() const { return paused_; }
    // The system is short of memory: what can be made again (glyph pages, decoded sounds not
    // playing, content nobody holds) goes.
    void LowMemory();
    // The system ends the application: the store is left closed and kept, and no frame follows.
    void Terminate();

    const FrameTimes& frameTimes() const { return times_; }

    // Called after every frame (runners and tests watch the game through it).
    std::function<void()> onFrameEnd;

private:
    EngineConfig config_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<DataFolderLock> lock_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Clock> clock_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    FrameTimes times_;
    float physicsAccumulator_ = 0;
    bool paused_ = false;
};

}  // namespace eng
