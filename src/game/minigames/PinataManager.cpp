/*
 * Turns taps on a hanging pinata into coins, cracks and a final break that wins the level.
 * BreakPinata picks the piece under the pointer, has CoinParticles pay for the hit and CrackObject
 * advance the damage, then pushes the body and starts its bounce. The counter taps and the flag
 * crack are read by both steps but changed by CrackObject, so paying comes first. Coins gather in
 * totalcoins and reach the UI as one sum at the breaking tap; MultiplyCoins later adds just the
 * difference to the larger sum.
 */
#include "game/minigames/PinataManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Pool.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutting/CutRandom.h"
#include "game/flow/GameManager.h"
#include "game/missions/MissionManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shared/Progress.h"
#include "game/shared/Widgets.h"
#include "game/ui/UIController.h"

namespace twang {

ENG_COMPONENT(PinataJoint);
ENG_COMPONENT(Pinata);
ENG_COMPONENT(PinataLabel);
ENG_COMPONENT(PinataManager);

namespace {

// The same tag collects the falling pieces in Awake and filters taps in BreakPinata, so an object
// without this exact spelling neither takes hits nor falls.
constexpr const char* kPieceTag = "PiniataObjects";
// Mass of a broken-off piece: heavy enough that the pieces drop rather than float apart.
constexpr float kPieceMass = 10;

// Flat at both ends, which removes the kink at a key. Expects x from 0 to 1: 0.5 gives 0.5, and
// 0.25 gives 0.0625 * 2.5 = 0.156.
float SmoothStep(float x) { return x * x * (3 - 2 * x); }

// An effect at a world point, turned as its template is.
eng::SceneObject* SpawnAt(const eng::TemplateRef& t, eng::Vec3 pos) {
    eng::SceneObject* o = eng::ObjectPool::Spawn(t.asset);
    if (o) o->transform.SetPosition(pos);
    return o;
}

}  // namespace

// ---- PinataCurve -----------------------------------------------------------------------------

float PinataCurve::Evaluate(float t) const {
    // The keys must be sorted by time, since the search takes the first key at or after t as the
    // right end of its segment.
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const eng::Vec2& a = keys[i - 1];
        const eng::Vec2& b = keys[i];
        if (t > b.x) continue;
        float span = b.x - a.x;
        // For keys (0, 0) and (1, 2), t = 0.25 gives u = 0.25, eased to 0.156, and a height of
        // 0.31. The test on span keeps badly ordered keys from dividing by zero.
        float u = span > 0 ? (t - a.x) / span : 1;
        return a.y + (b.y - a.y) * SmoothStep(u);
    }
    return keys.back().y;
}

// ---- PinataJoint -----------------------------------------------------------------------------

void PinataJoint::Describe(eng::Describer& d) {
    d.field("curve", curve);
    d.field("bounceForce", bounceForce);
    d.field("bounceSpeed", bounceSpeed);
    d.field("hangSpring", hangSpring);
    d.field("hangDamping", hangDamping);
}

void PinataJoint::Start() {
    rb = GetComponent<eng::Rigidbody>();
    rest_ = rb ? rb->position() : transform->position();
}

void PinataJoint::StartBounce() {
    // Fetched here as well, so a call that comes before Start still reads the height from the
    // rigidbody.
    if (!rb) rb = GetComponent<eng::Rigidbody>();
    isBouncing = true;
    bounceTimer = 0;
    // A tap in mid-bounce takes the height reached so far as its new base. The lifts do not pile
    // up for good, because a set hangSpring pulls back to rest_.y once the bounce ends.
    bounceStartY = rb ? rb->position().y : transform->position().y;
}

