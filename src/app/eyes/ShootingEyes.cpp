// Shooting: a player watches the line of fire and taps when a target is about to cross it where
// the band will pass, and no bomb is near it then. The band takes a moment to get there, so each
// thing on the rails is followed from frame to frame and its place is judged for the moment the
// band arrives. To lose on purpose the bot taps at a bomb instead, and when nothing moves yet
// (the tutorial's rail stands still until the first hit) it shoots a target first.
#include <algorithm>
#include <cmath>

#include "app/eyes/Eyes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/minigames/ShootingManager.h"

namespace twang {

namespace {

// Share of a target's half width the band's path must fall inside, to be sure of the hit.
constexpr float kSureHit = 0.6f;
// A bomb counts as in the way this far beyond its own and the band's half widths.
constexpr float kBombMargin = 0.45f;
constexpr float kBandHalfWidth = 0.25f;
// Taps come at most this often: a band in flight is given time to land.
constexpr float kTapRest = 0.3f;
// The bot looks every frame of play; a longer gap is a level end and another level's start.
constexpr int64_t kNewLevelFrames = 30;

struct Seen {
    eng::SceneObject* object = nullptr;
    eng::Vec3 at, velocity;
};

class Eyes final : public PuzzleEyes {
public:
    // Nothing to cut: the knife is off on these levels.
    void Targets(Aim, std::vector<eng::SceneObject*>&) override {}
    bool CanLose() const override { return true; }

    bool ShowsFailure(std::string& expected) const override {
        ShootingManager* m = ShootingManager::instance;
        if (!m) {
            expected = "(no shooting level)";
            return false;
        }
        return eyes::FailureLineShown(m->miniGameWrongText, expected);
    }

    bool Tap(Aim aim, eng::Vec3& at) override {
        ShootingManager* m = ShootingManager::instance;
        if (!m || !m->StartPoint || !m->EndPoint) return false;
        // A new level starts with fresh eyes. The manager's address alone does not tell: a retry's
        // manager may take the very memory of the last one, and the things seen there (their
        // places, by address too) would then give the new level's targets made-up speeds.
        // A frame count below the last look is a new run of the engine altogether.
        if (m != manager_ || eng::Time::frameCount - lastLook_ > kNewLevelFrames || eng::Time::frameCount < lastLook_) {
            manager_ = m;
            seen_.clear();
            lastTap_ = -1e9;
        }
        lastLook_ = eng::Time::frameCount;
        Follow();
        if (eng::Time::time - lastTap_ < kTapRest) return false;
        eng::Vec3 s = m->StartPoint->position(), e = m->ShotEnd();
        bool moving =
            std::any_of(seen_.begin(), seen_.end(), [](const Seen& x) { return x.velocity.Length() > 0.01f; });
        bool target = false, bomb = false;
        for (const Seen& x : seen_) {
            float miss = 0, half = 0;
            if (!Crossing(m, s, e, x, miss, half)) continue;
            if (x.object->CompareTag("Bomb")) {
                if (aim == Aim::Lose ? miss < kSureHit * half : miss < half + kBandHalfWidth + kBombMargin) bomb = true;
            } else if (miss < kSureHit * half) {
                target = true;
            }
        }
        bool fire = aim == Aim::Lose ? (bomb || (!moving && target)) : (target && !bomb);
        if (!fire) return false;
        lastTap_ = eng::Time::time;
        at = s;
        return true;
    }

private:
    // Every target and bomb still to be hit, with how fast it moves.
    void Follow() {
        eng::World* w = eng::World::Current();
        if (!w) return;
        float dt = eng::Time::deltaTime;
        std::vector<Seen> now;
        for (const char* tag : {"Target", "Bomb"})
            for (eng::SceneObject* o : w->FindGameObjectsWithTag(tag)) {
                eng::Collider* c = o->GetComponent<eng::Collider>();
                if (!o->activeInHierarchy() || !c || !c->enabled()) continue;
                Seen x{o, c->bounds().center(), {0, 0, 0}};
                for (const Seen& before : seen_)
                    if (before.object == o && dt > 0) x.velocity = (x.at - before.at) / dt;
                now.push_back(x);
            }
        seen_ = std::move(now);
    }

    // Where `x` will be when a band fired now reaches its depth: how far from the band's path
    // (`miss`), against its own half width there (`half`).
    static bool Crossing(const ShootingManager* m, eng::Vec3 s, eng::Vec3 e, const Seen& x, float& miss, float& half) {
        float depth = s.x - e.x;
        if (depth <= 0) return false;
        float t = (s.x - x.at.x) / depth;
        if (t < 0 || t > 1) return false;
        eng::Vec3 then = x.at + x.velocity * (t * m->duration);
        eng::Vec3 path = s + (e - s) * t;
        miss = std::hypot(then.y - path.y, then.z - path.z);
        eng::Bounds b = x.object->GetComponent<eng::Collider>()->bounds();
        half = std::min(b.extents().y, b.extents().z);
        return true;
    }

    const ShootingManager* manager_ = nullptr;
    std::vector<Seen> seen_;
    double lastTap_ = -1e9;
    int64_t lastLook_ = 0;
};

}  // namespace

PuzzleEyes& ShootingEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
