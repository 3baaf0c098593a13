#include "game/cutting/InputManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Pool.h"
#include "engine/time/Sequence.h"
#include "game/cutting/Band.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/CutPiece.h"
#include "game/cutting/CutRandom.h"
#include "game/cutting/CutRule.h"
#include "game/cutting/DynamicJoystick.h"
#include "game/cutting/EffectsController.h"
#include "game/cutting/KnifeMotion.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/ShootingManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/shared/KnifeSlot.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(InputManager);

namespace {

constexpr eng::Vec3 kBladeDirection{-1, 0, 0};

bool LevelOver() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return false;
    auto s = gm->currentGamePlayState;
    return s == GameManager::GamePlayState::Lose || s == GameManager::GamePlayState::Win;
}

// A template's own rotation, as its root was authored: a pooled piece handed out again must
// not keep the pose it landed in.
eng::Quat TemplateRotation(const eng::Template& t) {
    auto it = t.root.find("rotation");
    if (it == t.root.end() || !it->is_array() || it->size() != 3) return eng::Quat::Identity();
    return eng::Quat::Euler((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

}  // namespace

void InputManager::Describe(eng::Describer& d) {
    d.field("targetMask", targetMask);
    d.field("bandH", bandH);
    d.field("bandV", bandV);
    d.field("balloonH", balloonH);
    d.field("balloonV", balloonV);
    d.field("scissor", scissor);
    d.field("minDragDistance", minDragDistance);
    d.field("currentAxis", currentAxis);
    d.field("joystick", joystick);
    d.field("knifeID", knifeID);
}

void InputManager::Awake() {
    eng::ClaimInstance(instance, this);
    sweepHits_.reserve(64);
    if (scissor) {
        startRot = scissor->transform.localEulerAngles();
        defaultKnifePos = scissor->transform.localPosition();
    }
    if (eng::SceneObject* model = CurrentKnifeModel()) {
        defaultPos = model->transform.localPosition();
        defaultRot = model->transform.localEulerAngles();
        if (eng::SceneObject* marker = eng::ChildAt(model, 0)) defaultMarkerRot = marker->transform.localEulerAngles();
    }
    // The engine reports a single pointer, so there is no second touch to switch off.
}

void InputManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

eng::SceneObject* InputManager::CurrentKnifeModel() const { return eng::ChildAt(scissor, knifeID); }

const KnifeSlot* InputManager::CurrentKnife() const {
    ShopManager* shop = ShopManager::instance;
    if (!shop) return nullptr;
    if (LevelManager::instance && LevelManager::instance->bonusKnife == 1) return &shop->bonusKnife;
    if (knifeID < 0 || knifeID >= static_cast<int>(shop->Knifes.size())) return nullptr;
    return &shop->Knifes[static_cast<size_t>(knifeID)];
}

// ---- Level start and knife changes -------------------------------------------------------

void InputManager::Init() {
    KnifeProperties();
    if (knifeType != KnifeType::Gun)
        if (eng::SceneObject* marker = eng::ChildAt(CurrentKnifeModel(), 0)) {
            eng::Vec3 e = marker->transform.localEulerAngles();
            marker->transform.SetLocalEulerAngles({e.x, e.y + kIdleMarkerTurn, e.z});
        }
}

void InputManager::ApplyKnifeRecord(const KnifeSlot& k) {
    hitCount = k.knifeCutIntensity;
    // Ball levels stack bands closely: strong knives get to look a little deeper.
    if (BandManger::instance && BandManger::instance->ballObject && k.knifeCutIntensity > 3) hitCount = 5;
    knifeType = k.knifeType;
    if (HapticsManager* haptics = HapticsManager::instance) haptics->currentHaptics = k.haptic;
}

void InputManager::KnifeProperties() {
    if (const KnifeSlot* k = CurrentKnife()) ApplyKnifeRecord(*k);
}

void InputManager::BonusKnifeProperties() {
    DisableCutter();
    Show(CurrentKnifeModel(), false);
    if (GameManager::Instance) Show(GameManager::Instance->bonusKnife, false);
    if (ShopManager::instance) ApplyKnifeRecord(ShopManager::instance->bonusKnife);
    knifeID = scissor ? scissor->transform.childCount() - 1 : knifeID;
    StartSequence(ResetKnifePos(knifeID));
}

eng::Sequence InputManager::ResetKnifePos(int id) {
    if (HapticsManager* haptics = HapticsManager::instance) haptics->StartSequence(haptics->ContinusHaptics());
    EffectsController* fx = EffectsController::instance;
    if (fx) Show(fx->goldParticle, true);
    co_await eng::Seconds(1.0f);

    if (BandManger::instance && fx) BandManger::instance->ChangeBandMaterial(fx->goldBandsMaterial);
    if (scissor) scissor->transform.SetLocalPosition(defaultKnifePos);
    if (eng::SceneObject* model = eng::ChildAt(scissor, id)) {
        model->transform.SetLocalPosition(defaultPos);
        model->transform.SetLocalEulerAngles(defaultRot);
        model->SetActive(true);
    }
    if (fx) fx->ActivateFKnifeEffects();
    co_await eng::Seconds(0.3f);
    EnableCutter();
}

void InputManager::DisableCutter() {
    inputDisable = true;
    Show(scissor, false);
}

void InputManager::EnableCutter() {
    inputDisable = false;
    Show(scissor, !screenHold_);
}

void InputManager::HoldForScreen(bool hold) {
    if (hold == screenHold_) return;
    // A stroke under way when the screen comes ends here: its finger-up goes to the screen.
    if (hold && !inputDisable && eng::Input::touchCount() > 0) OnUp();
    screenHold_ = hold;
    Show(scissor, !hold && !inputDisable);
}

// ---- The per-frame pass ----------------------------------------------------------------------

void InputManager::LateUpdate() {
    if (LevelOver()) return;
    if (screenHold_) {
        if (eng::Input::touchCount() > 0) strokeBroken_ = true;
        // The screen took this finger: the stroke it began before the screen came has ended.
        touchSeen_ = false;
        return;
    }
    // One pointer: at most one touch per frame. Touches over buttons are not filtered out.
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch& t = eng::Input::GetTouch(i);
        if (inputDisable) {
            strokeBroken_ = true;
            GameType type = GameManager::CurrentGameType();
            if ((type == GameType::Pinata || type == GameType::Shooting) && t.phase == eng::TouchPhase::Began) {
                if (type == GameType::Pinata)
                    BreakPinata();
                else
                    Shoot();
            }
            continue;
        }
        // A touch this knife never saw go down (one held while the game moved on by itself, or
        // one that began over a screen) is not a stroke: its moves would sweep the blade from
        // wherever the knife stood, through the object, in a single frame.
        if (t.phase != eng::TouchPhase::Began && !touchSeen_) continue;
        switch (t.phase) {
            case eng::TouchPhase::Began:
                touchSeen_ = true;
                OnDown();
                break;
            case eng::TouchPhase::Moved:
                OnDrag();
                break;
            case eng::TouchPhase::Ended:
                touchSeen_ = false;
                OnUp();
                break;
            case eng::TouchPhase::Stationary:
            case eng::TouchPhase::Canceled:
                break;
        }
    }
}

void InputManager::OnDown() {
    eng::SceneObject* model = CurrentKnifeModel();
    if (model) {
        eng::Vec3 e = model->transform.localEulerAngles();
        model->transform.SetLocalEulerAngles({0, e.y, e.z});
        if (eng::SceneObject* marker = eng::ChildAt(model, 0)) marker->transform.SetLocalEulerAngles(defaultMarkerRot);
    }
    EffectsController* fx = EffectsController::instance;
    if (knifeType == KnifeType::Light) {
        if (fx) fx->PlayKnifeAnimation(knifeID);
    } else {
        if (model)
            if (auto* src = model->GetComponent<eng::AudioSource>()) src->Play();
        if (fx) fx->StartGunParticle(knifeID);
    }

    eng::Vec2 p = eng::Input::mousePosition();
    // Each stroke decides its own direction from where it begins; until then it cuts nothing.
    startMouse = p;
    directionFrom_ = p;
    hasStarted = false;
    strokeBroken_ = false;
    eng::Camera* cam = eng::Camera::main;
    if (!cam || !scissor) return;
    startPos = cam->WorldToScreenPoint(scissor->transform.position());
    eng::Vec3 touch = cam->ScreenToWorldPoint({p.x * kDragFactor, p.y * kDragFactor, startPos.z});
    offset = scissor->transform.position() - touch;

    sweepFrom_ = scissor->transform.position();
    restX_ = model ? model->transform.position().x : sweepFrom_.x;
    eng::RaycastHit hit;
    if (model &&
        eng::Physics::Raycast(scissor->transform.position(), kBladeDirection, hit, kKnifeRayLength, targetMask)) {
        model->transform.SetPosition(hit.point);
        restX_ = hit.point.x;
    }
}

void InputManager::CheckDirection(eng::Vec2 pos) {
    // The distance moved since the last decision, not one frame's move: a finger that creeps a
    // few pixels a frame decides as surely as a quick one. The axis moved along further wins; a
    // tie goes to the sideways one.
    float dx = std::fabs(pos.x - directionFrom_.x), dy = std::fabs(pos.y - directionFrom_.y);
    if (dx <= minDragDistance && dy <= minDragDistance) return;
    currentAxis = dx >= dy ? CutRotation::Horizontal : CutRotation::Vertical;
    hasStarted = true;
    directionFrom_ = pos;
}

void InputManager::OnDrag() {
    eng::Vec2 p = eng::Input::mousePosition();
    eng::Camera* cam = eng::Camera::main;
    bool jumped = strokeBroken_;
    strokeBroken_ = false;
    // Where the finger went while the knife was off is no part of the stroke's direction either.
    if (jumped) directionFrom_ = p;
    CheckDirection(p);
    endMouse = p;

    if (!cam || !scissor) return;
    eng::Transform& rig = scissor->transform;

    float depth = cam->WorldToScreenPoint(rig.position()).z;
    eng::Vec3 world = cam->ScreenToWorldPoint({p.x * kDragFactor, p.y * kDragFactor, depth});
    eng::Vec3 to = RigPositionFor(world, offset);
    eng::SceneObject* model = CurrentKnifeModel();
    // Then on the screen: the blade's point, as deep as it rests on the object, never leaves the
    // player's sight. (The rig root stands nearer the camera and may be past the edge while the
    // point it cuts with is in view.)
    if (model) {
        eng::Vec3 point = to + eng::Vec3{model->transform.position().x - rig.position().x, 0, 0};
        eng::Vec3 seen = cam->WorldToScreenPoint(point);
        eng::Vec2 held = HeldOnScreen({seen.x, seen.y},
                                      {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())});
        if (seen.z > 0 && (held.x != seen.x || held.y != seen.y)) {
            eng::Vec3 kept = cam->ScreenToWorldPoint({held.x, held.y, seen.z});
            to.y = kept.y;
            to.z = kept.z;
        }
    }
    rig.SetPosition(to);

    eng::Vec2 dir = joystick ? joystick->Direction() : eng::Vec2{};
    rig.SetLocalEulerAngles({startRot.x + KnifeTurnAngle(dir), startRot.y, startRot.z});

    if (!model) return;
    if (jumped) {
        // The blade did not travel from where it was last swept: it starts again here, as deep
        // as the surface it finds here.
        sweepFrom_ = rig.position();
        restX_ = std::numeric_limits<float>::infinity();
    }
    // A stroke that has not decided its direction holds its sweep back: the path it has moved
    // is swept from its start once it knows which way it goes.
    if (hasStarted) SweepBlade(rig.position());
    eng::RaycastHit hit;
    if (eng::Physics::Raycast(rig.position(), kBladeDirection, hit, kKnifeRayLength, targetMask))
        model->transform.SetPosition(hit.point);
}

