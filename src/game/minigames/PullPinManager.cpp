/*
 * Decides a level in which balls fall once their pins are cut. The floor contact, the bucket
 * trigger and the checks in Update each mark a ball with ballDropped and then call
 * UpdateBallsInBucket, which compares the count and closes the level when no ball is left on its
 * way; BombBlast closes it directly. GetTotalBalls has to run before the first of these calls,
 * because it fills the ball lists and the total they are judged by.
 */
#include "game/minigames/PullPinManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Pool.h"
#include "engine/time/Time.h"
#include "engine/ui/WorldText.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/InputManager.h"
#include "game/flow/GameManager.h"
#include "game/minigames/MiniGameHud.h"
#include "game/missions/MissionManager.h"

namespace twang {

ENG_COMPONENT(Ball);
ENG_COMPONENT(Bomb);
ENG_COMPONENT(PullPinManager);

namespace {

// The failure line of a miss, shown as written.
constexpr const char* kMissedText = "MISSED SOME BALLS";

bool InGame() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->CURRENTGAMEPLAYSTATE() == GameManager::GamePlayState::Game;
}

}  // namespace

// ---- Ball and Bomb ---------------------------------------------------------------------------

void Ball::Describe(eng::Describer& d) { d.field("ballDropped", ballDropped); }

void Ball::OnCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || c.gameObject->name != "Plane" || ballDropped) return;
    // The mark must be set before the report. UpdateBallsInBucket looks for unmarked balls, so the
    // last one would otherwise count itself as still on its way and the level would stay open.
    ballDropped = true;
    if (PullPinManager* m = PullPinManager::instance) m->UpdateBallsInBucket(0);
}

void Bomb::Describe(eng::Describer& d) { d.field("isExploded", isExploded); }

void Bomb::OnCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Ball") || isExploded) return;
    CountMission(MissionType::Blow);
    // A collision without contact points puts the blast at the bomb itself. Outside the Game state
    // BombBlast does nothing, yet the bomb is still used up.
    eng::Vec3 at = c.contacts.empty() ? transform->position() : c.contacts.front().point;
    if (PullPinManager* m = PullPinManager::instance) m->BombBlast(at);
    isExploded = true;
    gameObject->SetActive(false);
}

// ---- PullPinManager --------------------------------------------------------------------------

void PullPinManager::Describe(eng::Describer& d) {
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("ballsInBucketText", ballsInBucketText);
    d.field("ballParticle", ballParticle);
    d.field("bombPartcile", bombPartcile);
    d.field("KnifeStart", KnifeStart);
    // A level with no ball is won by nothing, and one whose bucket cannot catch can only be lost.
    d.require("balls", [this] {
        return TaggedInTemplate(*this, "Ball") > 0 ? std::string()
                                                   : std::string("needs at least one object tagged \"Ball\"");
    });
    d.require("bucket", [this] {
        bool catches = false, solid = false;
        std::vector<eng::Collider*> colliders;
        gameObject->GetComponents(colliders);
        // One pass notes both kinds. The trigger is needed for OnTriggerEnter, which counts the
        // balls, and the solid collider for OnCollisionEnter, which sounds them.
        for (eng::Collider* c : colliders) (c->isTrigger ? catches : solid) = true;
        if (catches && solid) return std::string();
        return std::string("must sit on the bucket: a trigger collider that catches the balls and a solid one");
    });
}

void PullPinManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
    if (InputManager* knife = InputManager::instance; knife && knife->scissor && KnifeStart)
        knife->scissor->transform.SetPosition(KnifeStart->position());
}

void PullPinManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void PullPinManager::Start() { StartSequence(InitLater()); }

eng::Sequence PullPinManager::InitLater() {
    co_await eng::Seconds(kPromptDelay);
    Init();
}

void PullPinManager::Init() { minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText)); }

void PullPinManager::GetTotalBalls() {
    balls.clear();
    ballList.clear();
    if (eng::World* w = eng::World::Current()) balls = w->FindGameObjectsWithTag("Ball");
    for (eng::SceneObject* b : balls) ballList.push_back(b);
    // This counts tags, while OnTriggerEnter also asks for a Ball component. An object tagged
    // without one would raise the total and could never be caught, so the two must go together.
    totalBalls = static_cast<int>(ballList.size());
    ShowScore();
}

void PullPinManager::ShowScore() {
    if (!ballsInBucketText) return;
    // Built in place: the score changes a few times a level, never per frame.
    std::string score = std::to_string(ballsInBucket);
    score += '/';
    score += std::to_string(totalBalls);
    ballsInBucketText->SetText(score);
}

