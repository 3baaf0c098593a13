/*
 * Finds a game controller with rumble motors and drives it for the haptics module. HapticsSystem
 * owns the device and registers it as a raw pointer, so its destructor withdraws the pointer
 * before freeing the device. At each frame's end the device first checks for plugging and
 * unplugging, then the patterns are pumped. In headless mode, or when SDL's controller subsystem
 * fails to start, there is no device, but the patterns still advance.
 */
#include <SDL.h>

#include <memory>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/haptics/HapticDevice.h"
#include "engine/haptics/Haptics.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// The first game controller with rumble motors, looked for now and then (controllers come and
// go while the game runs).
class ControllerRumble final : public HapticDevice {
public:
    ControllerRumble() { initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~ControllerRumble() override {
        if (pad_) {
            // Zero strength stops the motors before the handle goes. The pad is closed while the
            // subsystem is still up.
            SDL_GameControllerRumble(pad_, 0, 0, 0);
            SDL_GameControllerClose(pad_);
        }
        // SDL counts subsystem starts, so this must pair only with a start that succeeded.
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ok() const { return initialised_; }

    bool CanRumble() const override { return pad_ && rumble_; }
    bool Rumble(float low, float high, int ms) override {
        if (!CanRumble()) return false;
        // Clamping keeps the product within Uint16, so 0.5 becomes 32767 and anything above 1
        // becomes 65535.
        auto motor = [](float v) { return static_cast<Uint16>(Clamp01(v) * 65535.0f); };
        // A negative duration would wrap to a huge unsigned value, so it is sent as 0.
        return SDL_GameControllerRumble(pad_, motor(low), motor(high), static_cast<Uint32>(ms > 0 ? ms : 0)) == 0;
    }

    void Watch() {
        if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
            log::Info("haptics: controller '{}' unplugged",
                      SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?");
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            rumble_ = false;
        }
        // The countdown falls only while no pad is held. It starts at 0, so the first call
        // searches at once; after an unplug it still holds 90, so the search comes on the 90th
        // call, counting this one.
        if (pad_ || --countdown_ > 0) return;
        countdown_ = 90;  // about once a second
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (!c) continue;
            // Rumble support can be asked only of an open controller, so each candidate is opened
            // and closed again if it has none.
            if (SDL_GameControllerHasRumble(c)) {
                pad_ = c;
                rumble_ = true;
                log::Info("haptics: rumble on '{}'",
                          SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "controller");
                return;
            }
            SDL_GameControllerClose(c);
        }
    }

private:
    bool initialised_ = false;
    SDL_GameController* pad_ = nullptr;
    bool rumble_ = false;
    int countdown_ = 0;
};

class HapticsSystem final : public EngineSystem {
public:
    explicit HapticsSystem(bool headless) {
        Haptics::Reset();
        if (!headless) {
            auto pad = std::make_unique<ControllerRumble>();
            if (pad->ok()) {
                device_ = std::move(pad);
                SetHapticDevice(device_.get());
            }
        }
    }
    ~HapticsSystem() override {
        SetHapticDevice(nullptr);
        device_.reset();
    }
    const char* Name() const override { return "haptics"; }
    void EndFrame() override {
        if (device_) device_->Watch();
        PumpHapticPatterns(Time::realtimeSinceStartup);
    }
    void OnApplicationPause(bool paused) override {
        if (paused && device_) {
            SetHapticDevice(nullptr);  // stops the motors and drops the pattern
            SetHapticDevice(device_.get());
        }
    }

private:
    std::unique_ptr<ControllerRumble> device_;
};

}  // namespace

void InstallHaptics(Engine& engine) {
    // A second call leaves the existing system in place.
    if (engine.GetSystem<HapticsSystem>()) return;
    engine.AddSystem(std::make_unique<HapticsSystem>(engine.config().headless));
}

}  // namespace eng
