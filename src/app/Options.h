#pragma once
// Command-line options of the twang executable.
#include <string>
#include <vector>

namespace twang {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    long long frames = -1;       // -1: until quit
    std::string dataDir;         // empty: $XDG_DATA_HOME/twang
    std::string assets;          // empty: found next to the program or in the source tree
    std::string language;        // overrides the system language
    std::string scene = "Boot";  // first scene
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::string msaa = "auto";      // --msaa auto|on|off
    std::string gl;                 // --gl core|es (empty: the platform's default)
    std::string logLevel = "info";  // debug, info, warn, error or off
    bool checkContent = false;      // the command `twang check-content`
    // Play as if on this device (screen fixes for one phone); empty: what the platform says.
    std::string deviceModel;  // --device-model TEXT
    std::string deviceName;   // --device-name TEXT
    // Scripted runs (see docs/runner.md).
    std::string replay;             // --replay FILE
    std::string screenshot;         // --screenshot FILE: the last frame as PNG
    std::vector<std::string> sets;  // --set KEY=VALUE, in order
    std::string dumpState;          // --dump-state FILE, "-" for standard output
    std::string ads = "offline";    // --ads offline|test
    bool offlineNetwork = false;    // --offline-network
    bool noVideoFill = false;       // --no-video-fill
    int autoplay = 0;               // --autoplay N: the level bot plays N levels
    bool acceptOffers = false;      // --offers accept|decline: what the bot answers to offers
    int endWatchMs = 2200;          // --end-watch MS: how long the bot watches a level's end
    bool offersGiven = false;
    bool endWatchGiven = false;
    // --knives Light,Heavy,Gun: the kinds of knife check-content plays every template with
    std::vector<std::string> knives = {"Light", "Heavy", "Gun"};
    bool knivesGiven = false;
};

// Parses argv; on a bad option, a stray word or options that do nothing together returns false
// with a one-line message in `error`.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string UsageText();
// Where the game keeps its store when --data-dir is not given.
std::string DefaultDataDir();
// The asset folder: --assets, $TWANG_ASSETS, <program dir>/assets, <program dir>/../share/twang/assets
// (installed), or the source tree's.
std::string FindAssets(const Options& o, const char* argv0);

}  // namespace twang