void PinataJoint::Update() {
    if (rb && (hangSpring > 0 || hangDamping > 0)) {
        eng::Vec3 p = rb->position(), v = rb->velocity();
        float dt = eng::Time::deltaTime;
        // While it bounces the bounce owns the height; otherwise the rope holds that too.
        float dy = isBouncing ? 0 : (hangSpring * (rest_.y - p.y) - hangDamping * v.y) * dt;
        // VelocityChange leaves the mass out, so the time step is multiplied in by hand. With
        // hangSpring 20, a body 0.5 units off its rest point and a step of 0.02 gains 20 * 0.5 *
        // 0.02 = 0.2 units per second towards it.
        eng::Vec3 dv{(hangSpring * (rest_.x - p.x) - hangDamping * v.x) * dt, dy,
                     (hangSpring * (rest_.z - p.z) - hangDamping * v.z) * dt};
        rb->AddForce(dv, eng::ForceMode::VelocityChange);
    }
    if (!isBouncing) return;
    bounceTimer += bounceSpeed * eng::Time::deltaTime;
    float y = bounceStartY + curve.Evaluate(bounceTimer) * bounceForce;
    if (rb) {
        // x and z are passed through as they are, so the bounce sets the height alone and the
        // sideways swing goes on.
        eng::Vec3 p = rb->position();
        rb->MovePosition({p.x, y, p.z});
    } else {
        eng::Vec3 p = transform->position();
        transform->SetPosition({p.x, y, p.z});
    }
    // A speed of 0 would never finish: treat it as a bounce that is already over.
    if (bounceSpeed <= 0 || bounceTimer > 1 / bounceSpeed) isBouncing = false;
}

// ---- Pinata ----------------------------------------------------------------------------------

void Pinata::Describe(eng::Describer& d) {
    d.field("force", force);
    d.field("joint", joint);
}

// ---- PinataLabel -----------------------------------------------------------------------------

void PinataLabel::Describe(eng::Describer& d) {
    d.field("rise", rise);
    d.field("lifetime", lifetime);
    d.field("text", text);
}

void PinataLabel::OnEnable() {
    // The label's canvas lays itself out in screen pixels relative to its parent, so the root
    // keeps the world point and stands at the origin itself.
    anchor_ = transform->position();
    // The anchor has to be read before this line wipes the position. Whoever enables a label must
    // place it first; enabled again as it stands, it would anchor at the origin.
    transform->SetPositionAndRotation({0, 0, 0}, eng::Quat::Identity());
    age_ = 0;
    Place();
}

void PinataLabel::LateUpdate() {
    if (lifetime > 0) {
        age_ += eng::Time::deltaTime;
        anchor_.y += rise * eng::Time::deltaTime;
        if (text) {
            float left = 1 - std::clamp(age_ / lifetime, 0.0f, 1.0f);
            eng::Color c = text->color;
            // Opaque until 40 percent of the lifetime is left, then fading: with a lifetime of 1,
            // age 0.5 gives 1.25, capped to 1, and age 0.8 gives 0.5. Working from the age also
            // undoes the fade of an earlier use.
            c.a = std::min(1.0f, left * 2.5f);
            text->color = c;
        }
        if (age_ >= lifetime) {
            eng::ObjectPool::Despawn(gameObject);
            return;
        }
    }
    // Runs for labels without a lifetime too, since a moving camera shifts where a fixed point
    // falls on the screen.
    Place();
}

// Compares both anchors in screen pixels and raises this one by the missing distance, turned back
// into world units. The rects supply sizes only, not positions.
void PinataLabel::KeepAbove(PinataLabel& below) {
    eng::Camera* cam = eng::Camera::main;
    if (!cam || !text || !below.text) return;
    eng::Vec3 me = cam->WorldToScreenPoint(anchor_), other = cam->WorldToScreenPoint(below.anchor_);
    eng::Rect mine = text->rectTransform()->ScreenRect(), theirs = below.text->rectTransform()->ScreenRect();
    auto inkWidth = [](eng::Text* t, const eng::Rect& screen) {
        float w = t->rectTransform()->rect().width;
        // Width of the letters in pixels: text 50 wide in a rect 200 wide that covers 100 pixels
        // takes 50 * 100 / 200 = 25. A rect without width counts in full.
        return w > 0 ? t->layout().width * screen.width / w : screen.width;
    };
    float halfWidths = 0.5f * (inkWidth(text, mine) + inkWidth(below.text, theirs));
    // A label's rect is 1.4 lines tall; its letters fill about three quarters of it.
    constexpr float kInkOfRect = 0.75f;
    float gap = 0.5f * (mine.height + theirs.height) * kInkOfRect;
    // Two rects 40 pixels high need 0.5 * 80 * 0.75 = 30 between centres; anchors 10 apart leave
    // 20 to rise, which at 100 pixels per unit is 0.2 world units.
    float rise = gap - (me.y - other.y);
    if (std::abs(me.x - other.x) >= halfWidths || rise <= 0) return;
    // Screen pixels to world units at the label's depth.
    float perUnit = cam->WorldToScreenPoint(anchor_ + eng::Vec3{0, 1, 0}).y - me.y;
    if (perUnit <= 0) return;
    anchor_.y += rise / perUnit;
    Place();
}

