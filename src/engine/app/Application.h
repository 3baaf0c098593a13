#pragma once
// Display and application settings the game reads and sets, served by whichever shell runs it.
#include <atomic>
#include <string>

namespace eng {

// The game's screen: a portrait area of the window. A window wider than 9:16 (a landscape
// window, a landscape full screen) shows the area at full height in the middle with black bars
// beside it, so the portrait layout keeps its proportions instead of being squeezed.
struct Screen {
    static inline int width = 1080;  // pixels
    static inline int height = 1920;
    static inline int x = 0;  // the area's lower-left corner in the window's drawable pixels
    static inline int y = 0;
    // Widest shape the area takes, as width : height.
    static constexpr int kAspectW = 9, kAspectH = 16;
    static inline float dpi = 420;
    static inline bool neverSleep = false;
};

struct Application {
    static inline int targetFrameRate = -1;  // -1: the shell's default (60)
    static inline int vSyncCount = 0;
    static inline bool headless = true;
    // What the platform says the device is (DetectDevice), or what a test run sets.
    static inline std::string deviceModel = "Desktop";
    static inline std::string deviceName = "desktop";
    static inline std::string version = "0.1.0";
    static inline std::string dataPath;  // the data directory
    // Lock-free, so a signal handler may ask for the quit too.
    static inline std::atomic<bool> quitRequested{false};
    static void Quit() { quitRequested = true; }
    // Memory is managed by ownership here; this compacts engine bookkeeping between scenes.
    static void CollectGarbage();
};

}  // namespace eng
