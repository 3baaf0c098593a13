#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "app/DumpState.h"
#include "app/Options.h"
#include "app/Press.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/CutRandom.h"
#include "game/cutting/CutRule.h"
#include "game/cutting/InputManager.h"
#include "game/cutting/KnifeMotion.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/PinataManager.h"
#include "game/ui/ShopManager.h"

namespace twang {

namespace {

constexpr float kSweepHalfLength = 0.9f;  // world units either side of the band
constexpr int kRingSamples = 72;
constexpr int kRestFrames = 40;   // a band a sweep missed waits this long
constexpr int kPlanFrames = 420;  // a plan that has not cut by then is dropped
// A player lets a press take effect before pressing again.
constexpr double kPressRest = 0.5;
// After a claim: the coin flies, and a full prize meter brings the gift screen a second later
// with its collect control a second after that.
constexpr double kClaimWatch = 2.5;
// A video starts at once when one is ready; a press with none shows a message instead.
constexpr double kVideoStartWait = 0.5;
// The floating knife is tapped this long into a level (it is offered half a second in).
constexpr double kFloatingKnifeLook = 0.6;

eng::Vec2 ToScreen(eng::Vec3 w) {
    eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(w);
    return {s.x, s.y};
}

// A point of a band the knife can be brought over: inside its play area and on the screen with a
// little room, since the blade's point never leaves it.
bool Usable(eng::Vec3 p) {
    if (!(p.y > kRigMinY + 0.1f && p.y < kRigMaxY - 0.1f && p.z > kRigMinZ + 0.1f && p.z < kRigMaxZ - 0.1f))
        return false;
    eng::Camera* cam = eng::Camera::main;
    if (!cam) return true;
    eng::Vec2 s = ToScreen(p);
    float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    float room = 0.03f * w;
    return s.x > room && s.x < w - room && s.y > room && s.y < h - room;
}

// Across the band in the plane the knife moves in, unless the cut rule takes only one stroke for
// this knife and band: then that stroke. (A gun's blade cuts nothing, but its shots cut where the
// finger holds them, so it sweeps across as well.)
eng::Vec3 StrokeAcross(KnifeType knife, const std::string& tag, eng::Vec3 tangent) {
    bool sideways = Cuts(knife, tag, CutRotation::Horizontal);
    bool upDown = Cuts(knife, tag, CutRotation::Vertical);
    if (sideways != upDown) return sideways ? eng::Vec3{0, 0, 1} : eng::Vec3{0, -1, 0};
    eng::Vec3 across{0, -tangent.z, tangent.y};
    return across.SqrLength() > 1e-8f ? across.Normalized() : eng::Vec3{0, -1, 0};
}

// ---- Chest levels: a tap goes on the middle of a pinata piece that is still hanging ---------------
bool PinataTapPoint(eng::Vec3& point) {
    twang::PinataManager* pm = twang::PinataManager::instance;
    if (!pm || !pm->crack) return false;
    for (eng::SceneObject* piece : pm->crackedObjects)
        if (piece && piece->activeInHierarchy()) {
            point = piece->transform.position();
            return true;
        }
    return false;
}

// ---- Reading the controls -------------------------------------------------------------------------

// What a control says it does, read from its name the way a player reads its label: the
// object's own name, or its holder's for a bare "Button" inside a composed control.
std::string_view ControlName(const eng::Button& b) {
    const eng::SceneObject* o = b.gameObject;
    if (o->name == "Button")
        if (eng::Transform* parent = o->transform.parent()) return parent->gameObject()->name;
    return o->name;
}

// The task a claim control pays for, as its slot shows it (the slot's "Task" label).
std::string TaskOf(const eng::Button& claim) {
    eng::Transform* slot = claim.gameObject->transform.parent();
    if (!slot) return {};
    for (int i = 0; i < slot->childCount(); ++i) {
        eng::SceneObject* c = slot->GetChild(i)->gameObject();
        if (c->name == "Task")
            if (auto* t = c->GetComponent<eng::Text>()) return t->text;
    }
    return {};
}

bool NameIn(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The controls that lead on from a level's end, best first: what a player takes to go on, then
// the answer to an offer, then closing whatever is in the way.
bool AcceptName(std::string_view name) { return NameIn(name, {"Accept", "Watch", "Yes", "Get"}); }
bool DeclineName(std::string_view name) { return NameIn(name, {"NoThanks", "Skip", "Decline", "Later"}); }

// Taking an offer comes before going on past it; refusing one only when nothing else leads on.
// An offer the bot asked for that was not served is refused after all: its decline control (or
// the next control) is the way on then.
int WayOnRank(std::string_view name, OfferChoice offers, bool tried) {
    if (NameIn(name, {"Retry"})) return 1;
    if (offers == OfferChoice::Accept && AcceptName(name)) return tried ? 0 : 2;
    if (NameIn(name, {"Next", "NextButton", "Continue"})) return 3;
    if (NameIn(name, {"Claim", "Collect"})) return 4;
    if (DeclineName(name)) return 5;
    if (NameIn(name, {"Close"})) return 6;
    return 0;
}

// The offer an accept or decline control belongs to, as the screen names it: the control's
// holder, or the screen when the control sits straight on the screen's card.
std::string OfferOf(const eng::Button& b) {
    eng::Transform* holder = b.gameObject->transform.parent();
    if (!holder) return b.gameObject->name;
    std::string name = holder->gameObject()->name;
    if (name == "Card" && holder->parent()) return holder->parent()->gameObject()->name;
    return name;
}

// The simulated network's overlay shows a video (its title says so): a player waits it out.
bool WatchingVideo(const eng::World& w) {
    const eng::SceneObject* title = w.Find("TestAdOverlay/Panel/Card/Title");
    const eng::Text* t = title && title->activeInHierarchy() ? title->GetComponent<eng::Text>() : nullptr;
    return t && t->text.rfind("test video", 0) == 0;
}

}  // namespace

std::string AutoplayResult::Line() const {
    std::string line =
        eng::format("level {}  {}  {}  {}  {} frames  coins {}", number, level, gameType, result, frames, coinsAfter);
    if (!offersSeen.empty()) {
        auto list = [](const std::vector<std::string>& v) {
            std::string out;
            for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
            return out.empty() ? std::string("none") : out;
        };
        line += "  offers seen [" + list(offersSeen) + "] taken [" + list(offersTaken) + "]";
    }
    for (const std::string& m : messages) line += "  message \"" + m + "\"";
    return line;
}

// ---- Watching the game --------------------------------------------------------------------------

bool LevelBot::InPlay() const { return view_.LevelInPlay() && InputManager::instance && eng::Camera::main; }

eng::Vec3 LevelBot::RigWorld() const {
    InputManager* k = InputManager::instance;
    return k && k->scissor ? k->scissor->transform.position() : eng::Vec3{};
}

// ---- The finger ---------------------------------------------------------------------------------

void LevelBot::Push(eng::PointerEvent::Kind kind, eng::Vec2 p) {
    if (fingerOut)
        fingerOut({kind, p});
    else
        eng::Input::Push({kind, p});
    finger_ = p;
    if (kind == eng::PointerEvent::Kind::Down) {
        down_ = true;
    } else if (kind == eng::PointerEvent::Kind::Up || kind == eng::PointerEvent::Kind::Cancel) {
        down_ = false;
    } else {
        ++drags_;
    }
}

void LevelBot::MoveRigToward(eng::Vec3 target, float maxStep) {
    eng::Vec3 rig = RigWorld();
    target = {rig.x, eng::Clamp(target.y, kRigMinY, kRigMaxY), eng::Clamp(target.z, kRigMinZ, kRigMaxZ)};
    // The knife follows the finger 1.2 times over.
    eng::Vec2 d = (ToScreen(target) - ToScreen(rig)) / kDragFactor;
    float len = d.Length();
    if (len > maxStep) d = d * (maxStep / len);
    Push(eng::PointerEvent::Kind::Move, finger_ + d);
}

// ---- Choosing what to cut -------------------------------------------------------------------------

// The point of a band the knife can reach best now: the part nearest the camera (largest x)
// that no other surface hides, inside the knife's reach. The tangent there gives the stroke.
bool LevelBot::FrontPoint(eng::SceneObject* band, eng::Vec3& point, eng::Vec3& tangent, bool spareOthers) {
    InputManager* knife = InputManager::instance;
    samples_.clear();
    auto* filter = band->GetComponent<eng::MeshFilter>();
    if (filter && filter->shape.primitive == eng::PrimitiveType::Torus) {
        float r = filter->shape.radius;
        for (int i = 0; i < kRingSamples; ++i) {
            float a = 2.0f * eng::kPi * static_cast<float>(i) / kRingSamples;
            samples_.push_back(band->transform.TransformPoint({r * std::cos(a), 0, r * std::sin(a)}));
        }
    } else if (auto* c = band->GetComponent<eng::Collider>()) {
        // Any other shape: its front face, along its longer side.
        eng::Bounds b = c->bounds();
        eng::Vec3 e = b.extents();
        eng::Vec3 along = e.y > e.z ? eng::Vec3{0, e.y, 0} : eng::Vec3{0, 0, e.z};
        eng::Vec3 front{b.max.x, b.center().y, b.center().z};
        for (int i = -4; i <= 4; ++i) samples_.push_back(front + along * (0.2f * static_cast<float>(i)));
    }
    int n = static_cast<int>(samples_.size());
    if (n < 3) return false;
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return samples_[a].x > samples_[b].x; });
    float rigX = RigWorld().x;
    int tried = 0;
    bool found = false;
    for (int i : order) {
        eng::Vec3 p = samples_[static_cast<size_t>(i)];
        if (!Usable(p) || p.x >= rigX) continue;
        if (++tried > 10) break;
        // What the blade's ray would meet first at this spot.
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast({rigX, p.y, p.z}, {-1, 0, 0}, hit, kKnifeRayLength, knife->targetMask)) continue;
        if (!hit.collider || hit.collider->gameObject != band) continue;
        eng::Vec3 prev = samples_[static_cast<size_t>((i + n - 1) % n)];
        eng::Vec3 next = samples_[static_cast<size_t>((i + 1) % n)];
        eng::Vec3 at{hit.point.x, p.y, p.z};
        bool clear = true;
        if (spareOthers) {
            // A gun fires all the way across: where the band runs past others (a wire's foot
            // between frayed ones), a player cuts it where the sweep meets nothing else.
            eng::Vec3 across = StrokeAcross(knife->knifeType, band->tag, next - prev) * kSweepHalfLength;
            eng::Vec3 over{rigX, at.y, at.z};
            clear = ShotsClear(band, over - across, over + across);
        }
        if (clear || !found) {
            point = at;
            tangent = next - prev;
            found = true;
        }
        if (clear) return true;
    }
    return found;
}

