/*
 * Feeds arbitrary text to three readers and then uses whatever they accept, so that faults beyond
 * parsing show up too. Each entry returns whether its reader took the text. Content runs accepted
 * templates on one engine kept for the whole process, and Remote goes through process-wide values,
 * so both clear up before returning true.
 */
#include "game/corpus/FuzzInputs.h"

#include <memory>
#include <string>

#include "app/Replay.h"
#include "engine/app/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Content.h"
#include "game/services/PublisherServices.h"

namespace fuzz_inputs {

namespace {
// One headless engine for every input: building one per input would spend the fuzzer's time on
// start-up instead of on the loader.
eng::Engine& SharedEngine() {
    // Built on the first Content call and kept until the process ends; Replay and Remote do not
    // need it.
    static std::unique_ptr<eng::Engine> engine = [] {
        eng::log::SetLevel("off");
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = TWANG_SOURCE_ASSETS;
        auto e = std::make_unique<eng::Engine>(cfg);
        eng::InstallPhysics(*e);
        eng::InstallParticles(*e);
        return e;
    }();
    return *engine;
}
}  // namespace

bool Content(std::string_view text) {
    eng::Engine& engine = SharedEngine();
    eng::Template t;
    t.path = "Fuzz/Input";
    t.file = "Fuzz/Input.json";
    std::string error;
    // Valid JSON such as [1] or 3 parses but is no object, so it is turned away before
    // instantiation.
    if (!eng::ReadJson(text, t.root, error) || !t.root.is_object()) return false;
    eng::SceneObject* root = eng::TryInstantiate(t, nullptr, nullptr, nullptr, error);
    if (!root) return false;
    engine.Frame();
    engine.Frame();
    // The engine outlives this input, so the object is destroyed and one more frame run before the
    // next input arrives.
    engine.world().Destroy(root);
    engine.Frame();
    return true;
}

bool Replay(std::string_view text) {
    twang::Replay r;
    std::string error;
    bool ok = twang::ReadReplay(text, "fuzz.json", r, error);
    // Runs even when reading failed, to cover any steps stored before the error.
    for (const auto& step : r.steps) (void)step.Describe();
    return ok;
}

bool Remote(std::string_view text) {
    eng::Json values;
    std::string error;
    if (!twang::PublisherServices::ReadRemoteValues(text, values, error)) return false;
    std::vector<std::string> keys;
    // Keys are copied first because values is moved from on the next line.
    for (auto it = values.begin(); it != values.end(); ++it) keys.push_back(it.key());
    twang::PublisherServices::SetRemoteValues(std::move(values));
    for (const std::string& k : keys) {
        (void)twang::PublisherServices::RemoteInt(k, 0);
        (void)twang::PublisherServices::RemoteBool(k, false);
        (void)twang::PublisherServices::RemoteFloat(k, 0);
        (void)twang::PublisherServices::RemoteString(k, "");
    }
    twang::PublisherServices::SetRemoteValues(eng::Json::object());
    return true;
}

}  // namespace fuzz_inputs
