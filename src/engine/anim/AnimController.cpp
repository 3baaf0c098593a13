/*
 * Turns animation controllers written as JSON into states, transitions and trigger names, and
 * works out a track's value at a given time. Parsing runs top down: a controller reads its states,
 * a state its tracks and events, a track its keys, with the JSON path growing at each step so that
 * an error names the exact spot. The readers use a value straight after the check that would have
 * failed it, so they depend on ctx.Fail throwing and not returning. Controllers loaded by name go
 * through a shared cache keyed by file, while inline ones are parsed afresh each time.
 */
#include "engine/anim/AnimController.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {

// Fails on the first key outside `allowed`, so a misspelt optional field stops the load instead of
// being quietly ignored. Callers check that `j` is an object first, since only an object's
// iterator has keys. A new field has to be added to its reader's list as well as read.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx,
               const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (std::string_view a : allowed) ok |= (it.key() == a);
        if (!ok) ctx.Fail(path + "." + it.key(), "unknown field");
    }
}

// A missing optional field and one holding "" both come back as an empty string, so callers cannot
// tell them apart. `required` asks only that the key is there: "" still passes, which is why
// ReadState checks the name again. A key that is present with null fails as a wrong type.
std::string ReadString(const Json& j, const char* key, LoadContext& ctx, const std::string& path, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) ctx.Fail(path + "." + key, "missing");
        return {};
    }
    if (!it->is_string()) ctx.Fail(path + "." + key, "expected a string, found " + JsonKindName(*it));
    return it->get<std::string>();
}

Ease ReadEase(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, "expected a curve name, found " + JsonKindName(j));
    Ease e;
    if (!ParseEase(j.get<std::string>(), e))
        ctx.Fail(path, "unknown curve \"" + j.get<std::string>() +
                           "\" (linear, ease, easeIn, easeOut, step or one of " + DescribeEnum(Ease{}).Joined() + ")");
    return e;
}

// Packs a value of the property's kind into the float slots of an AnimValue, in the order x, y, z
// or r, g, b, a, so that Sample can blend all kinds with one loop. A bool becomes 1 or 0 in the
// first slot.
AnimValue ReadValue(const Json& j, const AnimProperty& prop, LoadContext& ctx, const std::string& path) {
    AnimValue v;
    switch (prop.kind) {
        case AnimValueKind::Bool:
            if (!j.is_boolean()) ctx.Fail(path, "expected true or false, found " + JsonKindName(j));
            v.v[0] = j.get<bool>() ? 1.0f : 0.0f;
            break;
        case AnimValueKind::Float:
            v.v[0] = ReadFloat(j, ctx, path);
            break;
        case AnimValueKind::Vec2: {
            if (!j.is_array() || j.size() != 2) ctx.Fail(path, "expected [x, y]");
            for (int i = 0; i < 2; ++i) v.v[i] = ReadFloat(j[i], ctx, path + "[" + std::to_string(i) + "]");
            break;
        }
        case AnimValueKind::Vec3: {
            // A lone number scales evenly.
            if (j.is_number() && prop.name == "localScale") {
                // With a localScale of 2 this gives (2, 2, 2). Other Vec3 properties go on to the
                // codec below even when given a lone number.
                v.v[0] = v.v[1] = v.v[2] = ReadFloat(j, ctx, path);
                break;
            }
            Vec3 p;
            FieldCodec<Vec3>::Read(j, p, ctx, path);
            v.v[0] = p.x;
            v.v[1] = p.y;
            v.v[2] = p.z;
            break;
        }
        case AnimValueKind::Color: {
            Color c;
            FieldCodec<Color>::Read(j, c, ctx, path);
            v.v[0] = c.r;
            v.v[1] = c.g;
            v.v[2] = c.b;
            v.v[3] = c.a;
            break;
        }
    }
    return v;
}

