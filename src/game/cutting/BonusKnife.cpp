/*
 * Runs a floating knife that asks for a video ad when it is tapped. Start either hides it or hands
 * it to GameManager and starts a short schedule that sets its height and then reports that it was
 * shown. Update turns new touches into rays and leaves it to Tapped whether the ad may open now.
 * The report is owed once per start and is sent by the schedule or by OnDisable, whichever comes
 * first.
 */
#include "game/cutting/BonusKnife.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/cutting/CameraScreenResolution.h"
#include "game/flow/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(BonusKnife);

namespace {
// A screen that is itself on but sits under a hidden parent counts as closed, and so does a null
// one.
bool Open(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }
}  // namespace

void BonusKnife::Describe(eng::Describer& d) { d.method("DisableBonusKnife", &BonusKnife::DisableBonusKnife); }

// The knife is the parent object, so hiding or moving it takes this component's object along.
// Without a parent the object stands for itself.
eng::SceneObject* BonusKnife::Knife() const {
    eng::Transform* parent = transform->parent();
    return parent ? parent->gameObject() : gameObject;
}

void BonusKnife::Start() {
    if (Progress::FLOATINGRV == 0) {
        Show(Knife(), false);
        return;
    }
    if (GameManager* g = GameManager::Instance) g->bonusKnife = Knife();
    impressionOwed_ = true;
    // Fixed at the start: with a LEVELCOUNT of 6 the report says 7, even if it goes out after the
    // count has moved on.
    shownLevel_ = Progress::LEVELCOUNT.plus(1);
    StartSequence(Schedule());
}

// The height is set after 0.2 s and the report follows at 0.5 s.
eng::Sequence BonusKnife::Schedule() {
    co_await eng::Seconds(0.2f);
    AlignPos();
    co_await eng::Seconds(0.3f);
    RVImp();
}

// The match is exact, so the field of view must be the very value passed in: 36 finds a phone
// value of 36, while 36.01 gets the tall height.
float BonusKnife::HeightFor(float fov, float phoneFov, float tabletFov) {
    if (fov == phoneFov) return kHeightPhone;
    if (fov == tabletFov) return kHeightTablet;
    return kHeightTall;
}

// Only the local height changes. Without a camera the knife stays where it is.
void BonusKnife::AlignPos() {
    eng::Camera* cam = eng::Camera::main;
    CameraScreenResolution* res = CameraScreenResolution::instance;
    if (!cam) return;
    float phone = res ? res->iPhhone6 : 36.0f;
    float tablet = res ? res->iPad : 33.0f;
    eng::SceneObject* knife = Knife();
    eng::Vec3 p = knife->transform.localPosition();
    p.y = HeightFor(cam->fieldOfView, phone, tablet);
    knife->transform.SetLocalPosition(p);
}

void BonusKnife::RVImp() {
    if (!impressionOwed_) return;
    impressionOwed_ = false;
    // The level it was shown in: a win in between has counted the next one already.
    if (AnalyticsManager* a = AnalyticsManager::instance)
        a->RVImpression("floatingKnifeReward", shownLevel_, std::nullopt);
}

// Covers a knife that goes away before its schedule has reported; once the report is sent, this
// does nothing.
void BonusKnife::OnDisable() { RVImp(); }

void BonusKnife::DisableBonusKnife() { Show(Knife(), false); }

void BonusKnife::Update() {
    // One pointer: a touch that begins this frame and lands on the knife's tap collider.
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        const eng::Touch& t = eng::Input::GetTouch(i);
        if (t.phase != eng::TouchPhase::Began) continue;
        eng::Camera* cam = eng::Camera::main;
        if (!cam) return;
        // A control of the interface over the knife takes the finger first.
        if (eng::Graphic* g = eng::UiSystem::Raycast(t.position); g && g->raycastTarget) return;
        eng::Ray ray = cam->ScreenPointToRay(t.position);
        eng::RaycastHit hit;
        // The mask lets the ray meet only the tap layer, so bands in front of the knife on other
        // layers do not stop it. A miss moves on to the next touch, whereas a hit on the interface
        // ends the whole check for this frame.
        if (!eng::Physics::Raycast(ray.origin, ray.direction, hit, eng::Physics::kInfinity, 1 << kTapLayer)) continue;
        if (hit.collider && hit.collider->gameObject->transform.IsChildOf(&Knife()->transform)) Tapped();
    }
}

// True means the ad was asked for. An open shop, settings, weapon or mission screen refuses the
// tap, and the knife is not hidden here.
bool BonusKnife::Tapped() {
    GameManager* g = GameManager::Instance;
    using S = GameManager::GamePlayState;
    // After the level is decided the knife is of no use any more.
    if (!g || g->currentGamePlayState == S::Win || g->currentGamePlayState == S::Lose) return false;
    UIController* hud = UIController::instance;
    if (!hud) return false;
    ShopManager* shop = ShopManager::instance;
    if ((shop && Open(shop->ShopScreen)) || Open(hud->menus.SettingsScreen) || Open(hud->menus.WeaponScreen) ||
        Open(hud->menus.DailyMissionScreen) || Open(hud->menus.MissionScreen))
        return false;
    hud->ShowVideoAd("floatingKnifeReward");
    return true;
}

}  // namespace twang
