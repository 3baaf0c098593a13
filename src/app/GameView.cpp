/*
 * Answers questions about the running game from the engine's scene list and the game's manager
 * singletons, read afresh on each call, so nothing here can go stale. The level checks build on
 * one another: SceneSettled compares scene names, AtRest adds that the level has finished loading
 * and started, and LevelInPlay and LevelInteractive narrow that to the play scene. A null manager
 * is an ordinary case throughout, and Where joins the other answers into one line.
 */
#include "app/GameView.h"

#include "engine/app/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/cutting/InputManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"

namespace twang {

bool GameView::SceneSettled(std::string_view name) const {
    if (engine_.scenes().activeSceneName() != name || engine_.scenes().busy()) return false;
    // Without a main manager the engine's word is enough; with one, its own state and scene name
    // must agree as well.
    if (MainManager* m = MainManager::mainManager)
        if (m->sceneState != MainManager::SceneState::Run || m->currentSceneName != name) return false;
    return true;
}

bool GameView::AtRest(std::string_view name) const {
    if (!SceneSettled(name)) return false;
    // A scene without a level manager has no level to wait for and is at rest once settled.
    LevelManager* l = LevelManager::instance;
    if (l && l->loading()) return false;
    if (GameManager* g = GameManager::Instance)
        if (l && !g->levelStarted()) return false;
    return true;
}

bool GameView::LevelInPlay() const { return AtRest("Gameplay") && GameManager::Instance && LevelManager::instance; }

bool GameView::LevelInteractive() const {
    if (!SceneSettled("Gameplay")) return false;
    // Starts from SceneSettled rather than AtRest, so it can already hold while loading() is true;
    // winning or losing ends it.
    LevelManager* l = LevelManager::instance;
    GameManager* g = GameManager::Instance;
    return l && l->loadedLevel && g && g->levelStarted() && InputManager::instance && !LevelOver();
}

bool GameView::LevelOver() const {
    GameManager* g = GameManager::Instance;
    return g && (g->currentGamePlayState == GameManager::GamePlayState::Win ||
                 g->currentGamePlayState == GameManager::GamePlayState::Lose);
}

bool GameView::LevelWon() const {
    GameManager* g = GameManager::Instance;
    return g && g->currentGamePlayState == GameManager::GamePlayState::Win;
}

std::string GameView::Scene() const { return engine_.scenes().activeSceneName(); }

std::vector<std::string> GameView::Screens() const {
    std::vector<std::string> out;
    eng::World& w = engine_.world();
    for (eng::SceneObject* root : w.Roots(engine_.scenes().activeSceneId())) {
        if (!root->activeInHierarchy() || !root->GetComponent<eng::Canvas>()) continue;
        // Only direct children count. Their own flag suffices because the root above was found
        // active in the hierarchy.
        for (eng::Transform* child : root->transform.children())
            if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->name);
    }
    return out;
}

bool GameView::ScreenShown(std::string_view name) const {
    for (const std::string& s : Screens())
        if (s == name) return true;
    return false;
}

std::string GameView::Level() const {
    LevelManager* l = LevelManager::instance;
    return l ? l->loadedTemplate() : std::string();
}

GameType GameView::LevelKind() const { return GameManager::CurrentGameType(); }

std::string GameView::State() const {
    GameManager* g = GameManager::Instance;
    return g ? std::string(eng::EnumName(g->CURRENTGAMEPLAYSTATE())) : std::string();
}

std::string GameView::Where() const {
    std::string screens;
    // The separator precedes each name but the first, giving "A, B" for two screens.
    for (const std::string& s : Screens()) screens += (screens.empty() ? "" : ", ") + s;
    std::string level = Level();
    std::string state = State();
    return eng::format("scene \"{}\", screens [{}], level {}{}", Scene(), screens, level.empty() ? "none" : level,
                       state.empty() ? "" : " (" + state + ")");
}

}  // namespace twang