bool LevelBot::SparesOthersFromShots() const {
    InputManager* knife = InputManager::instance;
    return knife && knife->knifeType == KnifeType::Gun && EyesFor(view_.LevelKind()) != nullptr;
}

bool LevelBot::ChooseTarget() {
    plan_ = Plan{};
    BandManger* bm = BandManger::instance;
    InputManager* knife = InputManager::instance;
    if (!bm || !knife) return false;
    int64_t now = eng::Time::frameCount;
    std::erase_if(resting_, [&](const auto& r) { return r.second <= now; });
    eng::Vec3 rig = RigWorld();
    float best = 1e30f;
    // A puzzle's eyes name the bands worth cutting, best first; the first one in reach is taken.
    PuzzleEyes* eyes = EyesFor(view_.LevelKind());
    bool spare = SparesOthersFromShots();
    candidates_.clear();
    if (eyes)
        eyes->Targets(aim, candidates_);
    else
        candidates_.assign(bm->bands.begin(), bm->bands.end());
    for (eng::SceneObject* band : candidates_) {
        if (!band || !band->activeInHierarchy()) continue;
        if (std::any_of(resting_.begin(), resting_.end(), [&](const auto& r) { return r.first == band; })) continue;
        eng::Vec3 p, t;
        if (!FrontPoint(band, p, t, spare)) continue;
        eng::Vec3 dir = StrokeAcross(knife->knifeType, band->tag, t);
        // Start from the side the knife is on.
        eng::Vec3 start = p - dir * kSweepHalfLength;
        eng::Vec3 other = p + dir * kSweepHalfLength;
        auto yz = [](eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.y - b.y, a.z - b.z); };
        if (yz(other, rig) < yz(start, rig)) {
            dir = -dir;
            start = other;
        }
        float cost = yz(start, rig) - 0.3f * p.x;
        if (cost < best) {
            best = cost;
            plan_.band = band;
            plan_.point = p;
            plan_.dir = dir;
        }
        if (eyes && plan_.band) break;
    }
    return plan_.band != nullptr;
}

