// Pull the pin: a player first pulls the pins the balls lie on, the fullest first, and waits for
// everything to come to rest before the next pull. When a try is lost the retry takes the pins
// in the next order, until every order has been tried; to lose on purpose the bot starts with
// the empty pins (a bomb let loose first rolls under the balls).
#include <algorithm>
#include <numeric>

#include "app/eyes/Eyes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cutting/BandManger.h"
#include "game/flow/LevelManager.h"
#include "game/minigames/PullPinManager.h"

namespace twang {

namespace {

// Faster than this (world units per second) and a ball or bomb is still on its way.
constexpr float kMovingSpeed = 0.15f;
// Frames everything has to lie still before the next pull.
constexpr int kStillFrames = 30;
// Orders tried before giving up: all of them up to four pins.
constexpr int kMaxTries = 24;

bool Moving(eng::SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    eng::Rigidbody* body = o->GetComponent<eng::Rigidbody>();
    return body && !body->IsSleeping() && body->velocity().Length() > kMovingSpeed;
}

class Eyes final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        PullPinManager* m = PullPinManager::instance;
        if (!m) return;
        Pins(pins_);
        Look(m, aim);
        bool moving = std::any_of(m->ballList.begin(), m->ballList.end(), Moving);
        if (eng::World* w = eng::World::Current())
            for (Bomb* b : w->FindObjectsOfType<Bomb>()) moving = moving || Moving(b->gameObject);
        if (moving) {
            still_ = 0;
            return;
        }
        if (++still_ < kStillFrames) return;
        for (size_t i : order_)
            if (i < pins_.size() && pins_[i]->activeInHierarchy()) {
                out.push_back(pins_[i]);
                // What this pull lets loose has to come to rest before the next.
                still_ = 0;
                return;
            }
    }

    bool CanLose() const override {
        eng::World* w = eng::World::Current();
        return w && !w->FindObjectsOfType<Bomb>().empty();
    }

    bool ShowsFailure(std::string& expected) const override {
        PullPinManager* m = PullPinManager::instance;
        if (!m) {
            expected = "(no pull-the-pin level)";
            return false;
        }
        return eyes::FailureLineShown(m->miniGameWrongText, expected);
    }

    bool AnotherTry() override {
        if (!PullPinManager::instance) return false;
        ++tries_;
        // Every order of the pins, or kMaxTries of them.
        long orders = 1;
        for (size_t i = 2; i <= pinCount_ && orders < kMaxTries; ++i) orders *= static_cast<long>(i);
        return tries_ < std::min<long>(orders, kMaxTries);
    }

private:
    // Every pin of the level, cut or not, in the level's own order (the same on every load).
    static void Pins(std::vector<eng::SceneObject*>& out) {
        out.clear();
        if (BandManger* bm = BandManger::instance)
            for (const auto* group : {&bm->hBands, &bm->vBands, &bm->dBands})
                for (eng::SceneObject* p : *group)
                    if (p) out.push_back(p);
    }

    // The order this try cuts the pins in, worked out from how the level looks when it opens
    // (a retry opens the same way, so the order is kept by template, aim and try).
    void Look(PullPinManager* m, Aim aim) {
        std::string level = LevelManager::instance ? LevelManager::instance->loadedTemplate() : std::string();
        if (level != level_) {
            level_ = level;
            tries_ = 0;
            builtTries_ = -1;
        }
        if (builtTries_ == tries_ && aim == aim_) return;
        builtTries_ = tries_;
        aim_ = aim;
        still_ = 0;
        pinCount_ = pins_.size();
        // The balls a pin holds: those lying just above it, within its length.
        auto held = [&](eng::SceneObject* pin) {
            eng::Collider* c = pin->GetComponent<eng::Collider>();
            if (!c) return 0;
            eng::Bounds b = c->bounds();
            int n = 0;
            for (eng::SceneObject* ball : m->ballList) {
                eng::Vec3 p = ball->transform.position();
                if (p.z > b.min.z - 0.2f && p.z < b.max.z + 0.2f && p.y > b.min.y && p.y < b.max.y + 1.5f) ++n;
            }
            return n;
        };
        std::vector<std::pair<int, float>> key(pins_.size());
        for (size_t i = 0; i < pins_.size(); ++i) key[i] = {held(pins_[i]), pins_[i]->transform.position().y};
        std::vector<size_t> idx(pins_.size());
        std::iota(idx.begin(), idx.end(), size_t{0});
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
            if (aim == Aim::Lose) return key[a] < key[b];
            return key[a] > key[b];
        });
        std::vector<size_t> perm(idx.size());
        std::iota(perm.begin(), perm.end(), size_t{0});
        for (int t = 0; t < tries_; ++t) std::next_permutation(perm.begin(), perm.end());
        order_.clear();
        for (size_t p : perm) order_.push_back(idx[p]);
    }

    std::string level_;
    int builtTries_ = -1;
    std::vector<eng::SceneObject*> pins_;
    Aim aim_ = Aim::Win;
    int tries_ = 0;
    size_t pinCount_ = 0;
    int still_ = 0;
    std::vector<size_t> order_;  // indices into pins_
};

}  // namespace

PuzzleEyes& PullPinEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
