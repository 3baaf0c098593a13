#pragma once
// Pull-the-pin levels: balls rest on bands that act as pins. The knife cuts the pins as usual
// (the cuts count for nothing here), physics lets the balls fall, and the bucket catches them.
// Every ball in the bucket wins; every ball down with some on the floor (the object named
// "Plane") loses with "MISSED SOME BALLS"; a ball touching a bomb loses at once.
//
// PullPinManager sits on the bucket, which carries the catching trigger and the solid walls;
// Ball sits on each ball, Bomb on each bomb.
//
// A ball can also come to rest somewhere else (on a ledge, against a wall). While a pin still
// stands the player may yet free it; once every pin is cut nothing can move it any more, so a
// ball that has lain still for kRestAsDown seconds then counts as down, missed, and the level
// is decided instead of staying open for ever. A ball that leaves the level past the edge of the
// floor (below kOutOfLevelY) is down, missed, at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Content.h"
#include "engine/time/Sequence.h"
#include "game/minigames/MiniGame.h"

namespace eng {
class AudioSource;
class Collider;
class Describer;
class ParticleSystem;
class SceneObject;
class Transform;
class WorldText;
struct Collision;
}  // namespace eng

namespace twang {

class Ball : public eng::Component {
public:
    bool ballDropped = false;

    void Describe(eng::Describer& d);
    void OnCollisionEnter(const eng::Collision& c) override;

    // Seconds this ball has lain still with no pin left to cut (see PullPinManager).
    float restTime = 0;
};

class Bomb : public eng::Component {
public:
    bool isExploded = false;

    void Describe(eng::Describer& d);
    void OnCollisionEnter(const eng::Collision& c) override;
};

class PullPinManager : public MiniGame {
public:
    static inline PullPinManager* instance = nullptr;

    std::vector<eng::SceneObject*> balls;
    std::vector<eng::SceneObject*> ballList;
    int totalBalls = 0;
    int ballsInBucket = 0;
    std::string miniGameText, miniGameSolutionText, miniGameWrongText;
    eng::WorldText* ballsInBucketText = nullptr;
    eng::ParticleSystem* ballParticle = nullptr;
    eng::TemplateRef bombPartcile;  // the name the game's design spells
    eng::Transform* KnifeStart = nullptr;

    static constexpr float kPromptDelay = 0.3f;
    static constexpr float kSoundTime = 0.5f;
    // Still means slower than this (world units per second) ...
    static constexpr float kRestSpeed = 0.05f;
    // ... for this long, with every pin cut: the ball is down where it lies.
    static constexpr float kRestAsDown = 2.0f;
    // Below this height a ball has left the level past the floor's edge and counts as down.
    static constexpr float kOutOfLevelY = -10.0f;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string Prompt() const override { return miniGameText; }
    void OnTriggerEnter(eng::Collider* other) override;
    void OnCollisionEnter(const eng::Collision& c) override;

    void GetTotalNumberBands() override { GetTotalBalls(); }
    void GetTotalBalls();
    void Init();
    // `value`: 1 for a ball newly caught, 0 for one that missed.
    void UpdateBallsInBucket(int value);
    void BombBlast(eng::Vec3 pos);

private:
    eng::Sequence InitLater();
    eng::Sequence BallSound(eng::AudioSource* source);
    void ShowScore();
    bool PinsLeft() const;
};

}  // namespace twang
