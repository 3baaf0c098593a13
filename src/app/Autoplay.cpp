#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DumpState.h"
#include "app/Options.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Content.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/cutting/BandManger.h"
#include "game/cutting/CutRandom.h"
#include "game/cutting/InputManager.h"
#include "game/cutting/KnifeMotion.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainManager.h"
#include "game/minigames/PinataManager.h"

namespace twang {

namespace {

constexpr float kSweepHalfLength = 0.9f;   // world units either side of the band
constexpr int kRingSamples = 72;
constexpr int kRestFrames = 40;            // a band a sweep missed waits this long
constexpr int kPlanFrames = 420;           // a plan that has not cut by then is dropped

eng::Vec2 ToScreen(eng::Vec3 w) {
    eng::Vec3 s = eng::Camera::main->WorldToScreenPoint(w);
    return {s.x, s.y};
}

bool Usable(eng::Vec3 p) {
    return p.y > kRigMinY + 0.1f && p.y < kRigMaxY - 0.1f && p.z > kRigMinZ + 0.1f && p.z < kRigMaxZ - 0.1f;
}

std::string TypeName(GameType t) { return std::string(eng::EnumName(t)); }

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

}  // namespace

std::string AutoplayResult::Line() const {
    return eng::format("level {}  {}  {}  {}  {} frames  coins {}", number, level, gameType, result, frames,
                       coinsAfter);
}

// ---- Watching the game --------------------------------------------------------------------------

bool LevelBot::InPlay() const {
    auto* m = MainManager::mainManager;
    auto* g = GameManager::Instance;
    auto* l = LevelManager::instance;
    if (engine_.scenes().activeSceneName() != "Gameplay" || engine_.scenes().busy()) return false;
    if (m && (m->sceneState != MainManager::SceneState::Run || m->currentSceneName != "Gameplay")) return false;
    if (!g || !g->levelStarted() || (l && l->loading())) return false;
    return InputManager::instance && eng::Camera::main;
}

bool LevelBot::LevelEnded() const {
    GameManager* g = GameManager::Instance;
    return g && (g->currentGamePlayState == GameManager::GamePlayState::Win ||
                 g->currentGamePlayState == GameManager::GamePlayState::Lose);
}

eng::Vec3 LevelBot::RigWorld() const {
    InputManager* k = InputManager::instance;
    return k && k->scissor ? k->scissor->transform.position() : eng::Vec3{};
}

// ---- The finger ---------------------------------------------------------------------------------

void LevelBot::Push(eng::PointerEvent::Kind kind, eng::Vec2 p) {
    eng::Input::Push({kind, p});
    finger_ = p;
    if (kind == eng::PointerEvent::Kind::Down) {
        down_ = true;
        touchDown_ = p;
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
    eng::Vec2 next = finger_ + d;
    // The knife reads a stroke's direction only once the finger has left the touch-down point on
    // both axes; a person's finger never stays on one exact pixel column, and neither does this.
    if (next.x == touchDown_.x) next.x += 1;
    if (next.y == touchDown_.y) next.y += 1;
    Push(eng::PointerEvent::Kind::Move, next);
}

// ---- Choosing what to cut -------------------------------------------------------------------------

// The point of a band the knife can reach best now: the part nearest the camera (largest x)
// that no other surface hides, inside the knife's reach. The tangent there gives the stroke.
bool LevelBot::FrontPoint(eng::SceneObject* band, eng::Vec3& point, eng::Vec3& tangent) {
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
        point = {hit.point.x, p.y, p.z};
        tangent = next - prev;
        return true;
    }
    return false;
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
    for (eng::SceneObject* band : bm->bands) {
        if (!band || !band->activeInHierarchy()) continue;
        if (std::any_of(resting_.begin(), resting_.end(), [&](const auto& r) { return r.first == band; })) continue;
        eng::Vec3 p, t;
        if (!FrontPoint(band, p, t)) continue;
        // Across the band in the plane the knife moves in. A light knife cuts a band tagged
        // "Horizontal" only with a vertical stroke and a "Vertical" one only with a sideways one.
        eng::Vec3 dir;
        if (knife->knifeType == KnifeType::Light && band->CompareTag("Horizontal")) dir = {0, -1, 0};
        else if (knife->knifeType == KnifeType::Light && band->CompareTag("Vertical")) dir = {0, 0, 1};
        else {
            eng::Vec3 across{0, -t.z, t.y};
            dir = across.SqrLength() > 1e-8f ? across.Normalized() : eng::Vec3{0, -1, 0};
        }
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
    }
    return plan_.band != nullptr;
}

// ---- Playing --------------------------------------------------------------------------------------

void LevelBot::Drive() {
    InputManager* knife = InputManager::instance;
    if (!knife) return;
    if (knife->inputDisable) {
        // Knife-less levels take taps; lift between them.
        if (down_) Push(eng::PointerEvent::Kind::Up, finger_);
        else if (eng::Time::frameCount % 12 == 0) {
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
    if (FrontPoint(plan_.band, p, t)) plan_.point = p;
    if (++plan_.frames > kPlanFrames) {
        resting_.push_back({plan_.band, eng::Time::frameCount + kRestFrames});
        plan_ = Plan{};
        return;
    }
    eng::Vec3 rig = RigWorld();
    if (plan_.leg == 0) {
        eng::Vec3 start = plan_.point - plan_.dir * kSweepHalfLength;
        if (std::hypot(rig.y - start.y, rig.z - start.z) < 0.08f) plan_.leg = 1;
        else {
            MoveRigToward(start, travelStep);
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

void LevelBot::Step() {
    Drive();
    engine_.Frame();
}

bool LevelBot::PressControl(const std::vector<std::string>& methods) {
    for (eng::Button* b : engine_.world().FindObjectsOfType<eng::Button>()) {
        if (!b->interactable || !b->gameObject->activeInHierarchy()) continue;
        for (const eng::MethodBinding& m : b->onClick)
            if (m.method && std::find(methods.begin(), methods.end(), m.method->name) != methods.end()) {
                b->Click();
                return true;
            }
    }
    return false;
}

bool LevelBot::PlayCurrentLevel(AutoplayResult& out) {
    LevelManager* lm = LevelManager::instance;
    out.level = lm ? lm->loadedTemplate() : std::string();
    out.gameType = TypeName(GameManager::CurrentGameType());
    plan_ = Plan{};
    resting_.clear();
    int64_t startFrame = eng::Time::frameCount;
    double startTime = eng::Time::time;
    bool pressedStart = false;
    while (!LevelEnded()) {
        if (eng::Application::quitRequested) break;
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
            if (down_) Push(eng::PointerEvent::Kind::Up, finger_);
            engine_.Frame();
            return false;
        }
        GameManager* g = GameManager::Instance;
        if (!pressedStart && g && g->currentGamePlayState == GameManager::GamePlayState::Menu)
            pressedStart = PressControl({"StartGame"});
        Step();
    }
    out.frames = eng::Time::frameCount - startFrame;
    GameManager* g = GameManager::Instance;
    out.result = g && g->currentGamePlayState == GameManager::GamePlayState::Win ? "won" : "lost";
    if (down_) Push(eng::PointerEvent::Kind::Up, finger_);
    return true;
}

void LevelBot::MoveOn() {
    GameManager* before = GameManager::Instance;
    // The end of a level plays out (reward, waits, screens); a player then takes the control
    // that leads on. Without one, the level-end flow's own scene reload is what moving on is.
    for (int frame = 0; frame < 4 * 90; ++frame) {
        if (GameManager::Instance != before && InPlay()) return;
        if (PressControl({"NextLevel", "NextButton", "Next", "Retry", "SkipML", "NoThanks"})) break;
        engine_.Frame();
    }
    if (GameManager::Instance == before) MainManager::SwitchScene("Gameplay");
    for (int guard = 0; guard < 3000 && !(GameManager::Instance != before && InPlay()); ++guard) engine_.Frame();
}

void LevelBot::Play(int levels, std::FILE* report) {
    for (int guard = 0; guard < 6000 && !InPlay(); ++guard) engine_.Frame();
    for (int n = 1; n <= levels && !eng::Application::quitRequested; ++n) {
        if (!InPlay()) {
            eng::log::Error("autoplay: the game is not in play (scene \"{}\")", engine_.scenes().activeSceneName());
            break;
        }
        AutoplayResult r;
        r.number = n;
        PlayCurrentLevel(r);
        // Let the end of the level play out as it would for a player (the pay-out comes first).
        double until = eng::Time::time + 2.2;
        for (int guard = 0; guard < 2000 && eng::Time::time < until; ++guard) engine_.Frame();
        r.coinsAfter = LevelManager::COINSCOUNT;
        results_.push_back(r);
        if (report) {
            std::fprintf(report, "autoplay: %s\n", r.Line().c_str());
            std::fflush(report);
        }
        if (n < levels) MoveOn();
    }
}

// ---- The two runs -----------------------------------------------------------------------------------

int RunAutoplay(eng::Engine& engine, const Options& o) {
    SeedRandom(1);
    LevelBot bot(engine);
    // A dump on standard output must stay one JSON document: the level lines then go to stderr.
    bot.Play(o.autoplay, o.dumpState == "-" ? stderr : stdout);
    int code = 0;
    for (const AutoplayResult& r : bot.results()) code |= r.won() ? 0 : 1;
    if (static_cast<int>(bot.results().size()) < o.autoplay) code = 1;
    if (!WriteDumpAtExit(engine, o.dumpState)) code = 1;
    return code;
}

int RunCheckContent(eng::Engine& engine, const Options&) {
    SeedRandom(1);
    LevelBot bot(engine);
    for (int guard = 0; guard < 6000 && !(LevelManager::instance && MainManager::mainManager && GameManager::Instance);
         ++guard)
        engine.Frame();
    LevelManager* lm = LevelManager::instance;
    if (!lm) {
        std::printf("check-content: the game did not reach its play scene\n");
        return 1;
    }
    std::vector<std::string> templates = lm->LevelTemplates;
    int failures = 0;
    // Every template first, built out of sight: a limit or a mistake is named before any play.
    for (const std::string& error : eng::CheckAllTemplates()) {
        std::printf("check-content: %s\n", error.c_str());
        ++failures;
    }
    for (size_t i = 0; i < templates.size(); ++i) {
        using L = LevelManager;
        // Straight to the ordinary template i, as the level select would.
        L::CURRENTLEVEL = static_cast<int>(i);
        L::TOTALLEVELCOUNT = 0;
        L::ENABLECHEST = 0;
        L::MYSTERYLEVEL = 0;
        L::RESCUELEVEL = 0;
        GameManager* before = GameManager::Instance;
        MainManager::SwitchScene("Gameplay");
        for (int guard = 0; guard < 3000 && !(GameManager::Instance != before && GameManager::Instance &&
                                               LevelManager::instance && !LevelManager::instance->loading() &&
                                               GameManager::Instance->levelStarted());
             ++guard)
            engine.Frame();
        AutoplayResult r;
        r.number = static_cast<int>(i) + 1;
        std::string expected = "Levels/" + templates[i];
        int bands = BandManger::instance ? BandManger::instance->bandCount : 0;
        if (LevelManager::instance->loadedTemplate() != expected || !BandManger::instance) {
            std::printf("check-content: %s did not load as an ordinary level\n", expected.c_str());
            ++failures;
            continue;
        }
        bot.PlayCurrentLevel(r);
        bool ok = r.won() && bands > 0;
        std::printf("check-content: %-16s %3d bands  %s in %lld frames\n", expected.c_str(), bands, r.result.c_str(),
                    static_cast<long long>(r.frames));
        std::fflush(stdout);
        failures += ok ? 0 : 1;
    }
    std::printf("check-content: %zu ordinary levels, %d failed\n", templates.size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace twang