// The property is looked up before the keys because its kind decides how each key's value is read.
// Sample and ReadState use the first and last key unchecked, so a track must leave here with at
// least one key and with its times in order.
AnimTrack ReadTrack(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected a track {\"property\", \"keys\"}");
    CheckKeys(j, {"path", "property", "component", "ease", "keys"}, ctx, path);
    AnimTrack t;
    t.path = ReadString(j, "path", ctx, path, false);
    // ValidateName answers with the reason a name is bad, so an empty answer means the path is
    // fine.
    if (!t.path.empty() && !Resources::ValidateName(t.path).empty())
        ctx.Fail(path + ".path", "not a path of child names: \"" + t.path + "\"");
    std::string prop = ReadString(j, "property", ctx, path, true);
    t.property = AnimTargets::Find(prop);
    if (!t.property) {
        std::string names;
        for (auto& n : AnimTargets::Names()) names += (names.empty() ? "" : ", ") + n;
        ctx.Fail(path + ".property", "unknown property \"" + prop + "\" (one of " + names + ")");
    }
    t.component = ReadString(j, "component", ctx, path, false);
    if (!t.component.empty() && !AnimTargets::HasBinding(*t.property, t.component))
        ctx.Fail(path + ".component", "\"" + t.component + "\" has no animated " + t.property->name);
    Ease trackEase = Ease::Linear;
    if (auto it = j.find("ease"); it != j.end()) trackEase = ReadEase(*it, ctx, path + ".ease");
    // A flag has no halfway value, so its track steps whatever curve the file names. The named
    // curve is still read first, so a wrong name fails here too.
    if (t.property->kind == AnimValueKind::Bool) trackEase = Ease::Step;

    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        ctx.Fail(path + ".keys", "expected a list of at least one key");
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string kp = path + ".keys[" + std::to_string(i) + "]";
        AnimKey key;
        // The track's curve is the default and a key's own curve replaces it. Sample takes the
        // curve from the key at the start of a stretch, so a key's ease shapes the way to the next
        // key, and the last key's ease has no effect.
        key.ease = trackEase;
        if (k.is_array()) {
            if (k.size() < 2 || k.size() > 3) ctx.Fail(kp, "expected [time, value] or [time, value, ease]");
            key.time = ReadFloat(k[0], ctx, kp + "[0]");
            key.value = ReadValue(k[1], *t.property, ctx, kp + "[1]");
            if (k.size() == 3) key.ease = ReadEase(k[2], ctx, kp + "[2]");
        } else if (k.is_object()) {
            CheckKeys(k, {"time", "value", "ease"}, ctx, kp);
            if (!k.contains("time")) ctx.Fail(kp + ".time", "missing");
            if (!k.contains("value")) ctx.Fail(kp + ".value", "missing");
            key.time = ReadFloat(k["time"], ctx, kp + ".time");
            key.value = ReadValue(k["value"], *t.property, ctx, kp + ".value");
            if (k.contains("ease")) key.ease = ReadEase(k["ease"], ctx, kp + ".ease");
        } else {
            ctx.Fail(kp, "expected a key [time, value], found " + JsonKindName(k));
        }
        // Repeated for each key because a key's own ease may just have replaced the track's Step.
        if (t.property->kind == AnimValueKind::Bool) key.ease = Ease::Step;
        if (key.time < 0) ctx.Fail(kp, "a key's time cannot be negative");
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, Sample blends
        // towards the first key at 1 and goes on from the second.
        if (!t.keys.empty() && key.time < t.keys.back().time) ctx.Fail(kp, "keys must be in time order");
        t.keys.push_back(key);
    }
    return t;
}

