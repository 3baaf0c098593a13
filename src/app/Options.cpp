/*
 * Turns the command line into an Options, or refuses it with one line in `error`, and locates the
 * store and content folders. ParseOptions walks argv once, splitting "--name=value" first and then
 * matching the name in one long chain of branches, where the `need` lambda fetches a value from
 * either spelling. Rules that involve several options wait for CheckCombination after the walk, so
 * the order on the line does not matter. FindAssets uses the finished Options and tries its
 * candidates from the most explicit to the most general.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string_view>

#include "app/Runner.h"
#include "engine/platform/Platform.h"

// Where the installed program's content lies, from the program's folder (cmake/Install.cmake).
#ifndef TWANG_INSTALLED_ASSETS
#define TWANG_INSTALLED_ASSETS "../share/twang/assets"
#endif

namespace twang {

namespace {

// Ranges of the numeric options.
constexpr long long kMaxFrames = 2147483647;  // eight months of frames at 90 a second
// This limit and the ones below fit an int, which the casts in ParseOptions rely on when they
// store the parsed long long in int fields.
constexpr long long kMaxAutoplay = 100000;
constexpr long long kMaxEndWatchMs = 600000;
constexpr long long kMinWindow = 64, kMaxWindow = 8192;

// A whole number from `lo` to `hi` and nothing else: no sign but a minus, no spaces, no tail.
bool ParseInt(std::string_view s, long long lo, long long hi, long long& out) {
    // from_chars stops at the first character it cannot use, so `p` has to reach the end: "12x"
    // yields 12 but leaves `p` on the x and fails. A number too large for long long comes back in
    // `ec`. `out` is written only on success, so a refused value leaves the field as it was.
    long long v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Spelled in lower case because ParseOptions lowers the given level before looking it up here.
constexpr std::string_view kLogLevels[] = {"debug", "info", "warn", "error", "off"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, and a plain char may be negative
    // for bytes above 127, hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Options that would be ignored in this combination: saying so beats a run that quietly does
// something other than what was asked.
bool CheckCombination(const Options& o, std::string& error) {
    // Returns false so that a check can set the message and leave in one statement.
    auto refuse = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    // An option counts as given when its field has left its default: autoplay is at least 1 once
    // parsed, and frames is -1 until set, so --frames 0 counts too. Where the default is also a
    // legal value, a separate ...Given flag tells the two apart.
    if (!o.replay.empty() && o.autoplay > 0)
        return refuse("--replay and --autoplay do not go together: a run plays a replay or lets the level bot play");
    if (o.frames >= 0 && !o.replay.empty())
        return refuse("--frames does nothing with --replay: a replay runs to its last step");
    if (o.frames >= 0 && o.autoplay > 0)
        return refuse("--frames does nothing with --autoplay: the level bot plays until its levels have ended");
    if (o.offlineNetwork && o.ads != "test") return refuse("--offline-network does nothing without --ads test");
    if (o.noVideoFill && o.ads != "test") return refuse("--no-video-fill does nothing without --ads test");
    if (o.offersGiven && o.autoplay == 0 && !o.checkContent)
        return refuse("--offers does nothing without --autoplay or check-content");
    if (o.endWatchGiven && o.autoplay == 0) return refuse("--end-watch does nothing without --autoplay");
    if (o.knivesGiven && !o.checkContent) return refuse("--knives does nothing without check-content");
    if (o.checkContent) {
        // Names just the first match in this order: with --data-dir and --frames both given, the
        // message speaks of --frames.
        const char* ignored = !o.replay.empty()      ? "--replay"
                              : o.autoplay > 0       ? "--autoplay"
                              : o.frames >= 0        ? "--frames"
                              : !o.dataDir.empty()   ? "--data-dir"
                              : !o.dumpState.empty() ? "--dump-state"
                                                     : nullptr;
        if (ignored)
            return refuse(std::string("check-content does not take ") + ignored +
                          ": it plays every template on a store of its own");
    }
    return true;
}

}  // namespace

// The defaults in this text are written by hand, such as 2200 for --end-watch and 540x960 for
// --window. A change to a default in Options or to the accepted words below has to be repeated
// here.
std::string UsageText() {
    return R"(Usage: twang [options]
       twang check-content    play every level template, reached through the level select, with
                              the level bot; fails on one it cannot reach, win or leave

Cut the rubber bands around an object with your knife.

Options (a value may also follow an equals sign: --frames=300):
  -h, --help             show this text and exit
  -V, --version          print the version and exit
  --headless             run without a window on a fixed frame time of 1/90 s
  --frames N             stop after N frames
  --data-dir DIR         where progress is stored (default $XDG_DATA_HOME/twang)
  --language NAME        play as if the system language were NAME (e.g. German)
  --assets DIR           the content folder (default: next to the program)
  --scene NAME           first scene to load (default Boot)
  --window WxH           window size in pixels (default 540x960)
  --fullscreen           fill the screen
  --msaa auto|on|off     smooth edges by multisampling (default auto: on with a graphics
                         card, off on a software renderer)
  --gl core|es           the window's OpenGL: 3.3 core (default) or ES 3.0, as phones and
                         browsers have it
  --screenshot FILE      save the last frame shown as a PNG picture on exit
  --log LEVEL            debug, info, warn, error or off, in any case (default info)
  --device-model TEXT    play as if the device's model were TEXT (e.g. "samsung SM-G970F")
  --device-name TEXT     play as if the device's name were TEXT (e.g. "Galaxy S10e")
  --replay FILE          play the steps of a JSON replay, then stop (see docs/runner.md);
                         "-" reads it from standard input
  --set KEY=VALUE        store a value before the game starts (repeatable; a whole
                         number is stored as an integer, anything else as a string; a key
                         the game keeps a number in takes only a whole number)
  --dump-state FILE      write the state of the run as JSON at exit ("-": standard output)
  --ads offline|test     the ad backend: none (default), or a simulated ad network
  --offline-network      with --ads test: play as if there were no network
  --no-video-fill        with --ads test: the network is there but no rewarded video is
                         ever ready
  --autoplay N           the level bot plays until N levels have ended, one line per level;
                         it stops with an error where the game shows no way on for 10 s
  --offers accept|decline  what the level bot answers to an offer (default accept with
                         --ads test, else decline)
  --end-watch MS         how long the level bot watches the end of a level before it goes
                         on, or stops after the last one (default 2200; a screenshot of a
                         level just won wants less)
  --knives LIST          check-content: the kinds of knife every template is played with, the
                         first of each kind in the catalogue (default Light,Heavy,Gun)
)";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    // Views into argv are enough here, as its strings outlive the call.
    std::set<std::string_view> seen;
    // "--frames=3" is "--frames 3": the name before the first '=', the value after it.
    std::string_view inlineValue;
    // `hasInline` says the current argument carried an equals sign; `inlineTaken` turns true once
    // `need` has read that value. The end of the loop compares the two.
    bool hasInline = false, inlineTaken = false;
    // The value after an option; another option in its place is a missing value, not a value.
    auto need = [&](int& i, std::string_view name) -> const char* {
        if (hasInline) {
            inlineTaken = true;
            if (inlineValue.empty()) error = std::string(name) + " needs a value";
            return inlineValue.empty() ? nullptr : inlineValue.data();
        }
        // Only a leading "--" marks the next argument as another option. A lone "-" passes as a
        // value, which --replay and --dump-state need, and so does "-5", left for ParseInt to
        // judge. A value that itself begins with "--" can still be given after an equals sign.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        // `i` is the loop's own counter, taken by reference, so the value is consumed and not read
        // again as an option.
        return argv[++i];
    };
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        hasInline = inlineTaken = false;
        // Cutting at the first equals sign keeps later ones in the value: --set=KEY=5 becomes the
        // name --set with the value KEY=5.
        if (size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
            // The value runs to the end of the argument, which argv keeps terminated.
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // The name is already cut here, so "--frames=3 --frames 4" is caught as a repeat. The set
        // compares spellings, so -h together with --help passes.
        if (a.starts_with("-") && a != "--set" && !seen.insert(a).second)
            return fail(std::string(a) + " is given twice");
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version" || a == "-V")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--offline-network")
            o.offlineNetwork = true;
        else if (a == "--no-video-fill")
            o.noVideoFill = true;
        else if (a == "--frames") {
            const char* v = need(i, a);
            if (!v) return false;
            if (!ParseInt(v, 0, kMaxFrames, o.frames))
                return fail("--frames takes a whole number from 0 to " + std::to_string(kMaxFrames));
        } else if (a == "--data-dir" || a == "--assets" || a == "--language" || a == "--scene" || a == "--screenshot" ||
                   a == "--replay" || a == "--dump-state" || a == "--device-model" || a == "--device-name") {
            const char* v = need(i, a);
            if (!v) return false;
            // `need` refuses an empty value only after an equals sign; an empty argument of its
            // own, as in --scene "", arrives here.
            if (!*v) return fail(std::string(a) + " needs a value");
            // The last arm takes whatever name is left, which is --dump-state. A name added to the
            // condition above needs an arm of its own here, or its value ends up in `dumpState`.
            std::string& field = a == "--data-dir"       ? o.dataDir
                                 : a == "--assets"       ? o.assets
                                 : a == "--language"     ? o.language
                                 : a == "--scene"        ? o.scene
                                 : a == "--screenshot"   ? o.screenshot
                                 : a == "--replay"       ? o.replay
                                 : a == "--device-model" ? o.deviceModel
                                 : a == "--device-name"  ? o.deviceName
                                                         : o.dumpState;
            field = v;
        } else if (a == "--set") {
            const char* v = need(i, a);
            if (!v) return false;
            // Checked against the key now, before anything opens the store.
            SetValue checked;
            if (!ParseSet(v, checked, error)) return false;
            // The text itself is stored and `checked` dropped, so whoever applies the sets parses
            // them again, in the order of the line.
            o.sets.emplace_back(v);
        } else if (a == "--ads") {
            const char* v = need(i, a);
            if (!v) return false;
            // The field is assigned before it is checked, here and in the next two branches, so
            // after a false return `o` may hold a refused value and should not be used.
            o.ads = v;
            if (o.ads != "offline" && o.ads != "test") return fail("--ads takes offline or test");
        } else if (a == "--msaa") {
            const char* v = need(i, a);
            if (!v) return false;
            o.msaa = v;
            if (o.msaa != "auto" && o.msaa != "on" && o.msaa != "off") return fail("--msaa takes auto, on or off");
        } else if (a == "--gl") {
            const char* v = need(i, a);
            if (!v) return false;
            o.gl = v;
            if (o.gl != "core" && o.gl != "es") return fail("--gl takes core or es");
        } else if (a == "--autoplay") {
            const char* v = need(i, a);
            if (!v) return false;
            long long n = 0;
            if (!ParseInt(v, 1, kMaxAutoplay, n))
                return fail("--autoplay takes a number of levels from 1 to " + std::to_string(kMaxAutoplay));
            o.autoplay = static_cast<int>(n);
        } else if (a == "--end-watch") {
            const char* v = need(i, a);
            if (!v) return false;
            long long ms = 0;
            if (!ParseInt(v, 0, kMaxEndWatchMs, ms))
                return fail("--end-watch takes milliseconds from 0 to " + std::to_string(kMaxEndWatchMs));
            o.endWatchMs = static_cast<int>(ms);
            o.endWatchGiven = true;
        } else if (a == "--offers") {
            const char* v = need(i, a);
            if (!v) return false;
            // As a string_view the comparisons below look at the characters; on the bare pointer
            // they would compare addresses.
            std::string_view c = v;
            if (c != "accept" && c != "decline") return fail("--offers takes accept or decline");
            o.acceptOffers = c == "accept";
            o.offersGiven = true;
        } else if (a == "--knives") {
            const char* v = need(i, a);
            if (!v) return false;
            // The list replaces the default kinds instead of adding to them.
            o.knives.clear();
            std::string list = v;
            // With "Light,Gun" the first comma is at 5, giving "Light" and `at` 6; no further
            // comma is found, so the end, 9, stands in, giving "Gun" and `at` 10, which ends the
            // loop. The <= lets an empty last piece be examined, so "Light," is refused rather
            // than quietly shortened. A kind named twice is kept twice.
            for (size_t at = 0; at <= list.size();) {
                size_t comma = std::min(list.find(',', at), list.size());
                std::string kind = list.substr(at, comma - at);
                if (kind != "Light" && kind != "Heavy" && kind != "Gun")
                    return fail("--knives takes Light, Heavy and Gun, separated by commas, found \"" + kind + "\"");
                o.knives.push_back(kind);
                at = comma + 1;
            }
            o.knivesGiven = true;
        } else if (a == "--log") {
            const char* v = need(i, a);
            if (!v) return false;
            // Any case: --log INFO means what it says.
            std::string level = Lower(v);
            if (std::find(std::begin(kLogLevels), std::end(kLogLevels), level) == std::end(kLogLevels))
                return fail("--log takes debug, info, warn, error or off, found \"" + std::string(v) + "\"");
            o.logLevel = level;
        } else if (a == "--window") {
            const char* v = need(i, a);
            if (!v) return false;
            std::string_view s = v;
            // For "540x960" the x is at 3, leaving "540" and "960". A second x stays in the right
            // half, where ParseInt refuses it, and a capital X is not a separator.
            size_t x = s.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseInt(s.substr(0, x), kMinWindow, kMaxWindow, w) ||
                !ParseInt(s.substr(x + 1), kMinWindow, kMaxWindow, h))
                return fail("--window takes WIDTHxHEIGHT, each from " + std::to_string(kMinWindow) + " to " +
                            std::to_string(kMaxWindow) + ", e.g. 540x960");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a.starts_with("-")) {
            // Has to stay below the branches for known options, since they begin with a dash too.
            return fail("unknown option " + std::string(a));
        } else if (a == "check-content" && !o.checkContent) {
            // A second check-content fails this condition and is reported by the next branch as an
            // unexpected word.
            o.checkContent = true;
        } else if (o.checkContent) {
            return fail("unexpected \"" + std::string(a) + "\" after check-content");
        } else {
            return fail("unknown command \"" + std::string(a) + "\" (the one command is check-content)");
        }
        // Catches a value on a plain switch, such as --headless=1, whose branch never called
        // `need`.
        if (hasInline && !inlineTaken) return fail(std::string(a) + " takes no value");
    }
    // --help and --version answer whatever else is on the line.
    if (o.help || o.version) return true;
    // On the simulated network the bot takes what it is offered unless told otherwise: it is
    // there to play every offer; without adverts an offer could only ever be refused.
    if (!o.offersGiven) o.acceptOffers = o.ads == "test";
    // Runs after the whole line is read, so "--end-watch 0 --autoplay 3" is as good as the reverse
    // order.
    return CheckCombination(o, error);
}

std::string DefaultDataDir() { return eng::platform::DataFolder().string(); }

std::string FindAssets(const Options& o, const char* argv0) {
    namespace fs = std::filesystem;
    // A folder named by the option or the environment is returned without checking that it exists,
    // so a mistyped one is not silently replaced by another.
    if (!o.assets.empty()) return o.assets;
    if (std::string e = eng::platform::Environment("TWANG_ASSETS"); !e.empty()) return e;
    // With an error code the filesystem calls report failure instead of throwing; is_directory
    // then gives false and the search moves on.
    std::error_code ec;
    fs::path folder = eng::platform::ProgramFolder();
    // A bare argv0 such as "twang" is resolved against the current folder.
    if (folder.empty()) folder = fs::absolute(argv0, ec).parent_path();
    // The build folder links the content in beside the program; an installed program finds it
    // in the prefix's share folder, wherever the prefix is (/usr, /usr/local, an unpacked .deb).
    fs::path beside = folder / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
    // The ".." is folded by text alone: with the default macro, /usr/bin leads to
    // /usr/share/twang/assets.
    fs::path installed = (folder / TWANG_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    // The last resort is not checked either, so the caller may receive a folder that does not
    // exist.
    return TWANG_SOURCE_ASSETS;
}

}  // namespace twang
