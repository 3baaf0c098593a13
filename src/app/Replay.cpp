/*
 * Turns JSON text into a checked list of replay steps. LoadReplay picks the source: standard input
 * and pipes go through ReadStream and ReadReplay, a regular file through eng::ReadJsonFile, and
 * both ways end in ParseReplay under the same ReplayLimits. ParseReplay stops at the first mistake
 * with a message in `error`. A Replay is fit to play only after a true return, since a failure can
 * leave the steps read so far in it.
 */
#include "app/Replay.h"

#include <cmath>
#include <fstream>
#include <ios>
#include <iostream>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace twang {

namespace {

const char* KindName(ReplayStep::Kind k) {
    switch (k) {
        case ReplayStep::Kind::Frames:
            return "frames";
        case ReplayStep::Kind::Seconds:
            return "seconds";
        case ReplayStep::Kind::Down:
            return "down";
        case ReplayStep::Kind::Move:
            return "move";
        case ReplayStep::Kind::Up:
            return "up";
        case ReplayStep::Kind::Click:
            return "click";
        case ReplayStep::Kind::Back:
            return "back";
        case ReplayStep::Kind::Pause:
            return "pause";
        case ReplayStep::Kind::Until:
            return "until";
        case ReplayStep::Kind::Clock:
            return "clock";
    }
    return "?";
}

// The size is tested before the elements are read, so [1] is turned down without indexing past its
// end. `out` is written only on success.
bool ReadPosition(const eng::Json& v, eng::Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    double x = v[0].get<double>(), y = v[1].get<double>();
    // Canvas points; anything a float cannot hold is no point on it.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

}  // namespace

// Adds the path or the frame count where the kind alone says little: "step 3 (until state:Win)",
// but "step 4 (down)".
std::string ReplayStep::Describe() const {
    switch (kind) {
        case Kind::Until:
        case Kind::Click:
            return fmt::format("step {} ({} {})", index, KindName(kind), path);
        case Kind::Frames:
            return fmt::format("step {} (frames {})", index, frames);
        default:
            return fmt::format("step {} ({})", index, KindName(kind));
    }
}

bool ParseReplay(const eng::Json& doc, const std::string& file, Replay& out, std::string& error) {
    out = {};
    out.file = file;
    if (!doc.is_array()) {
        error = file + ": expected a list of steps";
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const eng::Json& j = doc[i];
        std::string where = file + ": step " + std::to_string(i + 1);
        auto fail = [&](const std::string& why) {
            error = where + ": " + why;
            return false;
        };
        if (!j.is_object() || j.empty()) return fail("expected a record such as {\"frames\": 10}");
        ReplayStep s;
        s.index = static_cast<int>(i + 1);
        static const char* kSteps[] = {"frames", "seconds", "down",  "move",  "up",
                                       "click",  "back",    "pause", "until", "clock"};
        std::string key;
        // The first pass finds the one step name and lets other fields by. {"down": [1, 2], "up":
        // [1, 2]} fails here, since nothing in one record says which comes first.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool isStep = false;
            for (const char* k : kSteps) isStep |= it.key() == k;
            if (!isStep) continue;
            if (!key.empty()) return fail("one step per record (\"" + key + "\" and \"" + it.key() + "\")");
            key = it.key();
        }
        if (key.empty()) {
            // Names the field that is the likely slip: in {"limit": 5, "untill": "state:Win"} that
            // is the second, as "limit" is a known field. std::next is reached only with two
            // fields or more.
            if (j.size() == 1 || j.begin().key() != "limit") return fail("unknown step \"" + j.begin().key() + "\"");
            return fail("unknown step \"" + std::next(j.begin()).key() + "\"");
        }
        const eng::Json& v = j[key];
        bool limitAllowed = false;
        if (key == "frames") {
            // Zero passes and makes a step that runs no frame; 10.5 fails as it is not an integer.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxStepFrames)
                return fail(
                    fmt::format("\"frames\" takes a whole number from 0 to {} (a day of game time)", kMaxStepFrames));
            s.kind = ReplayStep::Kind::Frames;
            s.frames = v.get<int64_t>();
        } else if (key == "seconds") {
            // Written as "not in range" so that a NaN, which fails both comparisons, is refused
            // too; 0 and 86400 pass.
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxStepSeconds))
                return fail(
                    fmt::format("\"seconds\" takes a number from 0 to {} (a day of game time)", kMaxStepSeconds));
            s.kind = ReplayStep::Kind::Seconds;
            s.seconds = v.get<double>();
        } else if (key == "down" || key == "move" || key == "up") {
            s.kind = key == "down"   ? ReplayStep::Kind::Down
                     : key == "move" ? ReplayStep::Kind::Move
                                     : ReplayStep::Kind::Up;
            if (!ReadPosition(v, s.position)) return fail("\"" + key + "\" takes [x, y] in screen pixels");
        } else if (key == "click") {
            if (!v.is_string() || v.get<std::string>().empty()) return fail("\"click\" takes the path of a control");
            s.kind = ReplayStep::Kind::Click;
            s.path = v.get<std::string>();
        } else if (key == "back") {
            if (!v.is_boolean() || !v.get<bool>()) return fail("\"back\" takes true");
            s.kind = ReplayStep::Kind::Back;
        } else if (key == "pause") {
            if (!v.is_boolean()) return fail("\"pause\" takes true or false");
            s.kind = ReplayStep::Kind::Pause;
            s.pause = v.get<bool>();
        } else if (key == "clock") {
            // Shares the `seconds` field with the "seconds" step; RunReplay tells the two apart by
            // kind.
            if (!v.is_number()) return fail("\"clock\" takes a number of seconds");
            s.kind = ReplayStep::Kind::Clock;
            s.seconds = v.get<double>();
        } else if (key == "until") {
            if (!v.is_string()) return fail("\"until\" takes a condition such as \"scene:Gameplay\"");
            std::string c = v.get<std::string>();
            size_t colon = c.find(':');
            std::string what = c.substr(0, colon);
            // In "state:Win" the colon is at 5 and `what` is "state"; "state:" fails because colon
            // + 1 equals its size, 6. Whether such a state exists is left to ConditionHolds,
            // during the run.
            if (colon == std::string::npos || colon + 1 == c.size() ||
                (what != "scene" && what != "state" && what != "screen"))
                return fail("unknown condition \"" + c + "\" (scene:NAME, state:NAME or screen:NAME)");
            s.kind = ReplayStep::Kind::Until;
            s.path = c;
            limitAllowed = true;
        } else {
            return fail("unknown step \"" + key + "\"");
        }
        // The second pass needs the step's kind, so it comes last: {"frames": 10, "limit": 5}
        // fails, as only an "until" step takes a limit. Without this pass a misspelt "limt" would
        // go unnoticed and the default of 2000 frames would apply.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == key) continue;
            if (it.key() == "limit" && limitAllowed) {
                if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > kMaxStepFrames)
                    return fail(fmt::format(
                        "\"limit\" takes a whole number of frames from 1 to {} (a day of game time)", kMaxStepFrames));
                s.limit = it->get<int64_t>();
                continue;
            }
            return fail("unknown field \"" + it.key() + "\" in a \"" + key + "\" step");
        }
        out.steps.push_back(std::move(s));
    }
    return true;
}