// Finds the component type and its method while loading, so a wrong name or an argument that does
// not fit shows up with its path here and not when the event is due.
AnimEvent ReadEvent(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected an event {\"time\", \"component\", \"method\"}");
    CheckKeys(j, {"time", "path", "component", "method", "arg"}, ctx, path);
    AnimEvent e;
    if (!j.contains("time")) ctx.Fail(path + ".time", "missing");
    e.time = ReadFloat(j["time"], ctx, path + ".time");
    if (e.time < 0) ctx.Fail(path + ".time", "an event's time cannot be negative");
    e.path = ReadString(j, "path", ctx, path, false);
    std::string typeName = ReadString(j, "component", ctx, path, true);
    e.type = Registry::Get().Find(typeName);
    if (!e.type) ctx.Fail(path + ".component", "unknown component type \"" + typeName + "\"");
    std::string methodName = ReadString(j, "method", ctx, path, true);
    e.method = e.type->FindMethod(methodName);
    if (!e.method) ctx.Fail(path + ".method", typeName + " has no method \"" + methodName + "\"");
    // A missing arg becomes null, which is just what a method without an argument asks for below.
    // For the other kinds null does not fit, so leaving arg out fails.
    e.arg = j.contains("arg") ? j["arg"] : Json();
    bool ok = false;
    switch (e.method->arg) {
        case ArgKind::None:
            ok = e.arg.is_null();
            break;
        case ArgKind::Bool:
            ok = e.arg.is_boolean();
            break;
        case ArgKind::Int:
            ok = e.arg.is_number_integer();
            break;
        case ArgKind::Float:
            // Whole numbers fit a float argument too, while an int argument refuses 2.5.
            ok = e.arg.is_number();
            break;
        case ArgKind::String:
            ok = e.arg.is_string();
            break;
    }
    if (!ok) ctx.Fail(path + ".arg", "argument does not fit " + typeName + "." + methodName);
    return e;
}

AnimState ReadState(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected a state {\"name\", \"tracks\"}");
    CheckKeys(j, {"name", "length", "speed", "loop", "tracks", "events"}, ctx, path);
    AnimState s;
    s.name = ReadString(j, "name", ctx, path, true);
    if (s.name.empty()) ctx.Fail(path + ".name", "a state needs a name");
    // ParseController reads "Any" in a transition's "from" as no particular state, so a state of
    // that name could not be told apart from it there.
    if (s.name == "Any") ctx.Fail(path + ".name", "\"Any\" is kept for transitions from every state");
    if (auto it = j.find("loop"); it != j.end()) FieldCodec<bool>::Read(*it, s.loop, ctx, path + ".loop");
    if (auto it = j.find("speed"); it != j.end()) s.speed = ReadFloat(*it, ctx, path + ".speed");
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) ctx.Fail(path + ".tracks", "expected a list of tracks");
        for (size_t i = 0; i < it->size(); ++i)
            s.tracks.push_back(ReadTrack((*it)[i], ctx, path + ".tracks[" + std::to_string(i) + "]"));
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) ctx.Fail(path + ".events", "expected a list of events");
        for (size_t i = 0; i < it->size(); ++i)
            s.events.push_back(ReadEvent((*it)[i], ctx, path + ".events[" + std::to_string(i) + "]"));
        // The file may list events in any order; afterwards they run by time. The sort is stable,
        // so events at the same moment keep the order they were written in.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // Without a "length" the state lasts until its latest key or event: tracks ending at 0.5 and
    // 1.0 with an event at 1.5 give 1.5. A written length replaces this even when it is shorter.
    // With neither tracks nor events the result is 0, which a looping state may not have.
    float last = 0;
    for (auto& t : s.tracks) last = std::max(last, t.keys.back().time);
    for (auto& e : s.events) last = std::max(last, e.time);
    s.length = last;
    if (auto it = j.find("length"); it != j.end()) {
        s.length = ReadFloat(*it, ctx, path + ".length");
        if (s.length < 0) ctx.Fail(path + ".length", "a state's length cannot be negative");
    }
    if (s.loop && s.length <= 0) ctx.Fail(path + ".loop", "a looping state needs a length above 0");
    return s;
}

