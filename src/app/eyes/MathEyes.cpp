// Math: the sum is on the HUD; a player reads which number answers it.
#include "app/eyes/Eyes.h"
#include "game/minigames/NumberManager.h"

namespace twang {

namespace {
class Reader final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        NumberManager* m = NumberManager::instance;
        if (!m) return;
        eyes::Standing(aim == Aim::Win ? m->solutionBands : m->wrongNumberBands, out);
    }
    bool CanLose() const override { return true; }
    bool ShowsFailure(std::string& expected) const override {
        return eyes::FailureLineShown(NumberManager::instance, expected);
    }
};
}  // namespace

PuzzleEyes& MathEyes() {
    static Reader r;
    return r;
}

}  // namespace twang