void InputManager::SweepBlade(eng::Vec3 to) {
    // The blade goes from where it was to where it is, in casts that leave no gap, so a band
    // between two frames' positions is met whatever the finger's speed or the frame rate.
    eng::Vec3 from = sweepFrom_;
    eng::Vec3 path = to - from;
    int casts = std::max(1, static_cast<int>(std::ceil(path.Length() / kSweepSpacing)));
    for (int i = 1; i <= casts; ++i) {
        eng::Vec3 at = from + path * (static_cast<float>(i) / static_cast<float>(casts));
        sweepFrom_ = at;
        eng::RaycastHit rest;
        // Nothing under the blade here: it cuts nothing until it is over the object again.
        if (!eng::Physics::Raycast(at, kBladeDirection, rest, kKnifeRayLength, targetMask)) continue;
        // The blade reaches as deep as it sat a moment ago or sits now, whichever is deeper: one
        // sliding off the object's face onto a band in front of it still reaches past the band.
        float depth = at.x - std::min(restX_, rest.point.x);
        restX_ = rest.point.x;
        if (!CutUnder(at, depth)) return;
    }
    sweepFrom_ = to;
}

bool InputManager::CutUnder(eng::Vec3 at, float depth) {
    rayDistance = depth;
    std::vector<eng::RaycastHit>& hits = sweepHits_;
    eng::Physics::BoxCastAll(at, {kSweepHalfExtent, kSweepHalfExtent, kSweepHalfExtent}, kBladeDirection, hits,
                             eng::Quat::Identity(), depth, targetMask);
    // The knife's cut intensity: how many of the things one cast meets, nearest first, it looks at.
    int examined = std::min(static_cast<int>(hits.size()), hitCount);
    for (int i = 0; i < examined; ++i) {
        eng::Collider* c = hits[static_cast<size_t>(i)].collider;
        eng::SceneObject* other = c ? c->gameObject : nullptr;
        if (!other || !other->activeInHierarchy()) continue;
        eng::Vec3 point = hits[static_cast<size_t>(i)].point;
        switch (CutFor(knifeType, other->tag, currentAxis)) {
            case CutAction::VerticalPiece:
                SpawnVerticalRubberband(other, point);
                break;
            case CutAction::HorizontalPiece:
                SpawnHorizontalRubberband(other, point);
                break;
            case CutAction::RandomPiece:
                SpawnRandomBands(other, point, true);
                break;
            case CutAction::Balloon:
                SpawnRandomBands(other, point, false);
                BurstBalloon(other, point);
                break;
            case CutAction::None:
                break;
        }
        // A cut that won the level ends the pass: the level is over.
        if (LevelOver()) return false;
    }
    return true;
}