// ---- Playing --------------------------------------------------------------------------------------

void LevelBot::Drive() {
    InputManager* knife = InputManager::instance;
    if (!knife) return;
    if (knife->inputDisable) {
        // Knife-less levels take taps; lift between them. Eyes that judge the moment say when.
        PuzzleEyes* eyes = EyesFor(view_.LevelKind());
        eng::Vec3 aimAt;
        if (down_)
            Push(eng::PointerEvent::Kind::Up, finger_);
        else if (eyes && eyes->Tap(aim, aimAt))
            Push(eng::PointerEvent::Kind::Down, ToScreen(aimAt));
        else if (!eyes && eng::Time::frameCount % 12 == 0) {
            eng::Vec3 at = RigWorld();
            PinataTapPoint(at);
            Push(eng::PointerEvent::Kind::Down, ToScreen(at));
        }
        return;
    }
    if (!plan_.band || !plan_.band->activeInHierarchy()) {
        if (!ChooseTarget()) {
            // Nothing in reach this frame: the turntable will bring a band round.
            if (down_) Push(eng::PointerEvent::Kind::Up, finger_);
            return;
        }
    }
    if (!down_) {
        // A person puts the finger down on the knife.
        Push(eng::PointerEvent::Kind::Down, ToScreen(RigWorld()));
        return;
    }
    // The band turns with its turntable: keep aiming at where it is now.
    eng::Vec3 p, t;
    if (FrontPoint(plan_.band, p, t, SparesOthersFromShots())) plan_.point = p;
    // Nudging takes three frames a step: only the rest of the plan's frames count.
    bool nudging = plan_.leg == 0 && plan_.route == Plan::Route::Nudges;
    if (!nudging && ++plan_.frames > kPlanFrames) {
        resting_.push_back({plan_.band, eng::Time::frameCount + kRestFrames});
        plan_ = Plan{};
        return;
    }
    eng::Vec3 rig = RigWorld();
    if (plan_.leg == 0) {
        eng::Vec3 start = plan_.point - plan_.dir * kSweepHalfLength;
        if (!EyesFor(view_.LevelKind())) {
            if (std::hypot(rig.y - start.y, rig.z - start.z) < 0.08f)
                plan_.leg = 1;
            else {
                MoveRigToward(start, travelStep);
                return;
            }
        } else {
            if (!TravelTo(start)) return;
            // The cut is a stroke of its own: it decides its direction from where it begins.
            plan_.leg = 1;
            LiftFinger();
            return;
        }
    }
    eng::Vec3 end = plan_.point + plan_.dir * kSweepHalfLength;
    if (std::hypot(rig.y - end.y, rig.z - end.z) < 0.08f) {
        // Swept across without a cut (another surface was in the way): try something else.
        resting_.push_back({plan_.band, eng::Time::frameCount + kRestFrames});
        plan_ = Plan{};
        return;
    }
    MoveRigToward(end, sweepStep);
}

bool LevelBot::ClearWay(eng::Vec3 from, eng::Vec3 to, CutRotation stroke) {
    InputManager* knife = InputManager::instance;
    if (knife->knifeType == KnifeType::Gun) return ShotsClear(plan_.band, from, to);
    // As the knife sweeps: a cube cast at each step, as deep as the surface it sat on a moment
    // ago or sits on now, looking at as many things as the knife's intensity lets it.
    eng::Vec3 path = to - from;
    int casts = std::max(1, static_cast<int>(std::ceil(path.Length() / kSweepSpacing)));
    float restX = std::numeric_limits<float>::infinity();
    for (int i = 0; i <= casts; ++i) {
        eng::Vec3 at = from + path * (static_cast<float>(i) / static_cast<float>(casts));
        eng::RaycastHit rest;
        if (!eng::Physics::Raycast(at, {-1, 0, 0}, rest, kKnifeRayLength, knife->targetMask)) continue;
        float depth = at.x - std::min(restX, rest.point.x);
        restX = rest.point.x;
        eng::Physics::BoxCastAll(at, {kSweepHalfExtent, kSweepHalfExtent, kSweepHalfExtent}, {-1, 0, 0}, hits_,
                                 eng::Quat::Identity(), depth, knife->targetMask);
        int examined = std::min(static_cast<int>(hits_.size()), knife->hitCount);
        for (int h = 0; h < examined; ++h) {
            eng::Collider* c = hits_[static_cast<size_t>(h)].collider;
            eng::SceneObject* o = c ? c->gameObject : nullptr;
            if (!o || o == plan_.band || !o->activeInHierarchy()) continue;
            if (Cuts(knife->knifeType, o->tag, stroke)) return false;
        }
    }
    return true;
}

bool LevelBot::ShotsClear(eng::SceneObject* target, eng::Vec3 from, eng::Vec3 to) {
    InputManager* knife = InputManager::instance;
    // A held gun fires all the way along: a shot cuts the first thing it meets into the screen.
    // Looked at under the path and a shot's width and spread to either side of it.
    constexpr float kBeside = 0.3f;
    const eng::Vec3 beside[] = {{0, 0, 0}, {0, kBeside, 0}, {0, -kBeside, 0}, {0, 0, kBeside}, {0, 0, -kBeside}};
    eng::Vec3 path = to - from;
    int casts = std::max(1, static_cast<int>(std::ceil(path.Length() / kSweepSpacing)));
    for (int i = 0; i <= casts; ++i) {
        eng::Vec3 at = from + path * (static_cast<float>(i) / static_cast<float>(casts));
        for (eng::Vec3 b : beside) {
            eng::RaycastHit hit;
            if (!eng::Physics::Raycast(at + b, {-1, 0, 0}, hit, kKnifeRayLength, knife->targetMask)) continue;
            eng::SceneObject* o = hit.collider ? hit.collider->gameObject : nullptr;
            if (o && o != target && o->activeInHierarchy() && ShotCuts(o->tag)) return false;
        }
    }
    return true;
}

