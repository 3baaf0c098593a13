#pragma once
// A headless engine over a throw-away asset folder that each test fills with the content it needs.
#include <memory>
#include <string>

#include "Probe.h"
#include "engine/app/Engine.h"
#include "support/TempDir.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe::Journal().clear();
        assets.Write("scenes/Empty.json", R"({"objects": []})");
    }
    eng::Engine& Boot() {
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<eng::Engine>(cfg);
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    eng::World& world() { return engine->world(); }

    testing_support::TempDir assets;
    std::unique_ptr<eng::Engine> engine;
};