namespace {
// Used for every source, so a replay meets the same bounds whichever way it comes in; 16u << 20 is
// 16777216 bytes.
eng::JsonLimits ReplayLimits() {
    eng::JsonLimits limits;
    limits.maxBytes = 16u << 20;  // a long bot recording, a step per frame
    limits.maxDepth = 16;
    return limits;
}
}  // namespace

bool ReadReplay(std::string_view text, const std::string& file, Replay& out, std::string& error) {
    eng::Json doc;
    if (!eng::ReadJson(text, doc, error, ReplayLimits())) {
        error = file + ": " + error;
        return false;
    }
    return ParseReplay(doc, file, out, error);
}

namespace {
// A stream with no size to ask for (standard input, a pipe): read to its end, within the limit.
bool ReadStream(std::istream& in, const std::string& name, std::string& text, std::string& error) {
    const size_t limit = ReplayLimits().maxBytes;
    char chunk[64 * 1024];
    // The last read comes up short and fails, yet gcount still tells what it got, and that must be
    // appended too. Of 100000 bytes the first turn takes 65536, the second 34464, and the third
    // gets none and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so an endless stream stops at most one chunk past the limit;
        // exactly `limit` bytes still pass.
        if (text.size() > limit) {
            error = name + ": larger than " + std::to_string(limit) + " bytes";
            return false;
        }
    }
    // Reaching the end sets the fail bit as well, so bad() is what tells a read error from a
    // normal finish.
    if (in.bad()) {
        error = name + ": cannot be read";
        return false;
    }
    return true;
}
}  // namespace

bool LoadReplay(const std::filesystem::path& file, Replay& out, std::string& error) {
    // Compared as a path, so a file really called "-" has to be given as "./-".
    if (file == kReplayFromStdin) {
        std::string text;
        return ReadStream(std::cin, "standard input", text, error) && ReadReplay(text, "standard input", out, error);
    }
    // A folder opens as a stream on Linux and only fails when read: ask first.
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = file.string() + ": no such file";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = file.string() + ": is a folder, not a replay file";
        return false;
    }
    // For a regular file this open only tests access, as ReadJsonFile is given the path; for a
    // pipe this very stream is the one read.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // A pipe or a device (<(...), /dev/stdin) has no size: it is read as it comes.
    if (!std::filesystem::is_regular_file(status)) {
        std::string text;
        return ReadStream(in, file.string(), text, error) && ReadReplay(text, file.string(), out, error);
    }
    eng::Json doc;
    if (!eng::ReadJsonFile(file, doc, error, ReplayLimits())) return false;
    return ParseReplay(doc, file.string(), out, error);
}

}  // namespace twang
