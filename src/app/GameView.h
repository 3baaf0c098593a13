#pragma once
// The narrow, read-only view of the game that the runner, the level bot, the state dump and the
// whole-game tests share. Each question has exactly one answer here, so a replay condition, the
// bot and a test can never disagree about whether the game has settled or a level has ended.
//
// It only reads. Acting on the game is left to a player's means: presses on the screen
// (app/Press.h), drags, the back key.
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/GameTypes.h"

namespace eng {
class Engine;
}

namespace twang {

class GameView {
public:
    explicit GameView(eng::Engine& engine) : engine_(engine) {}

    // The scene `name` is in and the scene flow is at rest there: no load under way, and the
    // level the scene plays (if it plays one) has been chosen, spawned, labelled and reported.
    bool AtRest(std::string_view name) const;
    // At rest on the play scene with its level there, whether or not the player has started it.
    bool LevelInPlay() const;
    // The first frame a drag plays the level: the play scene is in, its level spawned and the
    // knife live. Its label and start report follow a moment later (LevelInPlay then holds).
    bool LevelInteractive() const;
    // The level of this scene has been decided, won or lost.
    bool LevelOver() const;
    bool LevelWon() const;

    // The scene loaded last ("" before the first).
    std::string Scene() const;
    // The screens shown: the shown children of the active scene's root canvases, in order.
    std::vector<std::string> Screens() const;
    bool ScreenShown(std::string_view name) const;
    // The template of the level of this scene ("Levels/Level3"), or "".
    std::string Level() const;
    // The level's kind (Normal when no level is there).
    GameType LevelKind() const;
    // The game-play state by name ("Menu", "Game", "Win", "Lose"), or "" without a play scene.
    std::string State() const;

    // One line for messages: scene, screens and level, e.g.
    //   scene "Gameplay", screens [EndScreen], level Levels/Level1 (Win)
    std::string Where() const;

private:
    // The scene `name` is in and no scene change is under way.
    bool SceneSettled(std::string_view name) const;
    eng::Engine& engine_;
};

}  // namespace twang