void PullPinManager::OnTriggerEnter(eng::Collider* other) {
    eng::SceneObject* o = OwnerOf(other);
    if (!o || !o->CompareTag("Ball")) return;
    Ball* ball = o->GetComponent<Ball>();
    // ballDropped stands for caught and missed alike: a ball that touched the floor first no
    // longer scores, and one that enters the trigger again is not counted twice.
    if (!ball || ball->ballDropped) return;
    CountMission(MissionType::Balls);
    if (ballParticle) ballParticle->Play();
    ball->ballDropped = true;
    UpdateBallsInBucket(1);
}

void PullPinManager::OnCollisionEnter(const eng::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag("Ball")) return;
    StartSequence(BallSound(c.gameObject->GetComponent<eng::AudioSource>()));
}

eng::Sequence PullPinManager::BallSound(eng::AudioSource* source) {
    // Each ball sounds for its first half second against the bucket; the pulse comes every time.
    if (source && source->enabled()) source->Play();
    eng::Haptics::Light();
    co_await eng::Seconds(kSoundTime);
    // Switching the source off is what marks the ball as having sounded; a later contact finds it
    // disabled and gives only the pulse.
    if (source) source->SetEnabled(false);
}

void PullPinManager::UpdateBallsInBucket(int value) {
    ballsInBucket += value;
    ShowScore();
    // With 5 balls, 3 caught and 1 missed, nothing is decided while the fifth is falling. Once it
    // is caught the count is 4 of 5 with no ball left unmarked, and the level is lost.
    if (ballsInBucket >= totalBalls) {
        minigame_hud::HidePromptShowSolution();
        minigame_hud::SetSolution(minigame_hud::Localised(miniGameSolutionText));
        minigame_hud::Win();
        return;
    }
    for (eng::SceneObject* b : balls) {
        Ball* ball = b ? b->GetComponent<Ball>() : nullptr;
        if (ball && !ball->ballDropped) return;  // still on its way
    }
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetFailure(kMissedText);
    minigame_hud::Lose();
}

void PullPinManager::BombBlast(eng::Vec3 pos) {
    // A bomb hit after the level is decided must not turn a win into a loss or lose a second time.
    if (!InGame()) return;
    if (bombPartcile)
        if (eng::SceneObject* fx = eng::ObjectPool::Spawn(bombPartcile.asset, pos, eng::Quat::Identity()))
            fx->SetActive(true);
    // Update passes over inactive balls, so none of them is judged as a miss after the blast.
    for (eng::SceneObject* b : ballList)
        if (b) b->SetActive(false);
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetFailure(minigame_hud::Localised(miniGameWrongText));
    minigame_hud::ShowGameOverBlast();
    minigame_hud::Lose();
}

bool PullPinManager::PinsLeft() const {
    BandManger* bm = BandManger::instance;
    if (!bm) return false;
    // A pin counts as cut when its entry is null or inactive. All three band lists are searched,
    // since a pin may lie in any of them.
    for (const auto* group : {&bm->hBands, &bm->vBands, &bm->dBands})
        for (eng::SceneObject* pin : *group)
            if (pin && pin->activeInHierarchy()) return true;
    return false;
}

void PullPinManager::Update() {
    if (!InGame()) return;
    bool pinsLeft = PinsLeft();
    float dt = eng::Time::deltaTime;
    for (eng::SceneObject* b : ballList) {
        Ball* ball = b ? b->GetComponent<Ball>() : nullptr;
        if (!ball || ball->ballDropped || !b->activeInHierarchy()) continue;
        // A ball that went past the edge of the floor falls for ever: it is down as well.
        if (b->transform.position().y < kOutOfLevelY) {
            ball->ballDropped = true;
            UpdateBallsInBucket(0);
            if (!InGame()) return;
            continue;
        }
        if (pinsLeft) continue;
        eng::Rigidbody* body = b->GetComponent<eng::Rigidbody>();
        bool still = !body || body->IsSleeping() || body->velocity().Length() < kRestSpeed;
        // Any movement starts the wait afresh, so a ball that rocks slowly is not given up early.
        // At steps of 0.02 seconds it takes about 100 still frames in a row to reach kRestAsDown.
        ball->restTime = still ? ball->restTime + dt : 0;
        if (ball->restTime < kRestAsDown) continue;
        ball->ballDropped = true;
        UpdateBallsInBucket(0);
        // The call above may have ended the level; going on would mark further balls and decide it
        // again.
        if (!InGame()) return;
    }
}

}  // namespace twang
