#pragma once
// The state of the level in play, and what winning or losing it means: counting the win,
// advancing the template counters, paying the level reward, the end-of-level waits, the
// interstitial and the hand-over to the level-end screens. One lives in each load of "Gameplay".
//
// Everything a decided level changes in the store is worked out and written by one function,
// StoreLevelResult, in one commit; the order of a level end is written at its top. The screens
// only show what it stored.
//
// The HUD, the band bookkeeper, the knife, the effects, the shop, the missions, the sounds and
// the vibrations are reached through their managers' instances; a scene without one of them
// skips that part.
//
// The first win or loss of a scene decides it: a later Win or Lose (a last band piece landing
// after a loss, a pinata tap after its win) is ignored, so no level is counted or paid twice.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "game/shared/GameTypes.h"

namespace eng {
class Describer;
class SceneObject;
}  // namespace eng

namespace twang {

class InputManager;

class GameManager : public eng::Component {
public:
    ENG_NESTED_ENUM(GamePlayState, Menu, Game, Lose, Win)
    ENG_NESTED_ENUM(MenuState, MainMenu, GamePlay, GameOver)

    static inline GameManager* Instance = nullptr;  // capital I, as the game's design has it (and TimeManager)

    GamePlayState currentGamePlayState = GamePlayState::Menu;
    // Set to MainMenu when a level starts; nothing reads it.
    MenuState currentMenuState = MenuState::MainMenu;
    int levelReward = 0;
    // The floating bonus knife of this level; it registers itself here when shown.
    eng::SceneObject* bonusKnife = nullptr;

    // What a decided level stored, for the level-end screens to show.
    struct LevelResult {
        bool won = false;
        // An ordinary win (not a mystery or rescue level): counted, its templates moved on.
        bool counted = false;
        // The wallet before and after the level reward (20 and the bonus knife's coins; no
        // reward for a chest level, which pays per tap).
        int coinsBefore = 0;
        int coinsAfter = 0;
        // Coins the bonus knife's cuts earned in the level.
        int bonusCoins = 0;
        // The knife meter reached its ratio with this win: the end screen unlocks a knife.
        bool knifeMeterFull = false;
    };

    GamePlayState CURRENTGAMEPLAYSTATE() const { return currentGamePlayState; }
    // Stores the state and acts on it; a win or a loss after the scene's first decision is ignored.
    void CURRENTGAMEPLAYSTATE(GamePlayState s);
    MenuState CURRENTMENUSTATE() const { return currentMenuState; }
    void CURRENTMENUSTATE(MenuState s) { currentMenuState = s; }

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SwitchState();
    // Works out and stores everything the level's outcome changes (Win or Lose), in one commit.
    LevelResult StoreLevelResult(GamePlayState outcome);
    void CheckNextLevel();
    eng::Sequence GameCompleted();
    eng::Sequence GameFailed();
    eng::Sequence checkInternetConnection();
    void ResetPinataLevel();

    // The kind of the level in play, from its band bookkeeper; Normal when it has none. The one
    // answer to "which kind of level is this" for the flow, the knife and the tools.
    static GameType CurrentGameType();
    // The scene's level was won or lost.
    bool decided() const { return decided_; }
    // The level of this scene was asked for (the scene's first frame has come).
    bool levelStarted() const { return levelStarted_; }

private:
    void Won();
    void Lost();
    void StopKnifeEffects();
    void StopKnifeSound(InputManager* knife);
    void PlayFailureHaptics();
    void PlayWinSound();
    // The mission screen, when the third or a later won level completed a mission.
    bool OpenMissionScreen();
    void AfterPostLevelAd();
    bool levelStarted_ = false;
    bool decided_ = false;
    LevelResult result_;
};

}  // namespace twang
