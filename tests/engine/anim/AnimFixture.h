#pragma once
// A headless engine with the animation system, over a throw-away asset folder.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimSystem.h"
#include "engine/app/Engine.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

class AnimTest : public ::testing::Test {
protected:
    // Frames of the headless clock (1/90 s) that cover `seconds`.
    static int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds * 90.0f)); }

    eng::Engine& Boot() {
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assets = assets.path();
        engine = std::make_unique<eng::Engine>(cfg);
        eng::InstallAnim(*engine);
        return *engine;
    }
    // Writes a one-scene file and loads it.
    void LoadObjects(const std::string& objectsJson) {
        assets.Write("scenes/Test.json", "{\"objects\": " + objectsJson + "}");
        if (!engine) Boot();
        ASSERT_TRUE(engine->scenes().LoadScene("Test"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    void Seconds(float s) { Frames(FramesFor(s)); }
    eng::World& world() { return engine->world(); }
    eng::SceneObject* Find(const char* path) {
        eng::SceneObject* o = world().Find(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o;
    }

    testing_support::TempDir assets;
    std::unique_ptr<eng::Engine> engine;
};
