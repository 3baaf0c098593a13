#pragma once
// The heads-up display and the menus of the play scene, and what happens after a level ends.
//
// One lives in each load of "Gameplay" (the newest one wins). It owns the coin and level
// counters, the shop badges, the main menu start, the level select, the cheer banner, the
// settings, quit, mission and gift screens, the message toast, and the move-on logic after a win
// or a loss (the mystery, rescue and special-knife offer screens, the transition and reload of
// the scene), and it shows the mini-game captions. At a level's end it shows what the flow
// stored (GameManager::StoreLevelResult); what it stores itself are the player's own actions (a
// setting, a level-select jump, an offer taken or declined, a gift) and the coins of
// UpdateCoins and DecreaseCoins.
//
// Its fields are four plain records, each worked on by one file (the record's layout fields are
// read from content by the record's own Describe, under the names the layout has always used):
//   hud       UIControllerHud.cpp       counters, badges, level strip, start of play, cheers,
//                                       toast, the mini-game captions and tutorials
//   levelEnd  UIControllerLevelEnd.cpp  moving on, the offers of other levels, the chest and
//                                       mystery periods, retry
//   offers    UIControllerOffers.cpp    the rewarded offers, their videos and rewards, the meter
//   menus     UIControllerMenus.cpp     settings, the screens that pause play, level select, gift
// UIController.cpp holds the life cycle and what the controls of the layout may call.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Content.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Animator;
class Button;
class Describer;
class Image;
class Text;
}  // namespace eng

namespace twang {

class UIController : public eng::Component {
public:
    static inline UIController* instance = nullptr;

    // ---- The records ----------------------------------------------------------------------------

    struct Hud {
        // In-play level label; hidden when a level is won.
        eng::Text* level = nullptr;
        // Every on-screen copy of the level counter and of the coin counter.
        std::vector<eng::Text*> levels;
        std::vector<eng::Text*> coins;
        eng::SceneObject* MainMenuScreen = nullptr;
        eng::SceneObject* GamePlayScreen = nullptr;
        eng::SceneObject* shopButton = nullptr;
        // Shop badges; the flow hides their parents when the knife meter fills.
        std::vector<eng::SceneObject*> shopNotification;
        // The menu's mission button.
        eng::SceneObject* missionButton = nullptr;
        // The bonus knife's coin label during play, and its line on the end card.
        eng::SceneObject* coinText = nullptr;
        eng::SceneObject* endCoinText = nullptr;
        // The caption of a mini-game level ("POP THE BALLOONS"), its solution and failure lines.
        eng::Text* miniGameText = nullptr;
        eng::Text* miniGameSolution = nullptr;
        // The main menu's line under the level, saying how this level is played (a phrase key).
        eng::Text* levelHint = nullptr;
        eng::Text* LevelFailed = nullptr;
        eng::SceneObject* BombText = nullptr;
        eng::SceneObject* mysteryTutorial = nullptr;
        eng::SceneObject* pinataTutorial = nullptr;
        eng::Text* cheerText = nullptr;
        eng::SceneObject* ImageCheer = nullptr;
        std::vector<std::string> Cheers;  // phrase keys
        // Level strip: one child node per level shown.
        eng::SceneObject* LevelUI = nullptr;
        // Message toast; child 0 is its text.
        eng::SceneObject* messagePopUp = nullptr;

        void Describe(eng::Describer& d);
    };

    struct LevelEnd {
        eng::SceneObject* EndScreen = nullptr;
        eng::SceneObject* GameOverScreen = nullptr;
        // The blast behind the game-over card of a lost bomb level (shown by the bomb's loss).
        eng::SceneObject* gameOverBlast = nullptr;
        // The game-over card's picture of the knife in hand (the blast covers it).
        eng::Image* gameOverKnife = nullptr;
        eng::SceneObject* chestScreen = nullptr;
        eng::SceneObject* levelCompleted = nullptr;
        // The win screen's reward line: the coins paid for the level just won ("+35").
        eng::Text* levelRewardText = nullptr;
        // The end screen's next control; its child 2 carries the button widget.
        eng::SceneObject* nextButton = nullptr;
        eng::Button* Continue = nullptr;
        eng::Button* pinataNext = nullptr;
        eng::SceneObject* mysteryLevelScreen = nullptr;
        eng::SceneObject* mysteryLevelScreen2 = nullptr;
        // Rescue offer panel: child 0 holds the icon image at child 3 -> child 0 and the
        // description text at child 4.
        eng::SceneObject* RescueLevel = nullptr;
        eng::SceneObject* SPKnifeScreen1 = nullptr;
        eng::SceneObject* SPKnifeScreen2 = nullptr;
        // Scene-transition animation, trigger "FadeIn".
        eng::Animator* sceneTransition = nullptr;
        // The first move-on of this scene has happened (NextLevel moves on once per scene).
        bool nextButtonClicked = false;
        // The scene's Next has started: a reward arriving now belongs to a screen that is leaving.
        bool leaving = false;

        void Describe(eng::Describer& d);
    };