// Looks only among the states already in `c`, so it can be used once the whole state list has been
// read.
int StateIndex(const AnimController& c, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, "expected a state name, found " + JsonKindName(j));
    int i = c.FindState(j.get<std::string>());
    if (i < 0) ctx.Fail(path, "no state \"" + j.get<std::string>() + "\"");
    return i;
}

struct Cache {
    std::unordered_map<std::string, AnimControllerRef> byFile;
    // The hook drops controllers that nobody but the cache holds, which is what a use count of 1
    // means; those still in use stay shared. It keeps `this`, so the cache must not move or die
    // early, and TheCache therefore holds it as a function static.
    Cache() {
        Resources::AddUnloadHook(
            [this] { std::erase_if(byFile, [](auto& kv) { return kv.second.use_count() == 1; }); });
    }
};

Cache& TheCache() {
    static Cache c;
    return c;
}

}  // namespace

// Times before the first key or after the last hold that key's value; in between, the two
// neighbouring keys are blended. With linear keys 10 at time 0 and 20 at time 2, time 0.5 gives u
// = 0.25 and a value of 12.5. The track needs at least one key and a property.
AnimValue AnimTrack::Sample(float time) const {
    if (time <= keys.front().time || keys.size() == 1) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Few keys per track: a linear walk beats a binary search here.
    size_t i = 1;
    while (keys[i].time <= time) ++i;
    // The walk stops at the first key later than `time`, and the check against the last key above
    // ensures there is one. When several keys share a time, `a` is the last of them.
    const AnimKey& a = keys[i - 1];
    const AnimKey& b = keys[i];
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    float e = Evaluate(a.ease, u);
    AnimValue out;
    int n = ComponentsOf(property->kind);
    for (int k = 0; k < n; ++k) out.v[k] = a.value.v[k] + (b.value.v[k] - a.value.v[k]) * e;
    return out;
}

// Gives the index that transitions store, or -1 for an unknown name. ParseController refuses a
// second state of the same name, so the first match is the only one in a parsed controller.
int AnimController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimController::FindTrigger(std::string_view n) const {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == n) return static_cast<int>(i);
    return -1;
}

namespace {
// States come first whatever the order in the file, because the default state and the transitions
// are turned from names into indices into that list. Reordering `states` later would make those
// indices point at the wrong states.
std::shared_ptr<AnimController> ParseController(const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected a controller {\"states\", \"transitions\"}");
    CheckKeys(j, {"comment", "defaultState", "states", "transitions"}, ctx, path);
    auto c = std::make_shared<AnimController>();
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty())
        ctx.Fail(path + ".states", "expected a list of at least one state");
    for (size_t i = 0; i < states->size(); ++i) {
        std::string sp = path + ".states[" + std::to_string(i) + "]";
        AnimState s = ReadState((*states)[i], ctx, sp);
        if (c->FindState(s.name) >= 0) ctx.Fail(sp + ".name", "a second state called \"" + s.name + "\"");
        c->states.push_back(std::move(s));
    }
    if (auto it = j.find("defaultState"); it != j.end())
        c->defaultState = StateIndex(*c, *it, ctx, path + ".defaultState");
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) ctx.Fail(path + ".transitions", "expected a list of transitions");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& tj = (*it)[i];
            std::string tp = path + ".transitions[" + std::to_string(i) + "]";
            if (!tj.is_object()) ctx.Fail(tp, "expected a transition {\"from\", \"to\", \"trigger\" or \"exitTime\"}");
            CheckKeys(tj, {"from", "to", "trigger", "exitTime"}, ctx, tp);
            AnimTransition t;
            // Leaving "from" out means the same as "Any": t.from keeps its starting value, which
            // the check at the end of the loop takes as negative, for any state.
            if (auto f = tj.find("from"); f != tj.end() && !(f->is_string() && f->get<std::string>() == "Any"))
                t.from = StateIndex(*c, *f, ctx, tp + ".from");
            if (!tj.contains("to")) ctx.Fail(tp + ".to", "missing");
            t.to = StateIndex(*c, tj["to"], ctx, tp + ".to");
            std::string trig = ReadString(tj, "trigger", ctx, tp, false);
            if (!trig.empty()) {
                // Trigger names are collected as transitions mention them, and each is stored
                // once. Transitions on "Open", "Close" and "Open" get the indices 0, 1 and 0. An
                // empty trigger counts as none.
                t.trigger = c->FindTrigger(trig);
                if (t.trigger < 0) {
                    t.trigger = static_cast<int>(c->triggers.size());
                    c->triggers.push_back(trig);
                }
            }
            if (auto e = tj.find("exitTime"); e != tj.end()) {
                t.exitTime = ReadFloat(*e, ctx, tp + ".exitTime");
                if (t.exitTime < 0) ctx.Fail(tp + ".exitTime", "cannot be negative");
            }
            if (t.trigger < 0 && t.exitTime < 0)
                ctx.Fail(tp, "a transition needs a \"trigger\", an \"exitTime\" or both");
            // An exit time alone is accepted only from a named state.
            if (t.trigger < 0 && t.from < 0) ctx.Fail(tp, "a transition from any state needs a \"trigger\"");
            c->transitions.push_back(t);
        }
    }
    return c;
}
}  // namespace