void PinataLabel::Place() {
    if (!text || !eng::Camera::main) return;
    eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(anchor_);
    text->transform->SetPosition({s.x, s.y, 0});
}

// ---- PinataManager ---------------------------------------------------------------------------

void PinataManager::Describe(eng::Describer& d) {
    d.field("coinsParticle", coinsParticle);
    d.field("crackRenders", crackRenders);
    d.field("cracks", cracks);
    d.field("hitParticle", hitParticle);
    d.field("finalBlastParticle", finalBlastParticle);
    d.field("hitText", hitText);
    d.field("burstText", burstText);
    d.field("Tutorial", Tutorial);
    d.field("knifeUnlock", knifeUnlock);
    d.field("TutorialText", TutorialText);
    d.field("knifeToUnlock", knifeToUnlock);
}

void PinataManager::Awake() {
    MiniGame::Awake();
    eng::ClaimInstance(instance, this);
    crackedObjects.clear();
    if (eng::World* w = eng::World::Current())
        for (eng::SceneObject* piece : w->FindGameObjectsWithTag(kPieceTag)) crackedObjects.emplace_back(piece);
    if (UIController* ui = UIController::instance) Show(ui->hud.shopButton, false);
}

void PinataManager::Start() {
    if (UIController* ui = UIController::instance) Show(ui->hud.pinataTutorial, true);
    if (Tutorial) Tutorial->SetActive(true);
}

void PinataManager::OnDestroy() {
    eng::ReleaseInstance(instance, this);
    MiniGame::OnDestroy();
}

void PinataManager::BreakPinata() {
    eng::Camera* cam = eng::Camera::main;
    if (!cam) return;
    eng::Ray ray = cam->ScreenPointToRay(eng::Input::mousePosition());
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider) return;
    eng::SceneObject* piece = hit.collider->gameObject;
    if (!piece->CompareTag(kPieceTag)) return;
    // Paying must come before cracking. The other way round, the sixth tap would raise taps to 6
    // first and pay the big sum early, and the seventh would find crack already false and pay
    // nothing.
    CoinParticles(hit.point);
    CrackObject();
    Pinata* body = piece->GetComponentInParent<Pinata>();
    if (!body) return;
    if (auto* rb = body->GetComponent<eng::Rigidbody>()) {
        // Stopping the body first gives each tap the same push, where quick taps would otherwise
        // add up. The flag crack does not guard this part, so a body hit after the break still
        // moves.
        rb->SetVelocity({0, 0, 0});
        rb->AddForceAtPosition(body->force, hit.point, eng::ForceMode::Impulse);
    }
    if (body->joint) body->joint->StartBounce();
}

void PinataManager::CoinParticles(eng::Vec3 pos) {
    if (!crack) return;
    if (taps < kCrackingTaps) {
        // The upper end is left out of the draw, hence the + 1. The same n caps the particles and
        // goes on the label.
        int n = RandomRange(kSmallCoinsMin, kSmallCoinsMax + 1);
        if (coinsParticle) ShowParticles(SpawnAt(coinsParticle, pos), n);
        if (hitText) {
            if (eng::SceneObject* label = eng::ObjectPool::Spawn(hitText.asset, pos, eng::Quat::Identity())) {
                // The order matters: stacking measures the text, so that is set first, and it
                // moves the anchor that OnEnable takes, so the label is switched on before it.
                SetLabel(label, "+" + std::to_string(n));
                label->SetActive(true);
                StackHitLabels(label);
            }
        }
        totalcoins += n;
    } else {
        int n = RandomRange(kBurstCoinsMin, kBurstCoinsMax + 1);
        // Added before the UI call, so the whole sum is handed over at once: six small payouts of
        // 4 to 11 and one of 50 to 59 make 74 to 125.
        totalcoins += n;
        if (UIController* ui = UIController::instance) ui->StartSequence(ui->UpdateCoins(totalcoins));
        if (coinsParticle) ShowParticles(SpawnAt(coinsParticle, pos), n);
        SetLabel(burstText, "+" + std::to_string(totalcoins));
        if (UIController* ui = UIController::instance; ui && ui->offers.AdButton.size() > 1 && ui->offers.AdButton[1]) {
            eng::SceneObject* base = ui->offers.AdButton[1];
            // The amount on the ad button sits in the third child of its first child. Each step
            // tests the child count, so a button built differently just keeps its text.
            eng::Transform* t = base->transform.childCount() > 0 ? base->transform.GetChild(0) : nullptr;
            t = t && t->childCount() > 2 ? t->GetChild(2) : nullptr;
            if (auto* label = t ? t->gameObject()->GetComponent<eng::Text>() : nullptr)
                SetText(label, std::to_string(totalcoins));
        }
        Show(burstText, true);
        if (MissionManager* missions = MissionManager::instance)
            missions->UpdateMissionCount(MissionType::Pinata, MissionType::Pinata);
    }
    if (hitParticle) {
        if (eng::SceneObject* flash = SpawnAt(hitParticle, pos)) flash->SetActive(true);
    }
}

void PinataManager::CrackObject() {
    if (!crack) return;
    if (taps < kCrackingTaps) {
        if (Tutorial && Tutorial->activeSelf()) {
            Tutorial->SetActive(false);
            if (UIController* ui = UIController::instance) Show(ui->hud.pinataTutorial, false);
        }
        // A new stage shows on every second tap: with taps at 0, 2 and 4 come stages 0, 1 and 2,
        // and the taps between only count.
        if (taps % 2 == 0) {
            // Fewer stages than the level asks for keeps the last one rather than showing nothing.
            if (!cracks.empty()) {
                const auto& stage = cracks[std::min<size_t>(static_cast<size_t>(crackCount), cracks.size() - 1)];
                for (eng::MeshRenderer* r : crackRenders)
                    if (r) r->SetMaterial(stage);
            }
            crackCount += 1;
        }
        taps += 1;
        eng::Haptics::Heavy();
        return;
    }
    for (eng::MeshRenderer* r : crackRenders)
        if (r) r->gameObject->SetActive(false);
    for (const eng::Ref<eng::SceneObject>& ref : crackedObjects) {
        eng::SceneObject* piece = ref.get();
        if (!piece) continue;
        eng::Rigidbody* rb = piece->GetComponent<eng::Rigidbody>();
        // A piece without a body of its own gets one here so that it can fall by itself, and one
        // that was held kinematic is let go below.
        if (!rb) rb = piece->AddComponent<eng::Rigidbody>();
        rb->mass = kPieceMass;
        rb->isKinematic = false;
        rb->useGravity = true;
    }
    if (finalBlastParticle) {
        if (eng::SceneObject* blast = eng::ObjectPool::Spawn(finalBlastParticle.asset)) blast->SetActive(true);
    }
    // From here on both CoinParticles and CrackObject return at once, so later taps neither pay
    // nor win again.
    crack = false;
    if (AnalyticsManager* a = AnalyticsManager::instance) a->LevelComplete("bonus", Progress::LEVELCOUNT.plus(1));
    if (GameManager* gm = GameManager::Instance) gm->CURRENTGAMEPLAYSTATE(GameManager::GamePlayState::Win);
    eng::Haptics::Failure();
}

