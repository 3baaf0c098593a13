#pragma once
// The band bookkeeper of a level template. On the level's first frame it registers the bands
// (or lets the level's mini-game manager count its parts), then wakes the knife; every cut the
// knife reports comes through DecreaseBandCount, and an ordinary level is won when every
// registered band is cut.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Content.h"
#include "game/shared/GameTypes.h"

namespace eng {
class Animator;
class Describer;
class Material;
class SceneObject;
}  // namespace eng

namespace twang {

// The missing "a" of BandManger is the name the game's design spells.
class BandManger : public eng::Component {
public:
    // The level kinds live beside the other shared enums; this is where the bookkeeper names them.
    using GameType = ::twang::GameType;

    static inline BandManger* instance = nullptr;

    std::vector<eng::SceneObject*> hBands, vBands, dBands, balloons;
    std::vector<eng::SceneObject*> bands;
    int totalBands = 0;
    std::vector<eng::Animator*> endAnimation;
    // The kind of this level template; every "which kind is in play" question reads it here.
    GameType currentGameType = GameType::Normal;
    bool ballObject = false;
    int bandCount = 0;
    eng::TemplateRef balloonParticle;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitGame();
    void GetTotalBands();
    void DecreaseBandCount();
    void CheckWinState();
    void ChangeBandMaterial(const std::shared_ptr<eng::Material>& newMaterial);
    void ResetBands();
    void DisableBand();
    void PlayAnimation();
    // The phrase key of what the menu says about this level before PLAY; empty: the menu's own.
    std::string MenuPrompt() const;

private:
    void KnifelessStart();
};

}  // namespace twang