bool LevelBot::PlanGunDetour(eng::Vec3 rig, eng::Vec3 start) {
    auto yz = [](eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.y - b.y, a.z - b.z); };
    float best = std::numeric_limits<float>::infinity();
    eng::Vec3 first, second;
    constexpr float kLane = 0.25f;
    auto consider = [&](eng::Vec3 a, eng::Vec3 b, CutRotation firstLeg, CutRotation secondLeg) {
        float length = yz(rig, a) + yz(a, b) + yz(b, start);
        if (length >= best) return;
        if (!ClearWay(rig, a, firstLeg) || !ClearWay(a, b, secondLeg) || !ClearWay(b, start, firstLeg)) return;
        best = length;
        first = a;
        second = b;
    };
    // Sideways to a lane, up or down it, sideways again; or the other way round.
    for (float z = kRigMinZ + 0.1f; z <= kRigMaxZ - 0.1f; z += kLane)
        consider({rig.x, rig.y, z}, {rig.x, start.y, z}, CutRotation::Horizontal, CutRotation::Vertical);
    for (float y = kRigMinY + 0.1f; y <= kRigMaxY - 0.1f; y += kLane)
        consider({rig.x, y, rig.z}, {rig.x, y, start.z}, CutRotation::Vertical, CutRotation::Horizontal);
    if (!std::isfinite(best)) return false;
    plan_.corners[0] = first;
    plan_.corners[1] = second;
    plan_.cornerCount = 2;
    return true;
}

void LevelBot::PlanRoute(eng::Vec3 start) {
    eng::Vec3 rig = RigWorld();
    start.x = rig.x;
    // A sideways leg (along z) is a sideways stroke, an up-or-down leg (along y) an up-or-down one.
    eng::Vec3 sidewaysFirst{rig.x, rig.y, start.z};
    eng::Vec3 upDownFirst{rig.x, start.y, rig.z};
    plan_.route = Plan::Route::Legs;
    plan_.cornerCount = 1;
    plan_.cornersPassed = 0;
    if (ClearWay(rig, sidewaysFirst, CutRotation::Horizontal) &&
        ClearWay(sidewaysFirst, start, CutRotation::Vertical)) {
        plan_.corners[0] = sidewaysFirst;
    } else if (ClearWay(rig, upDownFirst, CutRotation::Vertical) &&
               ClearWay(upDownFirst, start, CutRotation::Horizontal)) {
        plan_.corners[0] = upDownFirst;
    } else if (InputManager::instance->knifeType != KnifeType::Gun) {
        plan_.route = Plan::Route::Nudges;
    } else if (!PlanGunDetour(rig, start)) {
        // Nudging spares nothing from a gun's shots; with no clear way the shortest one is taken.
        eng::log::Info("autoplay: no way to the next band spares the others from the gun's shots");
        plan_.corners[0] = sidewaysFirst;
    }
}

bool LevelBot::TravelTo(eng::Vec3 start) {
    eng::Vec3 rig = RigWorld();
    auto yz = [](eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.y - b.y, a.z - b.z); };
    if (yz(rig, start) < 0.03f) return true;
    if (plan_.route == Plan::Route::Unplanned) PlanRoute(start);
    if (plan_.route == Plan::Route::Legs) {
        bool cornerAhead = plan_.cornersPassed < plan_.cornerCount;
        eng::Vec3 next = cornerAhead ? plan_.corners[plan_.cornersPassed] : start;
        if (cornerAhead && yz(rig, next) < 0.03f) {
            // The next leg goes along the other axis: a new touch decides it afresh.
            ++plan_.cornersPassed;
            LiftFinger();
            return false;
        }
        MoveRigToward(next, travelStep);
        return false;
    }
    // Nudges: one short move per touch, less than the knife needs to decide a stroke, so the
    // knife moves and sweeps nothing.
    if (plan_.nudged) {
        plan_.nudged = false;
        LiftFinger();
        return false;
    }
    InputManager* knife = InputManager::instance;
    MoveRigToward(start, 0.8f * knife->minDragDistance);
    plan_.nudged = true;
    return false;
}

void LevelBot::LiftFinger() {
    if (down_) Push(eng::PointerEvent::Kind::Up, finger_);
}

// ---- Pressing controls -----------------------------------------------------------------------------

// The control's centre shows the control itself (or its label): nothing else lies over it.
bool LevelBot::OnTop(const eng::Button& b) const {
    eng::RectTransform* rect = eng::RectTransform::Of(b.gameObject);
    if (!rect) return false;
    eng::Graphic* top = eng::UiSystem::Raycast(rect->ScreenRect().center());
    if (!top) return false;
    return top->gameObject == b.gameObject || top->gameObject->transform.IsChildOf(&b.gameObject->transform);
}

eng::Button* LevelBot::WayOn() const {
    eng::Button* best = nullptr;
    int bestRank = 0;
    // A video plays: nothing is pressed until it is over.
    if (WatchingVideo(engine_.world())) return nullptr;
    for (eng::Button* b : engine_.world().FindObjectsOfType<eng::Button>()) {
        if (!b->gameObject->activeInHierarchy() || !b->IsInteractable()) continue;
        std::string_view name = ControlName(*b);
        int rank = WayOnRank(name, offers, tried_.count(b->gameObject->id()) != 0);
        if (name == "Close" && eng::Time::unscaledTime - claimedAt_ < kClaimWatch) continue;
        if (rank == 0 || (best && rank >= bestRank) || !OnTop(*b)) continue;
        best = b;
        bestRank = rank;
    }
    return best;
}

