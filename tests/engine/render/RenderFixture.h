#pragma once
// A headless engine over a throw-away asset folder, with the render system installed; and the
// same with an offscreen window for the tests that draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/render/RenderSystem.h"
#include "support/TempDir.h"

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { assets.Write("scenes/Empty.json", R"({"objects": []})"); }
    void TearDown() override {
        engine.reset();
        eng::Screen::width = 1080;
        eng::Screen::height = 1920;
        eng::Screen::x = eng::Screen::y = 0;
    }

    eng::Engine& Boot() {
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<eng::Engine>(cfg);
        render = eng::InstallRender(*engine);
        return *engine;
    }
    // With a real GL context and no display; false when none can be made here.
    bool BootWithWindow(int width = 270, int height = 480, eng::Msaa msaa = eng::Msaa::Auto) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<eng::Engine>(cfg);
        eng::WindowConfig wc;
        wc.width = width;
        wc.height = height;
        wc.msaa = msaa;
        auto w = std::make_unique<eng::Window>(wc);
        if (!w->ok()) return false;
        window = w.get();
        engine->AddSystem(std::move(w));
        render = eng::InstallRender(*engine);
        return render->drawing();
    }
    bool Load(const std::string& name, const std::string& json) {
        assets.Write("scenes/" + name + ".json", json);
        return engine->scenes().LoadScene(name);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    eng::World& world() { return engine->world(); }

    testing_support::TempDir assets;
    std::unique_ptr<eng::Engine> engine;
    eng::RenderSystem* render = nullptr;
    eng::Window* window = nullptr;
};