    struct Offers {
        // The offers' video controls and decline controls, by offer index.
        std::vector<eng::SceneObject*> AdButton;
        std::vector<eng::SceneObject*> NoThanks;
        // Ad buttons whose last child is the not-ready overlay.
        std::vector<eng::SceneObject*> NewAdButtons;
        // The running offer-button sequence.
        eng::SequenceHandle adSequence;
        // The end screen's knife meter.
        eng::Text* chestPercentage = nullptr;
        eng::Image* ChestUnfilled = nullptr;
        eng::Image* ChestFill = nullptr;
        eng::SceneObject* KnifeUnlocked = nullptr;
        eng::SceneObject* KnifeDescription = nullptr;
        // True once the knife meter made a knife available in this scene.
        bool knifeUnlocked = false;
        // The chest bonus's swinging needle, and the triple-coin offer's reward line.
        eng::SceneObject* arrowCoin = nullptr;
        eng::SceneObject* newRewardText = nullptr;

        void Describe(eng::Describer& d);
    };

    struct Menus {
        eng::SceneObject* SettingsScreen = nullptr;
        eng::SceneObject* privacySettings = nullptr;
        eng::SceneObject* privacyPolicy = nullptr;
        eng::SceneObject* termOfUse = nullptr;
        eng::Image* soundImage = nullptr;
        eng::Image* vibrateImage = nullptr;
        eng::SpritePtr SoundOn, SoundOff, VibrateOn, VibrateOff;
        eng::SceneObject* quitScreen = nullptr;
        eng::SceneObject* WeaponScreen = nullptr;
        eng::SceneObject* DailyMissionScreen = nullptr;
        eng::SceneObject* MissionScreen = nullptr;
        // Gift screen; child 3 is its collect part.
        eng::SceneObject* GiftScreen = nullptr;
        eng::SceneObject* LevelScreen = nullptr;
        // The level select's ordinary level entries: one per template of the level list, made from
        // `levelEntry` in `levelEntries` when the scene starts, laid out like the mini-game
        // entries below. A level added to the list gets its control without touching the scene.
        eng::SceneObject* levelEntries = nullptr;
        eng::SceneObject* levelEntriesBefore = nullptr;
        eng::TemplateRef levelEntry;
        eng::Vec2 levelFirst{0, 0};
        eng::Vec2 levelStep{0, 0};
        int levelColumns = 1;
        // The level select's mini-game entries: one per template of the mini-game list, made from
        // `miniGameEntry` in `miniGameEntries` when the scene starts, in rows of `miniGameColumns`
        // from the first entry's place `miniGameFirst`, `miniGameStep` across and down.
        eng::SceneObject* miniGameEntries = nullptr;
        // The entries go in front of this child of `miniGameEntries` (they come in its place in
        // the order of the controls), or after the last when null.
        eng::SceneObject* miniGameEntriesBefore = nullptr;
        eng::TemplateRef miniGameEntry;
        eng::Vec2 miniGameFirst{0, 0};
        eng::Vec2 miniGameStep{0, 0};
        int miniGameColumns = 1;
        // The level select was opened from the settings, which wait hidden until it closes.
        bool levelSelectFromSettings = false;
        eng::Event<bool>::Token pauseToken = 0;
        // An advert holds play (the publisher asked for the pause and has not given it back).
        bool advertShowing = false;

        void Describe(eng::Describer& d);
    };

    Hud hud;
    LevelEnd levelEnd;
    Offers offers;
    Menus menus;

    // ---- Life cycle (UIController.cpp) -------------------------------------------------------------
    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    // Tells the player once per run that progress stopped reaching the disk.
    void Update() override;
    void OnDestroy() override;

    // ---- HUD (UIControllerHud.cpp) ------------------------------------------------------------------
    // Adds `value` to the wallet at once and counts the coin texts up.
    eng::Sequence UpdateCoins(int value);
    // Counts the coin texts up from `from` to `to`, ten a frame, for coins already stored (the
    // level reward, which the level result pays).
    eng::Sequence CountCoinsUp(int from, int to);
    void DecreaseCoins(int value);
    void EnableNotification();
    void DisableNotification();
    int CalculateKnifeCount() const;
    // Writes `value` into every level counter.
    void UpdateLevelCount(const std::string& value);
    void UpdateLevelIcon();
    void CheckLevelUI();
    void StartGame();
    void CheckMissionButtons();
    // The cheer banner for a moment (untranslated phrase) / left up at a level's end (translated).
    void Cheer();
    void CheerEnd();
    eng::Sequence MessagePopUP(std::string message);  // the name the game's design spells