eng::Sequence PinataManager::MultiplyCoins() {
    int target;
    if (Progress::PLAYABLERV != 0) {
        DisableAdButtons(1);
        target = multipliedCoins;
    } else {
        DisableAdButtons(5);
        target = totalcoins * 3;
    }
    if (coinsParticle) {
        if (eng::SceneObject* fx = SpawnAt(coinsParticle, {0, 0, 0})) {
            eng::Vec3 p = fx->transform.position();
            if (burstText) p.y = burstText->transform.position().y;
            fx->transform.SetPosition(p);
            ShowParticles(fx, 100);
        }
    }
    if (HapticsManager* h = HapticsManager::instance) h->CoinContinusHaptics(0);
    // The pinata's own coins were handed over at the break, so only the rest is added: 100 coins
    // tripled make a target of 300 and 200 more.
    if (UIController* ui = UIController::instance) ui->StartSequence(ui->UpdateCoins(target - totalcoins));
    // The label already shows the pinata's own coins; the count-up runs on from there.
    for (int counter = 0; counter < target;) {
        co_await eng::NextFrame();
        counter += kCountUpStep;
        // The counter starts at 0, so with 100 of 300 the label holds at 100 for five frames, then
        // shows 120, 140 and so on. The clamp catches a last step beyond the target.
        SetLabel(burstText, "+" + std::to_string(std::clamp(std::max(counter, totalcoins), 0, target)));
    }
    SetLabel(burstText, "+" + std::to_string(target));
    co_await eng::Seconds(1.8f);
    DisableAdButtons(1);
    if (UIController* ui = UIController::instance) ui->NextLevel();
}

void PinataManager::StackHitLabels(eng::SceneObject* newest) {
    // A pooled object can return as the newest while its earlier use is still listed. It is
    // dropped along with destroyed and hidden labels, or it would be stacked above itself.
    std::erase_if(hitLabels_, [&](const eng::Ref<eng::SceneObject>& r) {
        return !r.get() || r.get() == newest || !r.get()->activeInHierarchy();
    });
    // The newest stands where the finger tapped; each older one moves above the one after it.
    PinataLabel* below = newest->GetComponent<PinataLabel>();
    // The list runs from oldest to newest, so it is walked backwards. Each label just moved
    // becomes the one the next must clear, which passes a shift up the whole stack.
    for (auto it = hitLabels_.rbegin(); below && it != hitLabels_.rend(); ++it) {
        PinataLabel* older = (*it)->GetComponent<PinataLabel>();
        if (!older) continue;
        older->KeepAbove(*below);
        below = older;
    }
    hitLabels_.emplace_back(newest);
}

void PinataManager::SetLabel(eng::SceneObject* label, const std::string& value) {
    if (!label || label->transform.childCount() == 0) return;
    eng::SceneObject* first = label->transform.GetChild(0)->gameObject();
    if (auto* t = first->GetComponentInChildren<eng::Text>(true)) SetText(t, value);
}

void PinataManager::ShowParticles(eng::SceneObject* fx, int limit) {
    if (!fx) return;
    // Set before the effect is switched on, so the limit holds from its first particle.
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) ps->maxParticles = limit;
    fx->SetActive(true);
}

void PinataManager::DisableAdButtons(int i) {
    UIController* ui = UIController::instance;
    if (!ui || i < 0) return;
    // The two lists may differ in length, so each is tested by itself and an index past its end is
    // ignored.
    auto at = static_cast<size_t>(i);
    if (at < ui->offers.AdButton.size()) Show(ui->offers.AdButton[at], false);
    if (at < ui->offers.NoThanks.size()) Show(ui->offers.NoThanks[at], false);
}

}  // namespace twang

namespace eng {

void FieldCodec<twang::PinataCracks>::Read(const Json& j, twang::PinataCracks& out, LoadContext& ctx,
                                           const std::string& path) {
    // Reads the stages as the plain vector that PinataCracks derives from; the count can only be
    // checked once they are in.
    FieldCodec<std::vector<std::shared_ptr<Material>>>::Read(j, out, ctx, path);
    if (out.size() < twang::PinataCracks::kMinStages)
        ctx.Fail(path, "needs at least " + std::to_string(twang::PinataCracks::kMinStages) + " crack stages, found " +
                           std::to_string(out.size()));
}

}  // namespace eng