std::vector<std::string> LevelBot::ControlsOn(std::string_view screen) const {
    // Layout order is the order of the tree (a control made in code in front of a sibling comes
    // before it), whatever order the controls were made in.
    std::vector<std::pair<std::vector<int>, std::string>> found;
    for (eng::Button* b : engine_.world().FindObjectsOfType<eng::Button>()) {
        eng::Transform* t = &b->gameObject->transform;
        std::vector<int> place;
        while (t->parent() && t->parent()->parent()) {
            place.insert(place.begin(), t->GetSiblingIndex());
            t = t->parent();
        }
        // `t` is now the screen: the child of a root canvas the control sits on.
        if (!t->parent() || t->gameObject()->name != screen) continue;
        if (b->gameObject->activeInHierarchy() && OnTop(*b)) found.push_back({std::move(place), b->gameObject->Path()});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

void LevelBot::ResetStall() {
    reached_.clear();
    seenSince_ = eng::Time::unscaledTime;
}

void LevelBot::NoteVideo() {
    if (pendingOffer_.empty()) return;
    if (WatchingVideo(engine_.world())) {
        if (std::find(offersTaken_.begin(), offersTaken_.end(), pendingOffer_) == offersTaken_.end())
            offersTaken_.push_back(pendingOffer_);
        pendingOffer_.clear();
    } else if (eng::Time::unscaledTime - pendingSince_ > kVideoStartWait) {
        // No video came of the press (none was ready): the offer was seen, not taken.
        pendingOffer_.clear();
    } else if (const eng::SceneObject* toast = engine_.world().Find("Canvas/messagePopUp/Text");
               toast && toast->activeInHierarchy()) {
        // What the game says instead, as the player reads it.
        if (const auto* t = toast->GetComponent<eng::Text>();
            t && !t->text.empty() && std::find(messages_.begin(), messages_.end(), t->text) == messages_.end())
            messages_.push_back(t->text);
    }
}

bool LevelBot::OutOfPlayFrame(std::string_view control) {
    if (eng::Application::quitRequested) return false;
    NoteVideo();
    // A screen (a scene, a screen, the state, a load) the player has not seen since the level
    // last started or ended is the game still going somewhere; the same few screens in turn are not.
    std::string seen = view_.Where() + (view_.AtRest(view_.Scene()) ? "" : " loading");
    if (std::find(reached_.begin(), reached_.end(), seen) == reached_.end()) {
        reached_.push_back(std::move(seen));
        seenSince_ = eng::Time::unscaledTime;
    } else if (eng::Time::unscaledTime - seenSince_ >= deadEndSeconds) {
        std::string cycle;
        for (const std::string& s : reached_) cycle += (cycle.empty() ? "" : " | ") + s;
        deadEnd_ = eng::format("no level ended and no new screen reached for {:.0f} s; it saw, in turn: {}",
                               deadEndSeconds, cycle);
        return false;
    }
    NoteShownOffers();
    if (eng::Time::unscaledTime - lastPress_ >= kPressRest) {
        eng::Button* target = nullptr;
        if (control.empty()) {
            target = WayOn();
        } else if (eng::SceneObject* o = engine_.world().Find(control)) {
            eng::Button* b = o->GetComponent<eng::Button>();
            if (b && b->IsInteractable() && OnTop(*b)) target = b;
        }
        if (target) {
            LiftFinger();
            lastPress_ = eng::Time::unscaledTime;
            std::string_view name = ControlName(*target);
            if (AcceptName(name) || DeclineName(name)) {
                std::string offer = OfferOf(*target);
                if (AcceptName(name)) {
                    tried_.insert(target->gameObject->id());
                    pendingOffer_ = offer;
                    pendingSince_ = eng::Time::unscaledTime;
                }
                if (std::find(offersSeen_.begin(), offersSeen_.end(), offer) == offersSeen_.end())
                    offersSeen_.push_back(offer);
            }
            bool claim = ControlName(*target) == "Claim";
            if (claim) claimedAt_ = lastPress_;
            int coinsBefore = LevelManager::COINSCOUNT;
            std::string task = claim ? TaskOf(*target) : std::string();
            PressResult r = Press(engine_, *target);
            if (claim && r.landed && report_) {
                int coinsAfter = LevelManager::COINSCOUNT;
                std::fprintf(report_, "autoplay: claimed \"%s\": +%d coins (%d -> %d)\n", task.c_str(),
                             coinsAfter - coinsBefore, coinsBefore, coinsAfter);
                std::fflush(report_);
            }
            if (!r.landed && r.alive) eng::log::Debug("autoplay: {}", r.why);
            return r.alive;
        }
    }
    return engine_.Frame();
}

void LevelBot::NoteShownOffers() {
    // Once every few frames is enough to see an offer that stays up for seconds.
    if (eng::Time::frameCount % 10 != 0) return;
    for (eng::Button* b : engine_.world().FindObjectsOfType<eng::Button>()) {
        if (!b->gameObject->activeInHierarchy() || !AcceptName(ControlName(*b)) || !OnTop(*b)) continue;
        std::string offer = OfferOf(*b);
        if (std::find(offersSeen_.begin(), offersSeen_.end(), offer) == offersSeen_.end()) offersSeen_.push_back(offer);
    }
}

bool LevelBot::PressUntil(std::string_view control, const std::function<bool()>& goal) {
    while (!goal())
        if (!OutOfPlayFrame(control)) return false;
    return true;
}

// ---- Playing --------------------------------------------------------------------------------------

bool LevelBot::VisitMissions() {
    // The badge is the mission button's own mark: shown only while the button is.
    if (!engine_.world().Find("Canvas/MainMenuScreen/Missions/Badge")) return true;
    auto missionsShown = [&] { return view_.ScreenShown("MissionScreen") || view_.ScreenShown("DailyMissionScreen"); };
    if (!PressUntil("Canvas/MainMenuScreen/Missions", missionsShown)) return false;
    return PressUntil({}, [&] {
        return !missionsShown() && !view_.ScreenShown("GiftScreen") &&
               eng::Time::unscaledTime - claimedAt_ >= kClaimWatch;
    });
}

bool LevelBot::PlayCurrentLevel(AutoplayResult& out) {
    out.level = view_.Level();
    out.gameType = std::string(eng::EnumName(view_.LevelKind()));
    plan_ = Plan{};
    resting_.clear();
    int64_t startFrame = eng::Time::frameCount;
    double startTime = eng::Time::time;
    ResetStall();
    while (!view_.LevelOver()) {
        if (eng::Application::quitRequested) {
            out.result = "quit";
            return false;
        }
        if (view_.State() != "Game") {
            // The level waits in its menu: a player looks at a waiting reward first, then presses
            // its start control.
            if (!VisitMissions() || !OutOfPlayFrame("Canvas/MainMenuScreen/Start")) {
                out.result = "dead end";
                out.frames = eng::Time::frameCount - startFrame;
                return false;
            }
            continue;
        }
        ResetStall();
        // A video plays over the level: the finger rests until it is over.
        if (WatchingVideo(engine_.world())) {
            LiftFinger();
            NoteVideo();
            engine_.Frame();
            continue;
        }
        NoteVideo();
        if (TapFloatingKnife(startTime)) continue;
        if (eng::Time::time - startTime > levelTimeLimit) {
            std::string left;
            int count = 0;
            if (BandManger* bm = BandManger::instance)
                for (eng::SceneObject* b : bm->bands)
                    if (b->activeSelf()) {
                        ++count;
                        left += (left.empty() ? "" : ", ") + b->name;
                    }
            out.result = eng::format("not won in {:.0f} s ({} bands left)", levelTimeLimit, count);
            if (count) eng::log::Info("autoplay: {} left uncut: {}", out.level, left);
            out.frames = eng::Time::frameCount - startFrame;
            LiftFinger();
            engine_.Frame();
            return false;
        }
        Drive();
        engine_.Frame();
    }
    out.frames = eng::Time::frameCount - startFrame;
    out.result = view_.LevelWon() ? "won" : "lost";
    LiftFinger();
    return true;
}

bool LevelBot::TapFloatingKnife(double levelStart) {
    GameManager* g = GameManager::Instance;
    eng::SceneObject* knife = g ? g->bonusKnife : nullptr;
    if (!knife || !knife->activeInHierarchy()) return false;
    if (std::find(offersSeen_.begin(), offersSeen_.end(), "FloatingKnife") == offersSeen_.end())
        offersSeen_.push_back("FloatingKnife");
    if (offers != OfferChoice::Accept || tried_.count(knife->id())) return false;
    // A player who takes it takes it first, once it has settled where it floats.
    if (eng::Time::time - levelStart < kFloatingKnifeLook) {
        LiftFinger();
        engine_.Frame();
        return true;
    }
    auto* collider = knife->GetComponentInChildren<eng::Collider>();
    if (!collider) return false;
    eng::Vec2 at = ToScreen(collider->bounds().center());
    if (at.x < 0 || at.y < 0 || at.x > eng::Screen::width || at.y > eng::Screen::height) return false;
    tried_.insert(knife->id());
    pendingOffer_ = "FloatingKnife";
    pendingSince_ = eng::Time::unscaledTime;
    if (down_) {
        LiftFinger();
        engine_.Frame();
    }
    Push(eng::PointerEvent::Kind::Down, at);
    engine_.Frame();
    Push(eng::PointerEvent::Kind::Up, at);
    engine_.Frame();
    plan_ = Plan{};
    return true;
}

bool LevelBot::WatchLevelEnd() {
    double until = eng::Time::unscaledTime + levelEndWatch;
    while (eng::Time::unscaledTime < until)
        if (!engine_.Frame()) return false;
    return true;
}

bool LevelBot::MoveOn() {
    int load = engine_.scenes().activeSceneId();
    return PressUntil({}, [&] { return engine_.scenes().activeSceneId() != load && InPlay() && !view_.LevelOver(); });
}

bool LevelBot::Play(int levels, std::FILE* report) {
    report_ = report;
    auto say = [&](const std::string& line) {
        if (!report) return;
        std::fprintf(report, "autoplay: %s\n", line.c_str());
        std::fflush(report);
    };
    if (!PressUntil({}, [&] { return InPlay() && !view_.LevelOver(); })) {
        if (!deadEnd_.empty()) say("dead end: " + deadEnd_);
        return false;
    }
    for (int n = 1; n <= levels; ++n) {
        AutoplayResult r;
        r.number = n;
        offersSeen_.clear();
        offersTaken_.clear();
        messages_.clear();
        bool ended = PlayCurrentLevel(r);
        // A level that ended is the way on: the watch starts again from its end screens.
        if (ended) ResetStall();
        // A lost level comes back on its retry: a player tries it another way.
        if (r.result == "lost")
            if (PuzzleEyes* eyes = EyesFor(view_.LevelKind())) eyes->AnotherTry();
        // The pay-out comes with the end of the level: a player watches it.
        if (ended) ended = WatchLevelEnd();
        // The offers of a level's end come on the way to the next one: its line follows them,
        // with the coins they brought.
        bool movedOn = ended && (n == levels || MoveOn());
        r.coinsAfter = LevelManager::COINSCOUNT;
        r.offersSeen = offersSeen_;
        r.offersTaken = offersTaken_;
        r.messages = messages_;
        // A level that never left its menu was not played: the dead end alone says where.
        if (r.result != "dead end" && r.result != "quit") {
            results_.push_back(r);
            say(r.Line());
        }
        if (!movedOn) {
            if (!deadEnd_.empty()) say("dead end: " + deadEnd_);
            return false;
        }
    }
    return true;
}

// ---- The two runs -----------------------------------------------------------------------------------

int RunAutoplay(eng::Engine& engine, const Options& o) {
    SeedRandom(1);
    LevelBot bot(engine);
    bot.offers = o.acceptOffers ? OfferChoice::Accept : OfferChoice::Decline;
    bot.levelEndWatch = o.endWatchMs / 1000.0;
    // A dump on standard output must stay one JSON document: the level lines then go to stderr.
    bool played = bot.Play(o.autoplay, o.dumpState == "-" ? stderr : stdout);
    int code = played ? 0 : 1;
    for (const AutoplayResult& r : bot.results()) code |= r.won() ? 0 : 1;
    if (static_cast<int>(bot.results().size()) < o.autoplay) code = 1;
    if (!WriteDumpAtExit(engine, o.dumpState)) code = 1;
    return code;
}

namespace {

// Every template the level lists name, with whether a control is meant to reach it already
// (every one is: the level select has an entry for each).
std::vector<std::pair<std::string, bool>> AllTemplates(const LevelManager& lm) {
    std::vector<std::pair<std::string, bool>> out;
    for (const std::string& n : lm.LevelTemplates) out.push_back({"Levels/" + n, true});
    for (const std::string& n : lm.MiniGameLevels) out.push_back({"MiniGames/" + n, true});
    for (const auto& p : lm.PinataLevel) out.push_back({"Piniata/" + p.Level, true});
    for (const std::string& n : lm.MysteryLevelTemplates) out.push_back({"Mystery/" + n, true});
    for (const auto& r : lm.RescueLevel) out.push_back({"Rescue/" + r.Level, true});
    return out;
}

// The template built once, to check its content; the run ends after this, so what the new
// objects register themselves with does not matter any more.
bool CheckedLoad(const std::string& path, std::string& error) {
    auto t = eng::Resources::TryLoadTemplate(path, error);
    if (!t) return false;
    eng::SceneObject* o = eng::TryInstantiate(*t, nullptr, nullptr, nullptr, error);
    if (!o) return false;
    eng::World::Current()->Destroy(o);
    return true;
}

}  // namespace

int RunCheckContent(eng::Engine& engine, const Options& o) {
    SeedRandom(1);
    LevelBot bot(engine);
    bot.offers = o.acceptOffers ? OfferChoice::Accept : OfferChoice::Decline;
    GameView view(engine);
    int failures = 0;
    auto deadEnd = [&](const std::string& doing) {
        std::printf("check-content: FAILED %s: dead end: %s\n", doing.c_str(), bot.deadEnd().c_str());
        std::fflush(stdout);
        return 1;
    };
    auto atMenu = [&] { return bot.InPlay() && view.State() == "Menu"; };
    if (!bot.PressUntil({}, atMenu)) return deadEnd("reaching the first level");
    LevelManager* lm = LevelManager::instance;
    if (!lm) {
        std::printf("check-content: FAILED: the play scene has no level lists\n");
        return 1;
    }
    std::vector<std::pair<std::string, bool>> templates = AllTemplates(*lm);
    // Every template file first, built out of sight: a limit or a mistake is named before any play.
    for (const std::string& error : eng::CheckAllTemplates()) {
        std::printf("check-content: FAILED %s\n", error.c_str());
        ++failures;
    }

    // The level select, as a player opens it: settings, then levels.
    auto openLevelSelect = [&] {
        return bot.PressUntil("Canvas/MainMenuScreen/Settings", [&] { return view.ScreenShown("SettingsScreen"); }) &&
               bot.PressUntil("Canvas/SettingsScreen/Card/Levels", [&] { return view.ScreenShown("LevelScreen"); });
    };
    if (!openLevelSelect()) return deadEnd("opening the level select");
    std::vector<std::string> entries;
    for (std::string& path : bot.ControlsOn("LevelScreen"))
        if (path.substr(path.rfind('/') + 1) != "Close") entries.push_back(std::move(path));
    if (entries.empty()) {
        std::printf("check-content: FAILED: the level select shows no levels\n");
        return 1;
    }

    std::set<std::string> reached;
    int played = 0;
    auto report = [&](const std::string& how, const AutoplayResult& r, int bands, bool ok) {
        std::printf("check-content: %-10s -> %-20s %3d bands  %s in %lld frames%s\n", how.c_str(), r.level.c_str(),
                    bands, r.result.c_str(), static_cast<long long>(r.frames), ok ? "" : "  FAILED");
        std::fflush(stdout);
    };
    // Plays the level in play; false when the run cannot go on from it.
    auto play = [&](const std::string& how) {
        AutoplayResult r;
        PuzzleEyes* eyes = EyesFor(view.LevelKind());
        int bands = BandManger::instance ? BandManger::instance->bandCount : 0;
        // A chest level has a pinata to break instead of bands, and a puzzle counts its own groups;
        // every other kind registers bands.
        bool needsBands = view.LevelKind() != GameType::Pinata && !eyes;
        bool ended = bot.PlayCurrentLevel(r);
        // A puzzle whose way depends on the order of its moves is retried, afresh, in the next
        // order until one wins or none is left.
        while (ended && r.result == "lost" && eyes && eyes->AnotherTry()) {
            std::printf("check-content: %-10s -> %-20s lost this way; its retry tries another\n", how.c_str(),
                        r.level.c_str());
            std::fflush(stdout);
            if (!bot.MoveOn()) return false;
            if (view.Level() != r.level) {
                std::printf("check-content: %-10s -> %-20s FAILED retrying: the retry played %s\n", how.c_str(),
                            r.level.c_str(), view.Level().c_str());
                ++failures;
                return false;
            }
            ended = bot.PlayCurrentLevel(r);
        }
        bool ok = ended && r.won() && (bands > 0 || !needsBands);
        reached.insert(r.level);
        ++played;
        report(how, r, bands, ok);
        failures += ok ? 0 : 1;
        return ended;
    };
    // A puzzle that can be lost is lost once on purpose first: the game-over screen must show its
    // failure line. Its retry brings the same template back for the win.
    enum class Lost { Retried, Stuck, CannotGoOn };
    auto lose = [&](const std::string& control) {
        PuzzleEyes* eyes = EyesFor(view.LevelKind());
        if (!eyes || !eyes->CanLose()) return Lost::Retried;
        AutoplayResult r;
        bot.aim = Aim::Lose;
        bool ended = bot.PlayCurrentLevel(r);
        bot.aim = Aim::Win;
        std::string step = r.result == "lost" ? "" : "losing on purpose (" + r.result + ")";
        std::string expected;
        // Nothing is pressed meanwhile: the screen comes by itself after a loss.
        if (ended && step.empty() &&
            !bot.PressUntil("(no control)", [&] { return view.ScreenShown("GameOverScreen"); }))
            step = "waiting for the game-over screen";
        if (ended && step.empty() && !eyes->ShowsFailure(expected))
            step = "the game-over screen does not show \"" + expected + "\"";
        std::printf("check-content: %-10s -> %-20s lost on purpose%s%s\n", ("lose " + control).c_str(), r.level.c_str(),
                    step.empty() ? "" : "  FAILED at ", step.c_str());
        std::fflush(stdout);
        if (!step.empty()) ++failures;
        if (!bot.deadEnd().empty()) return Lost::CannotGoOn;
        if (!ended) return Lost::Stuck;
        if (!bot.MoveOn()) return Lost::CannotGoOn;
        if (view.Level() != r.level) {
            std::printf("check-content: %-10s -> %-20s FAILED retrying: the retry played %s\n",
                        ("lose " + control).c_str(), r.level.c_str(), view.Level().c_str());
            ++failures;
            return Lost::CannotGoOn;
        }
        return Lost::Retried;
    };
    // From the end of a level to the menu of a level, where the level select is. A level that
    // starts without a menu (a chest level) comes on the way: a player plays it.
    auto toMenu = [&] {
        for (int guard = 0; guard < 8; ++guard) {
            if (!bot.MoveOn()) return false;
            if (view.State() == "Menu") return true;
            if (!play("(next)")) return false;
        }
        return false;
    };
    // Every template once with each kind of knife a player may hold: the first of each kind in
    // the catalogue. The knife is put in hand in the check's own store before each press of the
    // level select, which loads the play scene that takes it up; this checks the content, not the
    // shop, so it is not bought or chosen on screen.
    struct Hand {
        int id;
        std::string name;
        std::string kind;
    };
    std::vector<Hand> hands;
    ShopManager* shop = ShopManager::instance;
    for (const std::string& kind : o.knives) {
        size_t k = 0;
        while (shop && k < shop->Knifes.size() && eng::EnumName(shop->Knifes[k].knifeType) != kind) ++k;
        if (shop && k < shop->Knifes.size()) {
            hands.push_back({static_cast<int>(k), shop->Knifes[k].knifeName, kind});
        } else {
            std::printf("check-content: FAILED: the knife catalogue has no %s knife\n", kind.c_str());
            ++failures;
        }
    }
    std::vector<std::set<std::string>> reachedWith(hands.size());
    for (size_t h = 0; h < hands.size(); ++h) {
        const Hand& hand = hands[h];
        std::printf("check-content: with the %s (%s)\n", hand.name.c_str(), hand.kind.c_str());
        std::fflush(stdout);
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& entry = entries[i];
            std::string control = entry.substr(entry.rfind('/') + 1);
            if ((i > 0 || h > 0) && !toMenu()) return failures + deadEnd("moving on to " + control);
            if ((i > 0 || h > 0) && !openLevelSelect())
                return failures + deadEnd("opening the level select for " + control);
            {
                // The knife in hand and its ownership are one commit, as the shop makes them.
                eng::PreferenceStore::Transaction knife(eng::PreferenceStore::Current());
                LevelManager::CURRENTKNIFE = hand.id;
                ShopManager::StoreOwned(hand.id);
            }
            int load = engine.scenes().activeSceneId();
            if (!bot.PressUntil(entry, [&] {
                    return engine.scenes().activeSceneId() != load && bot.InPlay() && !view.LevelOver();
                }))
                return failures + deadEnd("pressing " + control);
            std::string level = view.Level();
            // The failure line of a puzzle is the same whatever the knife: it is lost on purpose once.
            Lost lost = h == 0 ? lose(control) : Lost::Retried;
            if (lost == Lost::CannotGoOn) return failures + deadEnd("retrying " + control);
            bool stuck = lost == Lost::Stuck;
            if (!stuck && !play(control)) {
                if (!bot.deadEnd().empty()) return failures + deadEnd("playing " + control);
                stuck = true;
            }
            // A level the knife cannot finish leaves a player no way on but quitting the game: the
            // check ends there, loudly, rather than switching scenes behind the player's back.
            if (stuck) {
                std::printf(
                    "check-content: FAILED %s (%s) with the %s: dead end: the level cannot be finished "
                    "and the game offers no way on\n",
                    control.c_str(), level.c_str(), hand.name.c_str());
                std::fflush(stdout);
                return failures + 1;
            }
            reachedWith[h].insert(level);
        }
    }

    int loadedOnly = 0;
    for (const auto& [path, reachable] : templates) {
        if (reached.count(path)) {
            for (size_t h = 0; h < hands.size(); ++h)
                if (!reachedWith[h].count(path)) {
                    std::printf("check-content: %-31s FAILED: not played with the %s\n", path.c_str(),
                                hands[h].name.c_str());
                    ++failures;
                }
            continue;
        }
        if (reachable) {
            std::printf("check-content: %-31s FAILED: no control reaches it\n", path.c_str());
            ++failures;
            continue;
        }
        std::string error;
        if (CheckedLoad(path, error)) {
            std::printf("check-content: %-31s loaded; no control reaches it yet\n", path.c_str());
            ++loadedOnly;
        } else {
            std::printf("check-content: %-31s FAILED to load: %s\n", path.c_str(), error.c_str());
            ++failures;
        }
    }
    // A player's run forgives a missing sound (silence plays); the content must not lack one.
    for (const std::string& missing : eng::AudioClip::MissingSounds()) {
        std::printf("check-content: FAILED %s\n", missing.c_str());
        ++failures;
    }
    std::printf(
        "check-content: %zu templates, %zu reached through the level select, %zu knives, %d levels played, %d "
        "only loaded, %d failed\n",
        templates.size(), entries.size(), hands.size(), played, loadedOnly, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace twang
