#pragma once
// The heads-up display and the menus of the play scene, and what happens after a level ends.
//
// One lives in each load of "Gameplay" (the newest one wins). It owns the coin and level
// counters, the shop badges, the main menu start, the level select, the cheer banner, the
// settings, quit, mission and gift screens, the message toast, and the move-on logic after a win
// or a loss (the mystery, rescue and special-knife offer screens, the chest level count, the
// transition and reload of the scene), and it shows the mini-game captions.
//
// Split by concern: UIController.cpp (life cycle, settings, the pausing screens),
// UIControllerHud.cpp (counters, badges, level strip, start, level select, cheers, toast),
// UIControllerLevelEnd.cpp (moving on, offers of other levels, chest count, retry),
// UIControllerOffers.cpp (the rewarded offers, their videos and rewards, the knife meter).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Content.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Sprite.h"
#include "game/shared/Stored.h"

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
    // The finger is the screens' while the quit question, the settings, the level select or
    // the shop shows, and the knife's again (as the level had it) once none of them does.
    void HoldKnifeForScreens();
    static inline UIController* instance = nullptr;

    // ---- Widgets and screens of the layout -------------------------------------------------------
    // In-play level label; hidden when a level is won.
    eng::Text* level = nullptr;
    // Every on-screen copy of the level counter and of the coin counter.
    std::vector<eng::Text*> levels;
    std::vector<eng::Text*> coins;
    eng::SceneObject* MainMenuScreen = nullptr;
    eng::SceneObject* GamePlayScreen = nullptr;
    eng::SceneObject* EndScreen = nullptr;
    eng::SceneObject* GameOverScreen = nullptr;
    eng::SceneObject* chestScreen = nullptr;
    eng::SceneObject* shopButton = nullptr;
    eng::SceneObject* levelCompleted = nullptr;
    eng::SceneObject* coinText = nullptr;
    eng::SceneObject* endCoinText = nullptr;
    // Shop badges; the flow hides their parents during the special-knife trial.
    std::vector<eng::SceneObject*> shopNotification;
    // Ad buttons whose last child is the not-ready overlay.
    std::vector<eng::SceneObject*> NewAdButtons;
    // The running offer-button sequence.
    eng::SequenceHandle adSequence;
    // The caption of a mini-game level ("POP THE BALLOONS").
    eng::Text* miniGameText = nullptr;
    eng::Text* cheerText = nullptr;
    eng::Text* miniGameSolution = nullptr;
    eng::Text* LevelFailed = nullptr;
    eng::Text* chestPercentage = nullptr;
    // The win screen's reward line: the coins paid for the level just won ("+35").
    eng::Text* levelRewardText = nullptr;
    // The end screen's next control; its child 2 carries the button widget.
    eng::SceneObject* nextButton = nullptr;
    eng::SceneObject* LevelScreen = nullptr;
    // The level select's ordinary level entries: one per template of the level list, made from
    // `levelEntry` in `levelEntries` when the scene starts, laid out like the mini-game entries
    // below. A level added to the list gets its control without touching this scene.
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
    // The entries go in front of this child of `miniGameEntries` (they come in its place in the
    // order of the controls), or after the last when null.
    eng::SceneObject* miniGameEntriesBefore = nullptr;
    eng::TemplateRef miniGameEntry;
    eng::Vec2 miniGameFirst{0, 0};
    eng::Vec2 miniGameStep{0, 0};
    int miniGameColumns = 1;
    eng::SceneObject* WeaponScreen = nullptr;
    eng::SceneObject* DailyMissionScreen = nullptr;
    eng::SceneObject* MissionScreen = nullptr;
    // Rescue offer panel: child 0 holds the icon image at child 3 -> child 0 and the
    // description text at child 4.
    eng::SceneObject* RescueLevel = nullptr;
    eng::SceneObject* SPKnifeScreen1 = nullptr;
    eng::SceneObject* SPKnifeScreen2 = nullptr;
    // Gift screen; child 3 is its collect part.
    eng::SceneObject* GiftScreen = nullptr;
    eng::SceneObject* missionButton = nullptr;
    eng::SceneObject* ImageCheer = nullptr;
    eng::SceneObject* KnifeUnlocked = nullptr;
    eng::SceneObject* KnifeDescription = nullptr;
    eng::Image* ChestUnfilled = nullptr;
    eng::Image* ChestFill = nullptr;
    eng::Image* soundImage = nullptr;
    eng::Image* vibrateImage = nullptr;
    eng::Button* Continue = nullptr;
    eng::Button* pinataNext = nullptr;
    std::vector<std::string> Cheers;    // phrase keys
    eng::SceneObject* BombText = nullptr;
    std::vector<eng::SceneObject*> AdButton;
    std::vector<eng::SceneObject*> NoThanks;
    eng::SpritePtr SoundOn, SoundOff, VibrateOn, VibrateOff;
    // Level strip: one child node per level shown.
    eng::SceneObject* LevelUI = nullptr;
    eng::SceneObject* SettingsScreen = nullptr;
    eng::SceneObject* privacySettings = nullptr;
    eng::SceneObject* privacyPolicy = nullptr;
    eng::SceneObject* termOfUse = nullptr;
    eng::SceneObject* mysteryLevelScreen = nullptr;
    eng::SceneObject* mysteryLevelScreen2 = nullptr;
    eng::SceneObject* mysteryTutorial = nullptr;
    eng::SceneObject* pinataTutorial = nullptr;
    // Message toast; child 0 is its text.
    eng::SceneObject* messagePopUp = nullptr;
    eng::SceneObject* quitScreen = nullptr;
    eng::SceneObject* arrowCoin = nullptr;
    eng::SceneObject* newRewardText = nullptr;
    // True once the knife meter made a knife available in this scene.
    bool knifeUnlocked = false;
    // Scene-transition animation, trigger "FadeIn".
    eng::Animator* sceneTransition = nullptr;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    // Tells the player once per run that progress stopped reaching the disk.
    void Update() override;
    void OnDestroy() override;

    // ---- Counters, badges, level strip ----------------------------------------------------------
    // Adds `value` to the wallet at once and counts the coin texts up.
    eng::Sequence UpdateCoins(int value);
    void DecreaseCoins(int value);
    void EnableNotification();
    void DisableNotification();
    int CalculateKnifeCount() const;
    // Writes `value` into every level counter.
    void UpdateLevelCount(const std::string& value);
    void UpdateLevelIcon();
    void CheckLevelUI();
    void UpdateRescueLevelIcon();

    // ---- Menus ---------------------------------------------------------------------------------
    void StartGame();
    void CheckMissionButtons();
    void LoadLevel(int level);
    void LoadMiniGame(int level);
    void LoadChest(int level);
    void LoadMysteryLevel(int level);
    // Rescue record `level` (from 1), played as if its offer had been taken.
    void LoadRescue(int level);
    void LoadChest();
    // The cheer banner for a moment (untranslated phrase) / left up at a level's end (translated).
    void Cheer();
    void CheerEnd();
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
    void OpenCloseMission(bool isOpen);
    void OpenCloseNormalyMission(bool isOpen);
    void CollectGift();
    void LevelSelect(bool isOpen);
    void FillLevelEntries();
    void FillMiniGameEntries();
    void Reset();
    eng::Sequence MessagePopUP(std::string message);

    // ---- Level end -------------------------------------------------------------------------------
    void NextLevel();
    void NextButton();
    eng::Sequence Next();
    void CheckMysterLevel();
    void CheckRescueLevel();
    void LoadMysterLevel(bool value);
    void LoadRescueLevel(bool value);
    void SkipML();
    void CheckBonusLevel();
    void Retry();
    // ---- Rewarded offers and the knife meter (UIControllerOffers.cpp) -----------------------------
    // Counts a won ordinary level towards the next video knife.
    void CheckKnifeCount();
    // Reports the offer, shows its video control and, 3 s of game time later, its decline control.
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

    // The period of the mystery offer and of the chest level for the stored counts.
    static int MysteryPeriod(int offersShown);
    static int ChestPeriod(int morePinata, int chestLevelsPlayed);

    // The first move-on of this scene has happened.
    bool movedOn() const { return nextButtonClicked; }

private:
    // Controls cannot hold on to a sequence: these start the one of the same name.
    void StartNext();
    eng::Sequence CheerSequence();
    eng::Sequence BonusLeadIn();
    // The reward, or the early-leave rule, of a video of location `value` that ended.
    void VideoDone(const std::string& value, int level, const std::optional<std::string>& item, bool rewarded);
    void ShowMeter(float fill, int percent);
    eng::Sequence CheerEndSequence();
    // Shows or hides a screen that holds game time while it is open.
    void PauseBehind(eng::SceneObject* screen, bool open);
    bool nextButtonClicked = false;
    // The level select was opened from the settings, which wait hidden until it closes.
    bool levelSelectFromSettings_ = false;
    // The scene's Next has started: a reward arriving now belongs to a screen that is leaving.
    bool leaving_ = false;
    eng::Event<bool>::Token pauseToken_ = 0;
};

}  // namespace twang