void InputManager::OnUp() {
    EffectsController* fx = EffectsController::instance;
    if (knifeType == KnifeType::Light) {
        if (fx) fx->StopKnifeAnimation(knifeID);
        return;
    }
    if (eng::SceneObject* model = CurrentKnifeModel())
        if (auto* src = model->GetComponent<eng::AudioSource>()) src->Stop();
    if (fx) fx->StopGunParticle(knifeID);
}

// ---- Cutting ---------------------------------------------------------------------------------

void InputManager::Cut(eng::SceneObject* other, eng::Vec3 point, const eng::TemplateRef& piece, bool deactivateFirst) {
    if (!other || !other->activeInHierarchy()) return;  // never cut a band twice
    // A stroke that cuts a band from the menu starts the level the way PLAY does: the menu goes
    // and the start is reported before the cut is counted, so no level is won behind the menu.
    if (GameManager* gm = GameManager::Instance; gm && gm->currentGamePlayState == GameManager::GamePlayState::Menu)
        if (UIController* ui = UIController::instance) ui->StartGame();
    // Read before the band goes: a hidden renderer still hands out its material, but the
    // piece must carry exactly the band's copy.
    eng::MeshRenderer* bandRenderer = other->GetComponent<eng::MeshRenderer>();
    if (deactivateFirst) other->SetActive(false);
    if (knifeType != KnifeType::Gun) {
        if (HapticsManager* haptics = HapticsManager::instance) haptics->PlayKnifeHaptic();
        if (EffectsController* fx = EffectsController::instance) {
            fx->HitSound(point, eng::Quat::Identity(), knifeID);
            if (knifeType == KnifeType::Heavy) fx->ParticleKnife(point, eng::Quat::Identity(), knifeID);
        }
    }
    if (EffectsController* fx = EffectsController::instance) fx->CutFeedback();
    if (!deactivateFirst) other->SetActive(false);

    if (piece) {
        if (eng::SceneObject* o = eng::ObjectPool::Spawn(piece.asset, point, TemplateRotation(*piece.asset))) {
            o->SetActive(true);
            if (auto* band = o->GetComponent<Band>(); band && bandRenderer)
                band->ChangeMaterial(bandRenderer->material());
        }
    }
    if (BandManger::instance) BandManger::instance->DecreaseBandCount();
}

