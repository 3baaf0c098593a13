#pragma once
// What the level flow asks of the other parts of a play scene.
//
// The flow (boot, level loading, the game-play state machine) is built before the HUD, the
// knife, the band bookkeeper, the shop, the missions, the sounds and the vibrations. Each of
// those parts plays one role below: its component derives from the role, keeps the role's fields
// as its own (they carry the names the screen layout uses) and overrides the operations it
// offers. The flow finds the component that plays a role in the loaded scenes (FindRole) and
// skips a call when no component plays it, so a scene holds only what it needs and a call starts
// reaching its part the day that part's component derives from the role.
//
// An operation a component does not override does nothing: a partial implementation is a
// component that plays only part of a role.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Sequence.h"
#include "game/shared/GameTypes.h"

namespace eng {
class Text;
}

namespace twang {

// The heads-up display and menus (played by the HUD controller).
class HudRole {
public:
    virtual ~HudRole() = default;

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

    // Writes `value` into every level counter.
    virtual void UpdateLevelCount(const std::string& value);
    virtual void CheckBonusLevel() {}
    virtual void CheckKnifeCount() {}
    virtual void CheerEnd() {}
    // Adds `value` to the wallet at once and counts the coin texts up.
    virtual eng::Sequence UpdateCoins(int value);
    virtual void OpenCloseMission(bool /*open*/) {}
    virtual void ShowRateUsPopupAfterLevel() {}
    virtual eng::Sequence ActivatAdButton(std::string location, int lastMissionID, std::string knifeName);
    virtual void NextLevel() {}
    virtual eng::Sequence KnifeLoading();
};

// The band bookkeeper of a level template.
class BandsRole {
public:
    virtual ~BandsRole() = default;
    GameType currentGameType = GameType::Normal;
    virtual void PlayAnimation() {}
};

// The knife input: which knife is held and the rig that carries the knife models.
class KnifeRole {
public:
    virtual ~KnifeRole() = default;
    int knifeID = 0;
    eng::SceneObject* scissor = nullptr;
};

// Cut effects and bonus-knife coins.
class EffectsRole {
public:
    virtual ~EffectsRole() = default;
    // Coins earned in this level by bonus-knife cuts.
    int coinCount = 0;
    eng::SceneObject* fKnifeBG = nullptr;
    virtual void StopGunParticle(int /*knifeId*/) {}
    virtual void OnGameEnd() {}
};

// The knife shop.
class ShopRole {
public:
    virtual ~ShopRole() = default;
    // Gives back the knife held before a one-level trial.
    virtual void ResetKnife() {}
    // How many knives are unlocked by videos.
    virtual int RVKnifeCount() const = 0;
};

// The missions of the scene.
class MissionsRole {
public:
    virtual ~MissionsRole() = default;
    // A task reached its target during this scene and is not yet claimed.
    bool missionCompleted = false;
};

// Music and interface sounds.
class SoundRole {
public:
    virtual ~SoundRole() = default;
    virtual void PlaySFX(EnumAudioId /*id*/) {}
};

// The game's vibration patterns.
class HapticsRole {
public:
    virtual ~HapticsRole() = default;
    virtual void CoinContinusHaptics(float /*delay*/) {}
};

// The component playing role R in the loaded scenes (active ones first), or null.
template <class R> R* FindRole() {
    eng::World* w = eng::World::Current();
    if (!w) return nullptr;
    if (R* r = w->FindObjectOfType<R>()) return r;
    return w->FindObjectOfType<R>(true);
}

// The component behind a role, for starting sequences on it.
template <class R> eng::Component* RoleComponent(R* role) { return dynamic_cast<eng::Component*>(role); }

}  // namespace twang
