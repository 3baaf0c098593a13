// Lights: a player sees the wires that run to the bulbs and the frayed bands between them.
#include "app/eyes/Eyes.h"
#include "game/minigames/LightsManager.h"

namespace twang {

namespace {
class Reader final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        LightsManager* m = LightsManager::instance;
        if (!m) return;
        eyes::Standing(aim == Aim::Win ? m->wireBands : m->faultBands, out);
    }
    bool CanLose() const override { return true; }
    bool ShowsFailure(std::string& expected) const override {
        return eyes::FailureLineShown(LightsManager::instance, expected);
    }
};
}  // namespace

PuzzleEyes& LightsEyes() {
    static Reader r;
    return r;
}

}  // namespace twang
