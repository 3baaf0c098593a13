#pragma once
// Whole-game tests: the real scenes from assets/ on a headless engine, the offline publisher
// services, a fresh data folder per test (so a test can also restart the game on the same
// progress).
//
// Level templates can be swapped for small ones that name their level kind (UseTestLevels):
// the real "Level" scene's lists are read and every template it names is written into a test
// asset folder that otherwise holds a copy of the real assets. Each small template is a real band
// bookkeeper of that kind with no bands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameView.h"
#include "app/Press.h"
#include "engine/anim/AnimSystem.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Json.h"
#include "engine/core/Registry.h"
#include "engine/fx/FxSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/presentation/BackgroundController.h"
#include "game/services/PublisherServices.h"
#include "game/shared/Widgets.h"
#include "support/TempDir.h"

namespace game_test {

inline std::filesystem::path RealAssets() { return TWANG_SOURCE_ASSETS; }

// The systems the game program installs, in its order.
inline void InstallEngineSystems(eng::Engine& e) {
    eng::InstallPhysics(e);
    eng::InstallParticles(e);
    eng::InstallAnim(e);
    eng::InstallRender(e);
    eng::InstallUi(e);
    eng::InstallAudio(e);
    eng::InstallHaptics(e);
}

inline eng::Json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return eng::Json::parse(in, nullptr, false);
}

