// Cut the rope: a rope is cut where it hangs from its beam, so the whole rope falls. The ropes are
// listed in the order they are to be cut; a template that can be lost (it says why, in its
// failure line) is lost by cutting them the other way round.
#include <algorithm>

#include "app/eyes/Eyes.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/minigames/CutTheRopeManager.h"

namespace twang {

namespace {

// Faster than this, in world units a second, the sweet is still swinging; a swing takes at least
// this long to start and come back.
constexpr float kSwinging = 0.25f;
constexpr double kSwingOut = 1.0;

class Eyes final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        CutTheRopeManager* m = CutTheRopeManager::instance;
        if (!m) return;
        for (eng::SceneObject* top : m->rope)
            if (top && top->activeInHierarchy()) out.push_back(top);
        // A player lets the sweet swing out after a cut and waits for it to hang still before
        // cutting the next rope.
        // (A clock behind the last cut is a new run of the engine.)
        if (m != level_ || out.size() != standing_ || eng::Time::time < cutAt_) {
            level_ = m;
            standing_ = out.size();
            cutAt_ = eng::Time::time;
        }
        eng::SceneObject* sweet = m->Sweet();
        eng::Rigidbody* body = sweet ? sweet->GetComponent<eng::Rigidbody>() : nullptr;
        bool settling = eng::Time::time - cutAt_ < kSwingOut || (body && body->velocity().Length() > kSwinging);
        if (aim == Aim::Win && standing_ < m->rope.size() && settling) out.clear();
        if (aim == Aim::Lose) std::reverse(out.begin(), out.end());
    }
    bool CanLose() const override {
        CutTheRopeManager* m = CutTheRopeManager::instance;
        return m && !m->miniGameWrongText.empty() && m->rope.size() > 1;
    }
    bool ShowsFailure(std::string& expected) const override {
        CutTheRopeManager* m = CutTheRopeManager::instance;
        return m && eyes::FailureLineShown(m->miniGameWrongText, expected);
    }

private:
    const CutTheRopeManager* level_ = nullptr;
    size_t standing_ = 0;
    double cutAt_ = 0;
};

}  // namespace

PuzzleEyes& CutTheRopeEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
