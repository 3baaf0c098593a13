#pragma once
// Shooting levels, played as the mystery levels: a hand holds a stretched band like a
// slingshot; every tap fires it in a straight line at a fixed aim point while targets (range
// targets, ducks or balloons) and bombs pass through the line of fire on their animation. Every
// target hit pays 50 coins at once; hitting them all wins, hitting a bomb loses. The band in
// the hand takes a new random colour after every shot.
//
// The flying band carries ShootingBand and a trigger collider: it flies through what it hits
// (nothing stops it), so a trigger is what it is, and it hears the static targets that way.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/scene/Content.h"
#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class Animator;
class Collider;
class Describer;
class Material;
class SceneObject;
class Transform;
}  // namespace eng

namespace twang {

class ShootingManager : public MiniGame {
public:
    ENG_NESTED_ENUM(TargetType, Target, Duck, Balloon)

    static inline ShootingManager* instance = nullptr;

    eng::Transform* StartPoint = nullptr;
    eng::Transform* EndPoint = nullptr;
    eng::Animator* handAnim = nullptr;  // its first child is the loaded band
    eng::Animator* targetAnim = nullptr;
    float duration = 0.2f;
    eng::TemplateRef rubberBand;
    std::vector<eng::SceneObject*> targets;
    int totalTargets = 0;
    eng::TemplateRef coinText;  // its first child carries the label's text
    std::string miniGameText, miniGameSolutionText, miniGameWrongText;
    std::vector<std::shared_ptr<eng::Material>> colors;
    std::shared_ptr<eng::Material> currentColor;
    TargetType targetType = TargetType::Target;

    static constexpr float kInitDelay = 0.2f;
    static constexpr float kReload = 0.1f;
    static constexpr int kHitCoins = 50;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The shot (run by the knife input's component, so several can be in flight) and the reload.
    eng::Sequence Shoot();
    eng::Sequence ChangeRubberBand();
    void ChangeRubberBandColor();
    void Init();

    // A target was hit (at `at`): pays, counts and may win.
    void CheckWinState(eng::Vec3 at);
    void CheckTargetType();
    // A bomb was hit.
    void Lose();

    // Where a shot ends: 2 units above the aim point and 10 against the manager's right.
    eng::Vec3 ShotEnd() const;

private:
    eng::Sequence InitLater();
    void ShowHandBand(bool on);
};

class ShootingBand : public eng::Component {
public:
    void Describe(eng::Describer&) {}
    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace twang
