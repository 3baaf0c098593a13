#pragma once
// Whole-game tests of the knife puzzles: a small flat template of the kind under test takes the
// place of the first mini-game, the game boots into it, the player presses PLAY and the real
// knife cuts. Every band is a slim upright box on the wall at height 4, so a sideways stroke at
// one depth crosses exactly one band (CutAt).
#include <string>
#include <vector>

#include "game/cutting/CuttingFixture.h"
#include "game/flow/GameManager.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace puzzle_test {

constexpr float kRowY = 4.0f;

inline eng::Json StrapAt(const std::string& name, float z, const std::string& tag = "Vertical", float x = 0.6f) {
    return cutting_test::Box(name, {x, kRowY, z}, {0.2f, 1.0f, 0.2f}, tag, "BandRed");
}

// A part (or piece, or indicator) that holds `children` and carries a disabled animator.
inline eng::Json Holder(const std::string& name, eng::Json children, bool active = true) {
    eng::Json anim = {
        {"type", "Animator"},
        {"enabled", false},
        {"controller",
         {{"states", eng::Json::array({{{"name", "Move"}, {"length", 0.5}, {"tracks", eng::Json::array()}}})}}}};
    eng::Json n = {{"name", name}, {"components", eng::Json::array({anim})}, {"children", children}};
    if (!active) n["active"] = false;
    return n;
}

// A template root named "Puzzle": the band bookkeeper of `kind`, the manager record, the wall
// and `children`.
inline eng::Json Puzzle(const std::string& kind, eng::Json manager, eng::Json children) {
    eng::Json all = eng::Json::array();
    all.push_back(cutting_test::Box("Wall", {0, 6, 0}, {1, 12, 10}, "", {{"name", "Wall"}, {"color", "#FFFFFF"}}));
    for (auto& c : children) all.push_back(c);
    eng::Json comps = eng::Json::array({{{"type", "BandManger"}, {"currentGameType", kind}}});
    if (!manager.is_null()) comps.push_back(manager);
    return {{"name", "Puzzle"}, {"components", comps}, {"children", all}};
}

class KnifePuzzleTest : public cutting_test::CuttingTest {
protected:
    // The names the "Level" scene gives its mini-games, in order.
    std::vector<std::string> MiniGameNames() {
        std::vector<std::string> out;
        eng::Json level = game_test::ReadJson(game_test::RealAssets() / "scenes/Level.json");
        for (auto& o : level["objects"])
            for (auto& c : o.value("components", eng::Json::array()))
                if (c.value("type", "") == "LevelManager")
                    for (auto& n : c["MiniGameLevels"]) out.push_back(n.get<std::string>());
        return out;
    }

    // Writes `level` over the first mini-game of a copy of the real assets and sets the stored
    // counters so the first level played is that mini-game.
    void UsePuzzle(const eng::Json& level) {
        UseLevel(cutting_test::TestLevel({}));
        names = MiniGameNames();
        ASSERT_GE(names.size(), 2u);
        testAssets.Write("MiniGames/" + names[0] + ".json", level.dump());
        Preset("VTotalLevel", 1);
        Preset("VMiniGameCount", 0);
    }

    // Boots into the puzzle and presses PLAY.
    void PlayPuzzle(const eng::Json& level) {
        UsePuzzle(level);
        Play();
        ASSERT_EQ(View().Level(), "MiniGames/" + names[0]);
        ASSERT_TRUE(Press("Canvas/MainMenuScreen/Start")) << lastPress;
        Frames(2);
    }

    // A sideways stroke across the band standing at depth `z`, coming in and leaving above the row.
    void CutAt(float z) {
        Stroke({{kRowY + 3, z - 0.6f}, {kRowY, z - 0.6f}, {kRowY, z + 0.6f}, {kRowY + 3, z + 0.6f}});
    }

    eng::SceneObject* Object(const std::string& path) const { return engine->world().Find("Puzzle/" + path); }
    std::string State() const { return View().State(); }
    twang::UIController& Hud() const { return *twang::UIController::instance; }
    bool Shown(const eng::Text* t) const {
        eng::SceneObject* o = twang::ObjectOf(t);
        return o && o->activeInHierarchy();
    }

    std::vector<std::string> names;
};

}  // namespace puzzle_test
