#pragma once
// A template reached as a player reaches it from the first menu: settings, levels, and the level
// select's entry for it, pressed by the level bot (app/Autoplay.h).
#include <algorithm>
#include <string>

#include "app/Autoplay.h"
#include "app/GameView.h"
#include "engine/app/Engine.h"
#include "game/flow/LevelManager.h"

namespace game_test {

// The level select's control that loads `level` ("MiniGames/Math1", "Mystery/Shooting2",
// "Levels/Level3"); empty when it has none.
inline std::string LevelSelectEntry(twang::LevelBot& bot, const std::string& level) {
    const twang::LevelManager* lm = twang::LevelManager::instance;
    if (!lm) return {};
    std::string name;
    auto at = [&](const std::vector<std::string>& list, const std::string& folder, const std::string& control) {
        if (level.rfind(folder, 0) != 0) return;
        auto it = std::find(list.begin(), list.end(), level.substr(folder.size()));
        if (it != list.end()) name = control + std::to_string(it - list.begin() + 1);
    };
    at(lm->LevelTemplates, "Levels/", "Level");
    at(lm->MiniGameLevels, "MiniGames/", "MiniGame");
    at(lm->MysteryLevelTemplates, "Mystery/", "Mystery");
    if (name.empty()) return {};
    for (const std::string& path : bot.ControlsOn("LevelScreen"))
        if (path.substr(path.rfind('/') + 1) == name) return path;
    return {};
}

// From the boot to `level` in play (waiting in its menu, or started where a level has none),
// through the level select; the failure says where it stopped.
inline ::testing::AssertionResult ReachThroughLevelSelect(eng::Engine& engine, twang::LevelBot& bot,
                                                          const std::string& level) {
    twang::GameView view(engine);
    auto atMenu = [&] { return bot.InPlay() && view.State() == "Menu"; };
    if (!bot.PressUntil({}, atMenu)) return ::testing::AssertionFailure() << "no first menu: " << bot.deadEnd();
    if (!bot.PressUntil("Canvas/MainMenuScreen/Settings", [&] { return view.ScreenShown("SettingsScreen"); }) ||
        !bot.PressUntil("Canvas/SettingsScreen/Card/Levels", [&] { return view.ScreenShown("LevelScreen"); }))
        return ::testing::AssertionFailure() << "no level select: " << bot.deadEnd();
    std::string control = LevelSelectEntry(bot, level);
    if (control.empty()) return ::testing::AssertionFailure() << "the level select has no entry for " << level;
    int load = engine.scenes().activeSceneId();
    if (!bot.PressUntil(control,
                        [&] { return engine.scenes().activeSceneId() != load && bot.InPlay() && !view.LevelOver(); }))
        return ::testing::AssertionFailure() << "pressing " << control << ": " << bot.deadEnd();
    if (view.Level() != level) return ::testing::AssertionFailure() << control << " played " << view.Level();
    return ::testing::AssertionSuccess();
}

}  // namespace game_test
