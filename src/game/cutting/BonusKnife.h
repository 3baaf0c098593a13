#pragma once
// The floating bonus knife of an ordinary level: it hovers over the level (when the floating
// knife switch is on) and a tap on it offers a rewarded video whose reward is the bonus knife in
// the cutter. It sits on a child of the floating knife; "the knife" is that child's parent.
//
// The tap is ignored once the level is over and while a screen that holds play is open (the
// shop, settings, weapon choice, missions), and when the finger lands on an interface control.
#include "engine/core/Component.h"
#include "engine/time/Sequence.h"

namespace eng {
class Describer;
class SceneObject;
}  // namespace eng

namespace twang {

class BonusKnife : public eng::Component {
public:
    // Heights of the knife by the game camera's field of view.
    static constexpr float kHeightPhone = 9.32f;
    static constexpr float kHeightTablet = 9.0f;
    static constexpr float kHeightTall = 10.0f;
    // The layer of the tap collider: a ray of its own, so the knife's cut never meets it.
    static constexpr int kTapLayer = 9;

    void Describe(eng::Describer& d);
    void Start() override;
    void Update() override;
    // A knife hidden before its impression went out (a level won in its first half second)
    // still reports it: the player saw it.
    void OnDisable() override;

    void AlignPos();
    void RVImp();
    void DisableBonusKnife();
    // The tap rule; true when the video was asked for.
    bool Tapped();
    // The local height for a camera field of view `fov` (degrees).
    static float HeightFor(float fov, float phoneFov, float tabletFov);

private:
    eng::SceneObject* Knife() const;
    eng::Sequence Schedule();
    // Shown in this level and its impression not reported yet; the level it was shown in.
    bool impressionOwed_ = false;
    int shownLevel_ = 0;
};

}  // namespace twang
