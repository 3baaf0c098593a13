/*
 * Takes a run from its options to its exit code. PrepareRun goes first: it checks the replay,
 * installs the services and stores the --set values. RunAndReport then plays the replay through
 * RunReplay, or lets the engine run, and writes the state dump. RunReplay takes the steps in
 * order, pushes input before the frame that is to see it, and tests "until" steps with
 * ConditionHolds between frames.
 */
#include "app/Runner.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/DumpState.h"
#include "app/GameView.h"
#include "app/Press.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "game/flow/GameManager.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Stored.h"

namespace twang {

namespace {

// A whole number as text: an optional minus and digits, nothing else.
bool LooksWhole(const std::string& s) {
    // `digits` is the index of the first digit: an empty text gives 0 == 0 and a lone "-" gives 1
    // == 1, so both fail.
    size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
    if (digits == s.size()) return false;
    for (size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool ParseWholeInt(const std::string& s, int& out) {
    // strtoll would skip leading blanks and take a plus sign, so the form is checked first.
    if (!LooksWhole(s)) return false;
    // strtoll reports overflow through errno and does not clear it on success. The wide type lets
    // 2147483648 be read in full and then refused against INT_MAX.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Runs one frame; false once the game asked to quit.
bool Step(eng::Engine& engine) { return engine.Frame(); }

}  // namespace

eng::Vec2 ReplayToScreen(eng::Vec2 p) {
    // Each axis is scaled by itself: on a 540 x 960 screen the canvas point (540, 900) lands on
    // (270, 450).
    return {p.x * static_cast<float>(eng::Screen::width) / kReplayCanvas.x,
            p.y * static_cast<float>(eng::Screen::height) / kReplayCanvas.y};
}

bool ParseSet(const std::string& entry, SetValue& out, std::string& error) {
    // Split at the first "=": "K=a=b" gives the value "a=b", "K=" an empty value, and "=5" fails
    // for want of a key.
    size_t eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--set takes KEY=VALUE, found \"" + entry + "\"";
        return false;
    }
    out.key = entry.substr(0, eq);
    std::string value = entry.substr(eq + 1);
    const std::string range = " from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
    const StoredKey* known = FindStoredKey(out.key);
    // Settled before any number parsing, so a text key keeps "007" as it is, while an undeclared
    // key would store it as the integer 7.
    if (known && known->kind == StoredKey::Kind::String) {
        out.value = value;
        return true;
    }
    int i = 0;
    if (ParseWholeInt(value, i)) {
        out.value = i;
        return true;
    }
    // The game reads a key as what it holds: text in a number's place would read as 0, and a
    // number too large for it stored as text the same.
    if (known) {
        error = "--set " + entry + ": " + out.key + " holds a whole number" + range;
        return false;
    }
    // For an undeclared key "2147483648" fails here, while "12a" goes on to be stored as text.
    if (LooksWhole(value)) {
        error = "--set " + entry + ": " + value + " is out of range (a stored whole number runs" + range + ")";
        return false;
    }
    out.value = value;
    return true;
}

bool ApplySet(eng::Engine& engine, const std::string& entry, std::string& error) {
    SetValue v;
    if (!ParseSet(entry, v, error)) return false;
    if (const int* i = std::get_if<int>(&v.value))
        engine.prefs().SetInt(v.key, *i);
    else
        engine.prefs().SetString(v.key, std::get<std::string>(v.value));
    return true;
}

bool PrepareRun(eng::Engine& engine, const Options& o, std::string& error, Replay* replay) {
    if (!o.replay.empty()) {
        // A mistake in the replay is reported before the game starts, not minutes into it.
        Replay check;
        // Loaded into a local, so the caller's replay is left as it was when loading fails.
        if (!LoadReplay(o.replay, check, error)) return false;
        if (replay) *replay = std::move(check);
    }
    ServicesConfig sc;
    sc.ads = o.ads;
    sc.offlineNetwork = o.offlineNetwork;
    sc.videoFill = !o.noVideoFill;
    if (!engine.config().dataDir.empty()) {
        sc.analyticsFile = engine.config().dataDir / "analytics.jsonl";
        sc.remoteFile = engine.config().dataDir / "remote.json";
    }
    if (!InstallPublisherServices(engine, sc, &error)) return false;
    // All or none: a bad entry late on the line leaves no earlier one behind.
    SetValue unused;
    for (const std::string& s : o.sets)
        if (!ParseSet(s, unused, error)) return false;
    // Stored in the order of the command line, so of two entries for one key the later is written
    // last.
    for (const std::string& s : o.sets)
        if (!ApplySet(engine, s, error)) return false;
    return true;
}

// Expects the "what:name" form that ParseReplay checked; a prefix other than scene or state is
// looked up as a screen. False can mean "not yet" or "no such state": the caller tells them apart
// by `error`, so it must be empty on entry.
bool ConditionHolds(eng::Engine& engine, const std::string& condition, std::string& error) {
    size_t colon = condition.find(':');
    std::string what = condition.substr(0, colon), name = condition.substr(colon + 1);
    GameView view(engine);
    if (what == "scene") return view.AtRest(name);
    if (what == "state") {
        const eng::EnumInfo& info = DescribeEnum(GameManager::GamePlayState{});
        if (info.Find(name) < 0) {
            error = "unknown game-play state \"" + name + "\" (one of " + info.Joined() + ")";
            return false;
        }
        return view.State() == name;
    }
    return view.ScreenShown(name);
}

namespace {

// The event is pushed before the frame so that this frame can read it; one frame per event keeps a
// down and the next up apart.
bool Pointer(eng::Engine& engine, eng::PointerEvent::Kind kind, eng::Vec2 p) {
    eng::Input::Push({kind, ReplayToScreen(p)});
    return Step(engine);
}

}  // namespace

bool RunReplay(eng::Engine& engine, const Replay& replay, std::string& error) {
    for (const ReplayStep& s : replay.steps) {
        bool alive = true;
        switch (s.kind) {
            case ReplayStep::Kind::Frames:
                for (int64_t i = 0; i < s.frames && alive; ++i) alive = Step(engine);
                break;
            case ReplayStep::Kind::Seconds: {
                double elapsed = 0;
                // 45 frames of 1/90 s can add up to a hair less than 0.5; the small margin keeps
                // such rounding from costing another frame.
                while (elapsed + 1e-9 < s.seconds && alive) {
                    alive = Step(engine);
                    elapsed += eng::Time::unscaledDeltaTime;
                }
                break;
            }
            case ReplayStep::Kind::Down:
                alive = Pointer(engine, eng::PointerEvent::Kind::Down, s.position);
                break;
            case ReplayStep::Kind::Move:
                alive = Pointer(engine, eng::PointerEvent::Kind::Move, s.position);
                break;
            case ReplayStep::Kind::Up:
                alive = Pointer(engine, eng::PointerEvent::Kind::Up, s.position);
                break;
            case ReplayStep::Kind::Click: {
                PressResult press = Press(engine, s.path);
                // A press that did not land is an error only while the game still runs; a quit is
                // handled after the switch.
                if (!press.landed && press.alive) {
                    error = s.Describe() + ": " + press.why;
                    return false;
                }
                alive = press.alive;
                break;
            }
            case ReplayStep::Kind::Back:
                eng::Input::PushBack();
                alive = Step(engine);
                break;
            case ReplayStep::Kind::Pause:
                engine.SetApplicationPause(s.pause);
                alive = Step(engine);
                break;
            case ReplayStep::Kind::Clock:
                // The calendar moves on; no frame runs, so the next step sees the game as it was.
                eng::WallClock::Shift(s.seconds);
                break;
            case ReplayStep::Kind::Until: {
                // The condition is tested before each frame and once after the last: one that
                // already holds costs no frame, and a limit of 2 gives three tests around two
                // frames.
                int64_t n = 0;
                for (;;) {
                    std::string why;
                    bool holds = ConditionHolds(engine, s.path, why);
                    if (!why.empty()) {
                        error = replay.file + ": " + s.Describe() + ": " + why;
                        return false;
                    }
                    if (holds) break;
                    if (n >= s.limit) {
                        error = replay.file + ": " + s.Describe() + ": not reached within " + std::to_string(s.limit) +
                                " frames (scene \"" + engine.scenes().activeSceneName() + "\", frame " +
                                std::to_string(eng::Time::frameCount) + ")";
                        return false;
                    }
                    // Leaves the inner loop only; the quit is then dealt with after the switch.
                    if (!(alive = Step(engine))) break;
                    ++n;
                }
                break;
            }
        }
        // A quit skips the steps that are left but counts as success, even in an "until" step
        // whose condition was never met.
        if (!alive) {
            eng::log::Info("the game quit during {} of {}", s.Describe(), replay.file);
            return true;
        }
    }
    return true;
}

int RunAndReport(eng::Engine& engine, const Options& o, const Replay* prepared) {
    int code = 0;
    if (!o.replay.empty()) {
        Replay replay;
        std::string error;
        // Standard input can be read once: the replay PrepareRun checked is the one played.
        bool loaded = true;
        if (prepared)
            replay = *prepared;
        else
            loaded = LoadReplay(o.replay, replay, error);
        if (!loaded || !RunReplay(engine, replay, error)) {
            eng::log::Error("{}", error);
            code = 1;
        }
    } else {
        engine.Run(o.frames);
    }
    // Runs after a failed replay too; a failed write sets the code to 1, and a good one does not
    // put it back to 0.
    if (!WriteDumpAtExit(engine, o.dumpState)) code = 1;
    return code;
}

}  // namespace twang