    // ---- Level end (UIControllerLevelEnd.cpp) ---------------------------------------------------------
    void NextLevel();
    void NextButton();
    eng::Sequence Next();
    // CheckMysterLevel and LoadMysterLevel are the names the game's design spells. It counts
    // move-ons (MYSTERYCOUNT), not wins: a lost level's retry does not count.
    void CheckMysterLevel();
    void CheckRescueLevel();
    void UpdateRescueLevelIcon();
    void LoadMysterLevel(bool value);
    void LoadRescueLevel(bool value);
    void SkipML();
    void Retry();
    // The game-over screen, with the picture of the knife the player cuts with.
    void ShowGameOver();
    // The chest count after one more won ordinary level: CHESTCOUNT to store, and whether the
    // next level is a chest level (ENABLECHEST = 1). The level result stores both.
    struct ChestCount {
        int count = 0;
        bool due = false;
    };
    static ChestCount CheckBonusLevel(int chestCount, int morePinata, int chestLevelsPlayed);
    // The period of the mystery offer and of the chest level for the stored counts.
    static int MysteryPeriod(int offersShown);
    static int ChestPeriod(int morePinata, int chestLevelsPlayed);
    // The first move-on of this scene has happened.
    bool movedOn() const { return levelEnd.nextButtonClicked; }

    // ---- Rewarded offers and the knife meter (UIControllerOffers.cpp) -----------------------------
    // The knife meter's count (KNIFECOUNT) after one more won ordinary level, for a meter of
    // `ratio` wins; the level result stores it.
    static int CheckKnifeCount(int knifeCount, int ratio);
    // Reports the offer, shows its video control and, 3 s of game time later, its decline control.
    // ActivatAdButton is the name the game's design spells.
    eng::Sequence ActivatAdButton(std::string location, int lastMissionID, std::string knifeName);
    // The end screen's meter: climbs to the won levels' share of the ratio, then the knife offer,
    // the triple-coin offer or the move-on.
    eng::Sequence KnifeLoading();
    // Shows the knife the meter fills for (at the start of play).
    void UpdateKnifeFillUI();
    void DisableAdButtons(int i);
    // Declines keeping the special knife (second screen) / trying it (first screen).
    void SkipSPKnife();
    void SkipSPKnifeTrial();
    // Plays the rewarded video of location `value` and grants its reward.
    void ShowVideoAd(std::string value);
    // The chest bonus claim: the needle stops and the video follows the lead-in.
    void GetBonusReward();
    eng::Sequence TripleCoin();
    // Won ordinary levels needed for the next video knife.
    static int KnifeRatio(int moreKnife, int rvKnifeCount);
    // The offer index of `location` from what is on screen (-1: the meter's knife offer).
    int OfferIndex(const std::string& location) const;
    // What the end screen's meter shows for `knifeCount` won levels out of `ratio` after `frames`
    // climbing frames: the fill (0 to 1) and the percentage shown.
    static float MeterFill(int knifeCount, int ratio, int frames);
    static int MeterPercent(int knifeCount, int ratio, int frames);
    // Climbing frames until the meter reaches `knifeCount` of `ratio`.
    static int MeterFrames(int ratio);

    // ---- Menus (UIControllerMenus.cpp) ----------------------------------------------------------------
    void SoundOnOff();
    void VibrateOnOff();
    void CheckSettings();
    void OpenCloseSettingPopUp(bool value);
    void OnPauseGameMusic(bool pauseMusic);
    void ShowRateUsPopupAfterLevel();
    void RateUsButtonClick();
    void PrivacySettingsButtonClick();
    void TermsOfUseButtonClick();
    void PrivacyPolicyButtonClick();
    void OpenCloseQuitScreen(bool value);
    void QuitGame();
    // The name OpenCloseNormalyMission is kept as the game's design spells it.
    void OpenCloseMission(bool isOpen);
    void OpenCloseNormalyMission(bool isOpen);
    void CollectGift();
    void LevelSelect(bool isOpen);
    void FillLevelEntries();
    void FillMiniGameEntries();
    // Level select: `level` counts from 1; each ends in a load of "Gameplay".
    void LoadLevel(int level);
    void LoadMiniGame(int level);
    void LoadChest(int level);
    void LoadMysteryLevel(int level);
    // Rescue record `level` (from 1), played as if its offer had been taken.
    void LoadRescue(int level);
    void LoadChest();
    void Reset();
    // The finger is the screens' while the quit question, the settings, the level select or
    // the shop shows, and the knife's again (as the level had it) once none of them does.
    void HoldKnifeForScreens();
    // Sets the time scale from what is on screen: 0 under an advert or a screen that pauses play
    // (settings, quit, missions, shop, weapon choice), 1 otherwise. Call after showing or hiding one.
    void UpdateTimeScale();
    bool PausingScreenShown() const;

private:
    // Controls cannot hold on to a sequence: these start the one of the same name.
    void StartNext();
    eng::Sequence CheerSequence();
    eng::Sequence CheerEndSequence();
    eng::Sequence BonusLeadIn();
    // The reward, or the early-leave rule, of a video of location `value` that ended.
    void VideoDone(const std::string& value, int level, const std::optional<std::string>& item, bool rewarded);
    void ShowMeter(float fill, int percent);
    // Shows or hides a screen that holds game time while it is open.
    void PauseBehind(eng::SceneObject* screen, bool open);
};

}  // namespace twang
