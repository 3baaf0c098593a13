#pragma once
// A headless engine with the interface system over a throw-away asset folder, on a 540 x 960
// screen (half the reference size, as the desktop window opens), plus a probe component that
// records clicks and the touches the game sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"

namespace uitest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Click target for content bindings; also writes down, in LateUpdate (where the game's knife
// reads the finger), every touch phase it sees.
class UiProbe : public eng::Component {
public:
    bool watchTouches = false;
    void Describe(eng::Describer& d) {
        d.field("watchTouches", watchTouches);
        d.method("Hit", &UiProbe::Hit);
        d.method("Ping", &UiProbe::Ping);
    }
    void Hit(int n) { Journal().push_back("hit " + std::to_string(n)); }
    void Ping() { Journal().push_back("ping " + gameObject->name); }
    void LateUpdate() override {
        if (!watchTouches || eng::Input::touchCount() == 0) return;
        switch (eng::Input::GetTouch(0).phase) {
            case eng::TouchPhase::Began:
                Journal().push_back("touch began");
                break;
            case eng::TouchPhase::Ended:
                Journal().push_back("touch ended");
                break;
            default:
                break;
        }
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        savedW_ = eng::Screen::width;
        savedH_ = eng::Screen::height;
        eng::Screen::width = 540;
        eng::Screen::height = 960;
        assets.Write("scenes/Empty.json", R"({"objects": []})");
    }
    void TearDown() override {
        engine.reset();
        eng::Screen::width = savedW_;
        eng::Screen::height = savedH_;
        eng::Screen::x = eng::Screen::y = 0;
    }
    eng::Engine& Boot() {
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<eng::Engine>(cfg);
        eng::InstallUi(*engine);
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    eng::World& world() { return engine->world(); }

    // A root canvas object.
    eng::SceneObject* MakeCanvas(const char* name = "Canvas", int order = 0) {
        eng::SceneObject* o = world().Create(name);
        auto* c = o->AddComponent<eng::Canvas>();
        c->sortingOrder = order;
        return o;
    }
    // An element under `parent` with the given placement.
    eng::SceneObject* MakeRect(eng::SceneObject* parent, const char* name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                               eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
        eng::SceneObject* o = world().Create(name, &parent->transform);
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    // A finger press and release, one frame each step.
    void Tap(eng::Vec2 p) {
        eng::Input::Push({eng::PointerEvent::Kind::Down, p});
        Frames(1);
        eng::Input::Push({eng::PointerEvent::Kind::Up, p});
        Frames(1);
    }
    size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (auto& e : Journal()) n += e == entry;
        return n;
    }

    testing_support::TempDir assets;
    std::unique_ptr<eng::Engine> engine;

private:
    int savedW_ = 0, savedH_ = 0;
};

}  // namespace uitest
