#pragma once
// Cut-the-rope levels: a sweet hangs on a rope of band links above a bucket. The knife cuts the
// rope, physics lets the sweet fall, and the level is won half a second after it lands in the
// bucket. Cuts are not counted here. A sweet that no rope holds any more and that has come to
// rest outside the bucket (on a shelf, beside it), or has fallen past it, has missed: the level
// is lost, so a wrong cut never leaves the player in a level that cannot end.
//
// Bucket sits on the bucket's solid floor and hears the landing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class Animator;
class Collider;
class Describer;
class Joint;
class SceneObject;
struct Collision;
}  // namespace eng

namespace twang {

class Bucket;

class CutTheRopeManager : public MiniGame {
public:
    static inline CutTheRopeManager* instance = nullptr;

    eng::SceneObject* Effects = nullptr;
    eng::Animator* animation = nullptr;
    // The sweet's suspension; the physics holds it, nothing here reads it.
    eng::Joint* joint = nullptr;
    // Shown as written.
    std::string miniGameText, miniGameSolutionText, miniGameWrongText;
    // Where the sweet has to land, and the top link of every rope, where it hangs from its beam, in
    // the order the ropes are to be cut.
    Bucket* bucket = nullptr;
    std::vector<eng::SceneObject*> rope;

    static constexpr float kWinDelay = 0.5f;
    // A loose sweet slower than this counts as lying still; still this long, it has missed.
    static constexpr float kRestSpeed = 0.05f;
    static constexpr float kRestAsMissed = 2.0f;
    // A sweet this far below the bucket's floor fell past it.
    static constexpr float kBelowBucket = 1.0f;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string Prompt() const override { return miniGameText; }
    void Update() override;

    // The sweet: the object of `joint`, held by its joints to the ropes' links.
    eng::SceneObject* Sweet() const;
    // Some rope still holds the sweet from its beam: an unbroken chain of holding joints from the
    // sweet up to one held to the world.
    bool Hanging() const;

    // The win: the effects, a moment, then the solution line and the won state. A second
    // landing while the first is under way changes nothing. ChecKWinState, capital K included, is
    // the name the game's design spells.
    eng::Sequence ChecKWinState();

private:
    bool landed_ = false;
    float restTime_ = 0;
    // Hanging()'s lists, kept so asking every still frame allocates nothing.
    mutable std::vector<eng::Joint*> joints_, above_;
};

// On the bucket's floor it hears the sweet land; on a trigger filling the bucket it hears the
// sweet come in even when the rope that fell first lies between the sweet and the floor.
class Bucket : public eng::Component {
public:
    void OnCollisionEnter(const eng::Collision& c) override;
    void OnTriggerEnter(eng::Collider* other) override;

private:
    void Landed(eng::SceneObject* other);
};

}  // namespace twang
