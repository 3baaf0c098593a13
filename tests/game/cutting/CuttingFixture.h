#pragma once
// Whole-game tests of the knife and the bands: the real scenes and the real cutter on a headless
// engine with physics, drawing (headless: cameras and projections), animation, interface and
// silent audio. A finger drags the knife through the engine's input queue, the way the desktop
// shell feeds the mouse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/GameFixture.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/InputManager.h"
#include "game/ui/ShopManager.h"

namespace cutting_test {

// A flat test level: a wall facing the knife (its face at x = 0.5) with bands laid on it. Bands
// are slim boxes, so a stroke's crossing point is exact; a band tagged "Horizontal" runs along z,
// one tagged "Vertical" along y.
struct TestBand {
    std::string tag;
    float y = 8, z = 0;
    std::string material = "BandRed";
    float x = 0.6f;  // centre depth; the wall face is at 0.5
    float length = 2.0f;
};

inline eng::Json Box(const std::string& name, eng::Vec3 p, eng::Vec3 size, const std::string& tag,
                     const eng::Json& material) {
    eng::Json n = {{"name", name}, {"layer", 8}, {"position", {p.x, p.y, p.z}}};
    if (!tag.empty()) n["tag"] = tag;
    n["components"] =
        eng::Json::array({{{"type", "MeshFilter"}, {"primitive", "Box"}, {"size", {size.x, size.y, size.z}}},
                          {{"type", "MeshRenderer"}, {"material", material}},
                          {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}});
    return n;
}

inline eng::Json TestLevel(const std::vector<TestBand>& bands, const std::string& gameType = "Normal",
                           eng::Json extra = eng::Json::array()) {
    eng::Json children = eng::Json::array();
    children.push_back(Box("Wall", {0, 6, 0}, {1, 12, 10}, "", {{"name", "Wall"}, {"color", "#FFFFFF"}}));
    int i = 0;
    for (const TestBand& b : bands) {
        eng::Vec3 size = b.tag == "Vertical" ? eng::Vec3{0.2f, b.length, 0.2f} : eng::Vec3{0.2f, 0.2f, b.length};
        children.push_back(Box("Band" + std::to_string(i++), {b.x, b.y, b.z}, size, b.tag, b.material));
    }
    for (auto& e : extra) children.push_back(e);
    return {{"name", "Level1"},
            {"components", eng::Json::array({{{"type", "BandManger"}, {"currentGameType", gameType}}})},
            {"children", children}};
}

class CuttingTest : public game_test::GameTest {
protected:
    // Starts the game with `knife` in hand and every system the cutting needs; no frame runs.
    void Boot(int knife, const std::string& language = "English") {
        Preset("CurrentKnife", knife);
        Start("offline", language);
        eng::InstallPhysics(*engine);
        eng::InstallParticles(*engine);
        eng::InstallAnim(*engine);
        eng::InstallRender(*engine);
        eng::InstallAudio(*engine, eng::AudioOutput::Silent);
    }

    // Boots the game into its first level (or the one preset) and waits until the knife is live.
    void Play(int knife = 0, const std::string& language = "English") {
        Boot(knife, language);
        ReachPlay();
        ASSERT_TRUE(RunUntil([] {
            return twang::BandManger::instance && twang::BandManger::instance->bandCount >= 0 &&
                   twang::InputManager::instance;
        }));
        Frames(2);
    }

    // Writes `level` over the first ordinary template of a copy of the real assets.
    void UseLevel(const eng::Json& level) {
        namespace fs = std::filesystem;
        if (!copied) {
            fs::copy(game_test::RealAssets(), testAssets.path(), fs::copy_options::recursive);
            copied = true;
        }
        assets = testAssets.path();
        testAssets.Write("Levels/Level1.json", level.dump());
    }

    twang::InputManager& Knife() const { return *twang::InputManager::instance; }
    twang::BandManger& Bands() const { return *twang::BandManger::instance; }

    // Where a world point shows on the screen.
    eng::Vec2 Screen(eng::Vec3 world) const {
        eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // The finger.
    void Down(eng::Vec2 p) { Pointer(eng::PointerEvent::Kind::Down, p); }
    void Move(eng::Vec2 p) { Pointer(eng::PointerEvent::Kind::Move, p); }
    void Up(eng::Vec2 p) { Pointer(eng::PointerEvent::Kind::Up, p); }
    void Pointer(eng::PointerEvent::Kind k, eng::Vec2 p) {
        eng::Input::Push({k, p});
        engine->Frame();
        finger = p;
    }

    // The knife rig's root, in the world.
    eng::Vec3 Rig() const { return Knife().scissor->transform.position(); }

    // Moves the finger so that the rig root goes to (y, z) in `steps` equal frames. The knife
    // moves 1.2 times the finger, so the finger moves less than the knife.
    void RigTo(float y, float z, int steps) {
        eng::Vec3 r = Rig();
        eng::Vec2 delta = (Screen({r.x, y, z}) - Screen(r)) / 1.2f;
        eng::Vec2 start = finger;
        for (int i = 1; i <= steps; ++i) Move(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    }

    // Touches down on the knife, drags it through the points (y, z) and lifts the finger.
    void Stroke(std::initializer_list<eng::Vec2> points, int stepsPerLeg = 12) {
        Down(Screen(Rig()));
        for (eng::Vec2 p : points) RigTo(p.x, p.y, stepsPerLeg);
        Up(finger);
    }

    eng::SceneObject* Band(int i) const { return engine->world().Find("Level1/Band" + std::to_string(i)); }
    bool Cut(int i) {
        // Find skips hidden objects; a cut band is hidden.
        for (eng::SceneObject* o : Bands().bands)
            if (o->name == "Band" + std::to_string(i)) return !o->activeSelf();
        return false;
    }

    eng::Vec2 finger;
    bool copied = false;
};

}  // namespace cutting_test