// Where a mini-game stands in the content's own list (`MiniGameLevels` of scenes/Level.json), or -1.
inline int MiniGameIndex(const std::string& name) {
    eng::Json level = ReadJson(RealAssets() / "scenes/Level.json");
    for (auto& o : level["objects"])
        for (auto& c : o.value("components", eng::Json::array()))
            if (c.value("type", "") == "LevelManager") {
                auto& list = c["MiniGameLevels"];
                for (size_t i = 0; i < list.size(); ++i)
                    if (list[i] == name) return static_cast<int>(i);
            }
    return -1;
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A template that breaks a load rule: loading it again stops with one line naming the file and
// `field`, and no object is made.
inline ::testing::AssertionResult LoadStopsNaming(const std::string& path, const std::string& field) {
    std::string error;
    auto t = eng::Resources::TryLoadTemplate(path, error);
    if (!t) return ::testing::AssertionFailure() << "the file itself does not load: " << error;
    if (eng::TryInstantiate(*t, nullptr, nullptr, nullptr, error))
        return ::testing::AssertionFailure() << path << " loaded although it breaks the rule on " << field;
    if (error.find(path) == std::string::npos || error.find(field) == std::string::npos ||
        error.find('\n') != std::string::npos)
        return ::testing::AssertionFailure() << "not one line naming " << path << " and " << field << ": " << error;
    return ::testing::AssertionSuccess();
}

class GameTest : public ::testing::Test {
protected:
    // A fresh engine over the fixture's assets and data folder, with the systems the program
    // installs; the rest (services, the first scene) is the caller's, as it is the program's.
    void MakeEngine(eng::EngineConfig cfg) {
        engine.reset();
        cfg.assets = assets.empty() ? RealAssets() : assets;
        cfg.dataDir = data.path();
        engine = std::make_unique<eng::Engine>(cfg);
        InstallEngineSystems(*engine);
    }

    // Starts (or restarts, keeping the stored progress) the game on its boot scene.
    eng::Engine& Start(const std::string& ads = "offline", const std::string& systemLanguage = "English",
                       bool offlineNetwork = false) {
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.systemLanguage = systemLanguage;
        cfg.fixedFrameTime = frameTime;
        MakeEngine(cfg);
        // A run of its own: the device it plays on, and no banner height left by an earlier run
        // of this process.
        eng::Application::deviceModel = deviceModel;
        eng::Application::deviceName = deviceName;
        twang::BackgroundController::backgroundLastHeight = 0;
        twang::ServicesConfig sc;
        sc.ads = ads;
        sc.offlineNetwork = offlineNetwork;
        sc.videoFill = videoFill;
        sc.remoteFile = data.path() / "remote.json";
        sc.analyticsFile = data.path() / "analytics.jsonl";
        std::string error;
        EXPECT_TRUE(twang::InstallPublisherServices(*engine, sc, &error)) << error;
        engine->scenes().sceneLoaded.Subscribe([this](const std::string& n) { scenesLoaded.push_back(n); });
        for (auto& [k, v] : presets) {
            if (const int* i = std::get_if<int>(&v))
                engine->prefs().SetInt(k, *i);
            else
                engine->prefs().SetString(k, std::get<std::string>(v));
        }
        EXPECT_TRUE(engine->scenes().LoadScene("Boot"));
        return *engine;
    }

    // Values stored before the next Start.
    void Preset(const std::string& key, int v) { presets.emplace_back(key, v); }
    void Preset(const std::string& key, const std::string& v) { presets.emplace_back(key, v); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    // Runs frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine->Frame();
        }
        return done();
    }
    // Runs for `seconds` of game time (gives up after twice as many frames: a time scale of 0
    // stops game time).
    void Seconds(double seconds) {
        double until = eng::Time::time + seconds;
        for (int guard = static_cast<int>(seconds * 90 * 2) + 10; guard > 0 && eng::Time::time + 1e-6 < until; --guard)
            engine->Frame();
    }

    // The play scene has settled and its level has been loaded, labelled and reported.
    bool InPlay() const { return twang::GameView(*engine).LevelInPlay(); }
    twang::GameView View() const { return twang::GameView(*engine); }

    // A finger press on the control at `path`, through the interface's hit test (app/Press.h);
    // true when the control took it.
    bool Press(const std::string& path) {
        twang::PressResult r = twang::Press(*engine, path);
        lastPress = r.why;
        return r.landed;
    }
    // The finger down on a screen point in one frame and up in the next.
    void TapAt(eng::Vec2 p) {
        eng::Input::Push({eng::PointerEvent::Kind::Down, p});
        engine->Frame();
        eng::Input::Push({eng::PointerEvent::Kind::Up, p});
        engine->Frame();
    }
    void ReachPlay() {
        ASSERT_TRUE(RunUntil([this] { return InPlay(); })) << "the game did not reach Gameplay";
    }

    // Reloads the play scene (what moving on or retrying does) and waits for the new level.
    void Reload() {
        twang::GameManager* before = twang::GameManager::Instance;
        twang::MainManager::SwitchScene("Gameplay");
        ASSERT_TRUE(RunUntil([&] { return twang::GameManager::Instance != before && InPlay(); }));
    }

    // Swaps every template the "Level" scene names for a small one of the given kind; kinds by
    // folder: ordinary levels Normal, mini-games Math, chests Pinata, mystery Shooting, rescue Normal.
    // `edit` may change the LevelManager record of the "Level" scene first (a longer list, say).
    void UseTestLevels(const std::function<void(eng::Json& levelManager)>& edit = {}) {
        namespace fs = std::filesystem;
        fs::path real = RealAssets();
        for (auto& e : fs::directory_iterator(real)) {
            std::string n = e.path().filename().string();
            if (n == "Levels" || n == "MiniGames" || n == "Mystery" || n == "Rescue" || n == "Piniata" || n == "scenes")
                continue;
            // Copied, not linked: the game refuses resources that lead out of its asset folder.
            fs::copy(e.path(), testAssets.path() / n, fs::copy_options::recursive);
        }
        fs::create_directories(testAssets.path() / "scenes");
        for (auto& e : fs::directory_iterator(real / "scenes"))
            if (e.path().filename() != "Level.json")
                fs::copy(e.path(), testAssets.path() / "scenes" / e.path().filename());
        eng::Json level = ReadJson(real / "scenes/Level.json");
        eng::Json* lm = nullptr;
        for (auto& o : level["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c.value("type", "") == "LevelManager") lm = &c;
        ASSERT_NE(lm, nullptr) << "scenes/Level.json has no LevelManager";
        if (edit) edit(*lm);
        testAssets.Write("scenes/Level.json", level.dump());
        auto write = [&](const std::string& folder, const std::string& name, const char* kind) {
            eng::Json t = {{"name", name},
                           {"components", eng::Json::array({{{"type", "BandManger"}, {"currentGameType", kind}}})}};
            testAssets.Write(folder + "/" + name + ".json", t.dump());
        };
        for (auto& n : (*lm)["LevelTemplates"]) write("Levels", n.get<std::string>(), "Normal");
        for (auto& n : (*lm)["MiniGameLevels"]) write("MiniGames", n.get<std::string>(), "Math");
        for (auto& n : (*lm)["MysteryLevelTemplates"]) write("Mystery", n.get<std::string>(), "Shooting");
        for (auto& p : (*lm)["PinataLevel"]) write("Piniata", p["Level"].get<std::string>(), "Pinata");
        for (auto& r : (*lm)["RescueLevel"]) write("Rescue", r["Level"].get<std::string>(), "Normal");
        assets = testAssets.path();
    }

    int Stored(const char* key) const { return engine->prefs().GetInt(key); }
    std::string StoredText(const char* key) const { return engine->prefs().GetString(key); }
    twang::LevelManager& Levels() const { return *twang::LevelManager::instance; }
    twang::GameManager& Game() const { return *twang::GameManager::Instance; }
    const std::vector<twang::AnalyticsReport>& Reports() const { return twang::PublisherServices::Reports(); }

    void TearDown() override { engine.reset(); }

    testing_support::TempDir data;
    testing_support::TempDir testAssets;
    std::filesystem::path assets;
    // The headless frame time of the next Start (a phone's screen may run at 60 or 120 Hz).
    float frameTime = 1.0f / 90.0f;
    // The simulated network of the next Start serves rewarded videos.
    bool videoFill = true;
    std::vector<std::pair<std::string, std::variant<int, std::string>>> presets;
    // The device the next Start plays on, as the platform would name it.
    std::string deviceModel = "Desktop";
    std::string deviceName = "desktop";
    std::vector<std::string> scenesLoaded;
    std::string lastPress;  // why the last Press did not land
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace game_test
