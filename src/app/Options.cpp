#include "app/Options.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace twang {

namespace {
bool ParseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::string tmp(s);
    long long v = std::strtoll(tmp.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}
}  // namespace

std::string UsageText() {
    return R"(Usage: twang [options]
       twang check-content    play every level template, reached through the level select, with
                              the level bot; fails on one it cannot reach, win or leave

Cut the rubber bands around an object with your knife.

Options:
  --help                 show this text and exit
  --version              print the version and exit
  --headless             run without a window on a fixed frame time of 1/90 s
  --frames N             stop after N frames
  --data-dir DIR         where progress is stored (default $XDG_DATA_HOME/twang)
  --language NAME        play as if the system language were NAME (e.g. German)
  --assets DIR           the content folder (default: next to the program)
  --scene NAME           first scene to load (default Boot)
  --window WxH           window size in pixels (default 540x960)
  --fullscreen           fill the screen
  --screenshot FILE      save the last frame shown as a PNG picture on exit
  --log LEVEL            debug, info, warn, error or off (default info)
  --replay FILE          play the steps of a JSON replay, then stop (see docs/runner.md)
  --set KEY=VALUE        store a value before the game starts (repeatable; a whole
                         number is stored as an integer, anything else as a string)
  --dump-state FILE      write the state of the run as JSON at exit ("-": standard output)
  --ads offline|test     the ad backend: none (default), or a simulated ad network
  --offline-network      with --ads test: play as if there were no network
  --autoplay N           the level bot plays until N levels have ended, one line per level;
                         it stops with an error where the game shows no way on for 10 s
  --offers accept|decline  what the level bot answers to an offer (default decline)
  --end-watch MS         how long the level bot watches the end of a level before it goes
                         on, or stops after the last one (default 2200; a screenshot of a
                         level just won wants less)
)";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    auto need = [&](int& i, std::string_view name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--frames") {
            const char* v = need(i, a);
            if (!v) return false;
            if (!ParseInt(v, o.frames) || o.frames < 0) { error = "--frames takes a whole number"; return false; }
        } else if (a == "--data-dir") {
            const char* v = need(i, a);
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--assets") {
            const char* v = need(i, a);
            if (!v) return false;
            o.assets = v;
        } else if (a == "--language") {
            const char* v = need(i, a);
            if (!v) return false;
            o.language = v;
        } else if (a == "--scene") {
            const char* v = need(i, a);
            if (!v) return false;
            o.scene = v;
        } else if (a == "--screenshot") {
            const char* v = need(i, a);
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--replay") {
            const char* v = need(i, a);
            if (!v) return false;
            o.replay = v;
        } else if (a == "--set") {
            const char* v = need(i, a);
            if (!v) return false;
            std::string_view s = v;
            if (s.find('=') == std::string_view::npos || s.front() == '=') { error = "--set takes KEY=VALUE"; return false; }
            o.sets.emplace_back(s);
        } else if (a == "--dump-state") {
            const char* v = need(i, a);
            if (!v) return false;
            o.dumpState = v;
        } else if (a == "--ads") {
            const char* v = need(i, a);
            if (!v) return false;
            o.ads = v;
            if (o.ads != "offline" && o.ads != "test") { error = "--ads takes offline or test"; return false; }
        } else if (a == "--offline-network") {
            o.offlineNetwork = true;
        } else if (a == "--autoplay") {
            const char* v = need(i, a);
            if (!v) return false;
            long long n = 0;
            if (!ParseInt(v, n) || n < 1 || n > 100000) { error = "--autoplay takes a number of levels"; return false; }
            o.autoplay = static_cast<int>(n);
        } else if (a == "--end-watch") {
            const char* v = need(i, a);
            if (!v) return false;
            long long ms = 0;
            if (!ParseInt(v, ms) || ms < 0 || ms > 600000) { error = "--end-watch takes milliseconds"; return false; }
            o.endWatchMs = static_cast<int>(ms);
        } else if (a == "--offers") {
            const char* v = need(i, a);
            if (!v) return false;
            std::string_view c = v;
            if (c != "accept" && c != "decline") { error = "--offers takes accept or decline"; return false; }
            o.acceptOffers = c == "accept";
        } else if (a == "--log") {
            const char* v = need(i, a);
            if (!v) return false;
            o.logLevel = v;
        } else if (a == "--window") {
            const char* v = need(i, a);
            if (!v) return false;
            std::string_view s = v;
            size_t x = s.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--window takes WIDTHxHEIGHT, e.g. 540x960";
                return false;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + std::string(a);
            return false;
        } else {
            o.positional.emplace_back(a);
        }
    }
    return true;
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/twang";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/twang";
    return "twang-data";
}

std::string FindAssets(const Options& o, const char* argv0) {
    namespace fs = std::filesystem;
    if (!o.assets.empty()) return o.assets;
    if (const char* e = std::getenv("TWANG_ASSETS"); e && *e) return e;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path beside = exe.parent_path() / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
    return TWANG_SOURCE_ASSETS;
}

}  // namespace twang
