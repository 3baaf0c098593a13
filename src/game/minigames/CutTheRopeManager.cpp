#include "game/minigames/CutTheRopeManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/cutting/BandManger.h"
#include "game/flow/GameManager.h"
#include "game/minigames/MiniGameHud.h"
#include "game/shared/Widgets.h"

namespace twang {

ENG_COMPONENT(CutTheRopeManager);
ENG_COMPONENT(Bucket);

void CutTheRopeManager::Describe(eng::Describer& d) {
    d.field("Effects", Effects);
    d.field("animation", animation);
    d.field("joint", joint);
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("bucket", bucket);
    d.field("rope", rope);
    // Without a bucket the sweet has nowhere to land, without a rope nothing to cut: either
    // would leave the player in a level that can never end.
    d.require("bucket", [this] {
        return bucket != nullptr ? std::string() : std::string("needs the bucket the sweet lands in");
    });
    d.require("rope", [this] { return !rope.empty() ? std::string() : std::string("needs at least one rope"); });
}

void CutTheRopeManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void CutTheRopeManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void CutTheRopeManager::Start() { minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText)); }

namespace {

// The failure line of a template that writes none.
constexpr const char* kMissedText = "THE SWEET MISSED THE BUCKET";

// Joints on `o` that hold it now.
void HoldingJoints(eng::SceneObject* o, std::vector<eng::Joint*>& out) {
    out.clear();
    if (!o) return;
    o->GetComponents(out);
    std::erase_if(out, [](eng::Joint* j) { return !j->enabled() || !j->holding(); });
}

}  // namespace

eng::SceneObject* CutTheRopeManager::Sweet() const { return joint ? joint->gameObject : nullptr; }

bool CutTheRopeManager::Hanging() const {
    // Up each rope from the sweet; a rope has a few dozen links at most, and a chain that loops
    // back on itself is not held from above.
    HoldingJoints(Sweet(), joints_);
    for (eng::Joint* j : joints_) {
        eng::Joint* at = j;
        for (int guard = 0; at && guard < 256; ++guard) {
            eng::Rigidbody* next = at->connectedBody.get();
            if (!next) return true;  // held to the world
            HoldingJoints(next->gameObject, above_);
            at = above_.empty() ? nullptr : above_.front();
        }
    }
    return false;
}

void CutTheRopeManager::Update() {
    GameManager* gm = GameManager::Instance;
    if (landed_ || !gm || gm->CURRENTGAMEPLAYSTATE() != GameManager::GamePlayState::Game) return;
    // Like the bucket, the rule belongs to cut-the-rope levels only.
    BandManger* bm = BandManger::instance;
    if (!bm || bm->currentGameType != GameType::CutTheRope) return;
    eng::SceneObject* sweet = Sweet();
    if (!sweet || !sweet->activeInHierarchy()) return;
    bool fellPast = bucket && sweet->transform.position().y < bucket->transform->position().y - kBelowBucket;
    if (!fellPast) {
        eng::Rigidbody* body = sweet->GetComponent<eng::Rigidbody>();
        bool still = !body || body->IsSleeping() || body->velocity().Length() < kRestSpeed;
        restTime_ = still && !Hanging() ? restTime_ + eng::Time::deltaTime : 0;
        if (restTime_ < kRestAsMissed) return;
    }
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetFailure(minigame_hud::Localised(miniGameWrongText.empty() ? kMissedText : miniGameWrongText));
    minigame_hud::Lose();
}

eng::Sequence CutTheRopeManager::ChecKWinState() {
    if (landed_) co_return;
    // Set before the wait, because a second landing within that half second would otherwise pass
    // the test and win again.
    landed_ = true;
    Show(Effects, true);
    if (animation) animation->SetEnabled(true);
    co_await eng::Seconds(kWinDelay);
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetSolution(miniGameSolutionText);
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
}

void Bucket::OnCollisionEnter(const eng::Collision& c) { Landed(c.gameObject); }

void Bucket::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    // The collider may sit on a child of the moving object. Going through its rigidbody finds the
    // object that owns the body, so the tag test and the hiding apply to that one.
    eng::Rigidbody* body = other->attachedRigidbody();
    Landed(body ? body->gameObject : other->gameObject);
}

void Bucket::Landed(eng::SceneObject* other) {
    // Both callbacks meet here, and anything without the "Object" tag is ignored.
    if (!other || !other->CompareTag("Object")) return;
    BandManger* bm = BandManger::instance;
    // The landing counts only while the band manager reports this game type, so a bucket in
    // another kind of level does nothing.
    if (!bm || bm->currentGameType != GameType::CutTheRope) return;
    // Happens on each accepted landing, even after the first, while landed_ keeps the win itself
    // from repeating.
    other->SetActive(false);
    if (CutTheRopeManager* m = CutTheRopeManager::instance) StartSequence(m->ChecKWinState());
}

}  // namespace twang