namespace {
// A band may name its own piece (a lock of hair); else the knife's band piece flies.
const eng::TemplateRef& PieceOf(eng::SceneObject* band, const eng::TemplateRef& fallback) {
    CutPiece* own = band ? band->GetComponent<CutPiece>() : nullptr;
    return own && own->piece ? own->piece : fallback;
}
}  // namespace

void InputManager::SpawnVerticalRubberband(eng::SceneObject* other, eng::Vec3 point) {
    Cut(other, point, PieceOf(other, bandV), false);
}

void InputManager::SpawnHorizontalRubberband(eng::SceneObject* other, eng::Vec3 point) {
    Cut(other, point, PieceOf(other, bandH), false);
}

void InputManager::SpawnRandomBands(eng::SceneObject* other, eng::Vec3 point, bool bands) {
    if (!other || !other->activeInHierarchy()) return;
    bool horizontal = RandomValue() < 0.7f;
    const eng::TemplateRef& piece = bands ? (horizontal ? bandH : bandV) : (horizontal ? balloonH : balloonV);
    Cut(other, point, piece, true);
}

void InputManager::BurstBalloon(eng::SceneObject* colourSource, eng::Vec3 point) {
    BandManger* bm = BandManger::instance;
    if (!bm || !bm->balloonParticle) return;
    eng::SceneObject* burst = eng::ObjectPool::Spawn(bm->balloonParticle.asset, point, eng::Quat::Identity());
    if (!burst) return;
    burst->SetActive(true);
    if (bm->currentGameType != GameType::BalloonCut || !colourSource) return;
    auto* balloonRenderer = colourSource->GetComponent<eng::MeshRenderer>();
    eng::SceneObject* fifth = eng::ChildAt(burst, 4);
    auto* particles = fifth ? fifth->GetComponent<eng::ParticleSystem>() : nullptr;
    // Particles carry a colour rather than a material: the burst takes the balloon's.
    if (balloonRenderer && particles) particles->startColor = balloonRenderer->material()->color;
}

// ---- Knife-less levels -------------------------------------------------------------------------

void InputManager::BreakPinata() {
    // The chest level's manager takes the tap.
    if (MiniGame* game = MiniGame::current) game->BreakPinata();
}

void InputManager::Shoot() {
    // The flight runs here, not on the level: shots already in the air go on after the decision.
    if (ShootingManager* m = ShootingManager::instance) StartSequence(m->Shoot());
}

}  // namespace twang