// For controllers written inside other content. The caller's path leads the error messages, and a
// ContentError passes through to the caller, where LoadAnimController turns it into a null result.
AnimControllerRef ParseAnimController(const Json& j, LoadContext& ctx, const std::string& path) {
    return ParseController(j, ctx, path);
}

// Returns null and fills `error` on failure; `error` is left alone on success. Callers asking for
// the same file get the same controller, so a change to one would show in all its users.
AnimControllerRef LoadAnimController(std::string_view resource, std::string& error) {
    std::string why = Resources::ValidateName(resource);
    if (!why.empty()) {
        error = "animation \"" + std::string(resource) + "\": " + why;
        return nullptr;
    }
    auto file = Resources::FileFor(resource, ".json");
    std::string key = file.string();
    Cache& cache = TheCache();
    // A cached controller is returned before the disk is looked at, so edits to its file are not
    // seen while it stays in the cache.
    if (auto it = cache.byFile.find(key); it != cache.byFile.end()) return it->second;
    std::string text;
    if (file.empty() || !platform::FileExists(file) || !Resources::ReadText(resource, ".json", text)) {
        error = "animation \"" + std::string(resource) + "\" not found";
        return nullptr;
    }
    Json j;
    LoadContext ctx;
    ctx.file = std::string(resource) + ".json";
    if (std::string why; !ReadJson(text, j, why)) {
        error = ctx.file + ": " + why;
        return nullptr;
    }
    try {
        auto named = ParseController(j, ctx, "$");
        named->name = std::string(resource);
        // Stored only after the whole file has parsed. Failures are not remembered, so the next
        // call reads the file again.
        cache.byFile[key] = named;
        return named;
    } catch (const ContentError& e) {
        error = e.message;
        return nullptr;
    }
}

// The field takes three forms: null for no controller, an object for an inline one that belongs to
// this field alone, or a resource name for the shared, cached one. A failed load is reported at
// the field that named it, with the file's own error as the message.
void FieldCodec<AnimControllerRef>::Read(const Json& j, AnimControllerRef& out, LoadContext& ctx,
                                         const std::string& path) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (j.is_object()) {
        out = ParseAnimController(j, ctx, path);
        return;
    }
    if (!j.is_string()) ctx.Fail(path, "expected an animation path such as \"anims/Coin\" or an inline controller");
    std::string error;
    out = LoadAnimController(j.get<std::string>(), error);
    if (!out) ctx.Fail(path, error);
}

}  // namespace eng
