// Find the object: a player follows the box the candy went into through the shuffle, and cuts
// nothing until the boxes stand still.
#include "app/eyes/Eyes.h"
#include "game/minigames/FindObjectManager.h"

namespace twang {

namespace {
class Reader final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        FindObjectManager* m = FindObjectManager::instance;
        if (!m || m->Shuffling()) return;
        eyes::Standing(aim == Aim::Win ? m->solutionBoxBands : m->box1Bands, out);
    }
    bool CanLose() const override { return true; }
    bool ShowsFailure(std::string& expected) const override {
        return eyes::FailureLineShown(FindObjectManager::instance, expected);
    }
};
}  // namespace

PuzzleEyes& FindObjectEyes() {
    static Reader r;
    return r;
}

}  // namespace twang
