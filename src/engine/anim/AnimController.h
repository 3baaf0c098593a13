#pragma once
// The states of an animator, as content writes them (inline in a scene or template, or shared
// in assets/anims/<Name>.json):
//
//   {"defaultState": "Idle",
//    "states": [
//      {"name": "Idle", "loop": true, "tracks": [
//         {"property": "localScale", "ease": "ease", "keys": [[0, [1, 1, 1]], [0.5, [1.1, 1.1, 1]], [1, [1, 1, 1]]]}]},
//      {"name": "Pop", "length": 0.6, "tracks": [
//         {"path": "Label", "property": "active", "keys": [[0, true], [0.5, false]]},
//         {"path": "Label", "property": "colour", "component": "Text", "keys": [[0, "#FFFFFF"], [0.6, "#FFFFFF00"]]}],
//       "events": [{"time": 0.5, "component": "Coin", "method": "Collected"}]}],
//    "transitions": [
//      {"from": "Any", "to": "Pop", "trigger": "Trigger"},
//      {"from": "Pop", "to": "Idle", "exitTime": 1}]}
//
// A key is [time, value], [time, value, ease] or {"time", "value", "ease"}; its ease shapes the
// way to the next key (the track's "ease" when absent, linear when neither is given). The
// "active" track always steps. A state lasts its "length", else up to its last key. Tracks and
// events name their object by a path of child names below the animator ("" is the animator's own
// object).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTargets.h"
#include "engine/anim/Ease.h"
#include "engine/core/Json.h"
#include "engine/core/Registry.h"

namespace eng {

struct AnimKey {
    float time = 0;
    AnimValue value;
    Ease ease = Ease::Linear;
};

struct AnimTrack {
    std::string path;
    std::string component;  // registered type to drive; empty: the first one found
    const AnimProperty* property = nullptr;
    std::vector<AnimKey> keys;  // by time, at least one

    // The value at `time` (clamped to the first and last key).
    AnimValue Sample(float time) const;
};

struct AnimEvent {
    float time = 0;
    std::string path;
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    Json arg;
};

struct AnimState {
    std::string name;
    float length = 0;  // seconds at speed 1
    float speed = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // by time
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    int trigger = -1;     // index into triggers, -1: none
    float exitTime = -1;  // normalised time of `from` at which it may leave; < 0: any time
};

struct AnimController {
    std::string name;  // resource path, or "" inline
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<std::string> triggers;  // every trigger name a transition uses
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
};

using AnimControllerRef = std::shared_ptr<const AnimController>;

// Parses a controller; content errors go through ctx.Fail with JSON paths below `path`.
AnimControllerRef ParseAnimController(const Json& j, LoadContext& ctx, const std::string& path);
// Loads a shared controller by resource path ("anims/Coin"), cached while in use. Null with the
// reason in `error` (file and JSON path) when it is missing or bad.
AnimControllerRef LoadAnimController(std::string_view resource, std::string& error);

// An Animator's "controller" field: a resource path or an inline controller.
template <>
struct FieldCodec<AnimControllerRef> {
    static void Read(const Json& j, AnimControllerRef& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng
