/*
 * Fires bands along a fixed line at tagged targets and decides the level from what they touch.
 * Start counts the targets once, and each Shoot flies its own pooled band. That band's
 * ShootingBand trigger reports back through the static instance: a target goes to CheckWinState
 * and then CheckTargetType, a bomb to Lose. Several bands can be in the air together, so both
 * endings first check that the game is still in its Game state.
 */
#include "game/minigames/ShootingManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Instance.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Pool.h"
#include "engine/time/Time.h"
#include "engine/ui/WorldText.h"
#include "game/cutting/CutRandom.h"
#include "game/flow/GameManager.h"
#include "game/minigames/MiniGameHud.h"
#include "game/missions/MissionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(ShootingManager);
ENG_COMPONENT(ShootingBand);

namespace {

using L = Progress;

bool InGame() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->CURRENTGAMEPLAYSTATE() == GameManager::GamePlayState::Game;
}

bool Tutorial() { return L::CURRENTMYSTERYLEVEL == 0; }

// Any earlier failure, whatever the number, makes the attempt a "fail" retry in the analytics
// events for both a win and a loss.
const char* TryKind() { return L::MLFAILED != 0 ? "fail" : "new"; }

void HideShopButton() {
    if (UIController* ui = UIController::instance) Show(ui->hud.shopButton, false);
}

}  // namespace

void ShootingManager::Describe(eng::Describer& d) {
    d.field("StartPoint", StartPoint);
    d.field("EndPoint", EndPoint);
    d.field("handAnim", handAnim);
    d.field("targetAnim", targetAnim);
    d.field("duration", duration);
    d.field("rubberBand", rubberBand);
    d.field("coinText", coinText);
    d.field("miniGameText", miniGameText);
    d.field("miniGameSolutionText", miniGameSolutionText);
    d.field("miniGameWrongText", miniGameWrongText);
    d.field("colors", colors);
    d.field("targetType", targetType);
    // Shoot divides the frame time by this value. A negative one would move the band backwards and
    // its loop would never end.
    d.Require("duration", duration > 0, "must be above 0 seconds");
    // A colour is drawn at the start and after every shot; with no target there is nothing to win.
    d.require("colors", [this] {
        if (colors.empty()) return std::string("needs at least one band colour");
        for (const auto& m : colors)
            if (!m) return std::string("has an empty entry");
        return std::string();
    });
    d.require("targets", [this] {
        return TaggedInTemplate(*this, "Target") > 0 ? std::string()
                                                     : std::string("needs at least one object tagged \"Target\"");
    });
    d.require("StartPoint",
              [this] { return StartPoint ? std::string() : std::string("needs the point a shot starts from"); });
    d.require("EndPoint", [this] { return EndPoint ? std::string() : std::string("needs the aim point"); });
    d.require("rubberBand",
              [this] { return rubberBand ? std::string() : std::string("needs the template of the flying band"); });
    // ShowHandBand and ChangeRubberBandColor find the loaded band by its position as child 0, so
    // it has to stay first under the hand.
    d.require("handAnim", [this] {
        return handAnim && handAnim->gameObject->child(0)
                   ? std::string()
                   : std::string("needs the hand with its loaded band as first child");
    });
}

void ShootingManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
}

void ShootingManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void ShootingManager::Start() {
    targets.clear();
    if (eng::World* w = eng::World::Current()) targets = w->FindGameObjectsWithTag("Target");
    // The count is taken once and only falls, one per hit. With 3 targets here and a fourth tagged
    // later, the third hit would already win.
    totalTargets = static_cast<int>(targets.size());
    HideShopButton();
    ChangeRubberBandColor();
    // The first mystery level teaches the shot: its targets stand still until the first hit.
    if (Tutorial() && targetAnim) targetAnim->SetEnabled(false);
    StartSequence(InitLater());
    CountMission(MissionType::Mystery);
}

eng::Sequence ShootingManager::InitLater() {
    co_await eng::Seconds(kInitDelay);
    Init();
}

void ShootingManager::Init() {
    // The tutorial level shows its own panel instead of the prompt; CheckWinState swaps the two
    // when a target is hit.
    if (Tutorial()) {
        if (UIController* ui = UIController::instance) Show(ui->hud.mysteryTutorial, true);
    } else {
        minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText));
    }
}

void ShootingManager::ShowHandBand(bool on) {
    if (eng::SceneObject* band = handAnim ? handAnim->gameObject->child(0) : nullptr) band->SetActive(on);
}

void ShootingManager::ChangeRubberBandColor() {
    if (colors.empty()) return;
    currentColor = colors[static_cast<size_t>(RandomRange(0, static_cast<int>(colors.size())))];
    if (eng::SceneObject* band = handAnim ? handAnim->gameObject->child(0) : nullptr) {
        // During a reload the band is still hidden here, so the new colour is on before it shows
        // again.
        if (auto* r = band->GetComponentInChildren<eng::MeshRenderer>(true)) r->SetMaterial(currentColor);
        // ChangeRubberBand hides the band and relies on this line to bring it back.
        band->SetActive(true);
    }
}

eng::Sequence ShootingManager::ChangeRubberBand() {
    ShowHandBand(false);
    co_await eng::Seconds(kReload);
    ChangeRubberBandColor();
}

// Needs EndPoint set; Shoot checks that before calling. With the aim point at (0, 1, 20) and the
// manager's right along +X, the shot ends at (-10, 3, 20).
eng::Vec3 ShootingManager::ShotEnd() const {
    return EndPoint->position() + eng::Vec3::Up() * 2.0f - transform->right() * 10.0f;
}

eng::Sequence ShootingManager::Shoot() {
    eng::Haptics::Light();
    // Starting the reload before currentColor is read below is fine, because ChangeRubberBand
    // waits kReload seconds before it draws a new colour.
    StartSequence(ChangeRubberBand());
    if (handAnim) handAnim->SetTrigger("Shoot");
    if (!StartPoint || !EndPoint || !rubberBand) co_return;
    // Both ends are read once, so the path stays straight even if the hand or the aim point moves
    // during the flight.
    eng::Vec3 s = StartPoint->position(), e = ShotEnd();
    // The colour the hand showed when the tap came: a tap during the reload fires the same one.
    std::shared_ptr<eng::Material> colour = currentColor;
    eng::SceneObject* band = eng::ObjectPool::Spawn(rubberBand.asset);
    if (!band) co_return;
    band->transform.SetPosition(s);
    if (auto* r = band->GetComponentInChildren<eng::MeshRenderer>(true); r && colour) r->SetMaterial(colour);
    band->SetActive(true);
    float t = 0;
    while (t < 1) {
        band->transform.SetPosition(s + (e - s) * std::clamp(t, 0.0f, 1.0f));
        // The step depends on frame time, so a flight lasts about duration seconds at any frame
        // rate. With 0.2 s and frames of 0.05 s the band is drawn at 0, 0.25, 0.5 and 0.75 of the
        // way; reaching 1 ends the loop, so it is never placed at the end point itself.
        t += eng::Time::deltaTime / duration;
        co_await eng::NextFrame();
    }
    // Hidden, not returned: the pool hands every band back at the next level load.
    band->SetActive(false);
}

void ShootingManager::CheckWinState(eng::Vec3 at) {
    if (Tutorial()) {
        // This has to come before the win below, which switches the same animation off again on
        // the last hit.
        if (targetAnim) targetAnim->SetEnabled(true);
        minigame_hud::ShowPrompt(minigame_hud::Localised(miniGameText));
        if (UIController* ui = UIController::instance) Show(ui->hud.mysteryTutorial, false);
    }
    totalTargets -= 1;
    eng::Haptics::Light();
    if (coinText)
        if (eng::SceneObject* label = eng::ObjectPool::Spawn(coinText.asset, at, eng::Quat::Identity())) {
            // The label's text is written out and not built from kHitCoins, so the two must be
            // changed together.
            label->SetActive(true);
            if (eng::SceneObject* first = label->child(0))
                if (auto* t = first->GetComponent<eng::WorldText>()) t->SetText("+50");
        }
    if (UIController* ui = UIController::instance) ui->StartSequence(ui->UpdateCoins(kHitCoins));
    // Three targets leave 2, 1 and then 0, and only the last goes on. A band still flying after a
    // bomb was hit can pay coins here but can no longer win.
    if (totalTargets != 0 || !InGame()) return;
    if (targetAnim) targetAnim->SetEnabled(false);
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetSolution(minigame_hud::Localised(miniGameSolutionText));
    // The stored level counts from 0, so level 0 is reported as 1. It is sent before the state
    // change below, which moves the list on.
    if (AnalyticsManager* a = AnalyticsManager::instance) a->ML_Completed(L::CURRENTMYSTERYLEVEL.plus(1), TryKind());
    // The win moves the mystery list on (GameManager::StoreLevelResult).
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
}

// The kind is set for the whole level, not read from the object hit. Each hit adds one to that
// mission, apart from the Mystery count made in Start.
void ShootingManager::CheckTargetType() {
    switch (targetType) {
        case TargetType::Target:
            CountMission(MissionType::Target);
            break;
        case TargetType::Duck:
            CountMission(MissionType::Ducks);
            break;
        case TargetType::Balloon:
            CountMission(MissionType::Balloon);
            break;
    }
}

void ShootingManager::Lose() {
    // A second bomb, or a bomb reached by a late band after the win, changes nothing.
    if (!InGame()) return;
    if (targetAnim) targetAnim->SetEnabled(false);
    minigame_hud::HidePromptShowSolution();
    minigame_hud::SetFailure(minigame_hud::Localised(miniGameWrongText));
    minigame_hud::ShowGameOverBlast();
    if (UIController* ui = UIController::instance)
        if (ui->levelEnd.GameOverScreen)
            if (eng::SceneObject* skip = ui->levelEnd.GameOverScreen->child(4)) skip->SetActive(true);
    if (AnalyticsManager* a = AnalyticsManager::instance) a->ML_Failed(L::CURRENTMYSTERYLEVEL.plus(1), TryKind());
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Lose);
}

// ---- ShootingBand ----------------------------------------------------------------------------

void ShootingBand::Start() { HideShopButton(); }

void ShootingBand::OnTriggerEnter(eng::Collider* other) {
    ShootingManager* m = ShootingManager::instance;
    eng::SceneObject* hit = OwnerOf(other);
    if (!other || !hit) return;
    bool target = hit->CompareTag("Target"), bomb = hit->CompareTag("Bomb");
    // Anything else keeps its collider, and the band flies on through it.
    if (!target && !bomb) return;
    // Nothing is hit twice.
    other->SetEnabled(false);
    if (target) {
        if (auto* a = hit->GetComponent<eng::Animator>()) a->SetEnabled(true);
        if (m) {
            m->CheckWinState(hit->transform.position());
            m->CheckTargetType();
        }
        return;
    }
    // Only the bomb's mesh is switched off: the blast is its child and would stay invisible if the
    // whole object were deactivated.
    if (auto* r = hit->GetComponent<eng::MeshRenderer>()) r->SetEnabled(false);
    if (eng::SceneObject* blast = hit->child(0)) blast->SetActive(true);
    if (m) m->Lose();
}

}  // namespace twang
