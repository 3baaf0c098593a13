// Tetris: a player sees which block fills the gap in the wall.
#include "app/eyes/Eyes.h"
#include "game/minigames/TetrisManager.h"

namespace twang {

namespace {
class Reader final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        TetrisManager* m = TetrisManager::instance;
        if (!m) return;
        eyes::Standing(aim == Aim::Win ? m->solutionBlockBands : m->wrongBlockBands, out);
    }
    bool CanLose() const override { return true; }
    bool ShowsFailure(std::string& expected) const override {
        return eyes::FailureLineShown(TetrisManager::instance, expected);
    }
};
}  // namespace

PuzzleEyes& TetrisEyes() {
    static Reader r;
    return r;
}

}  // namespace twang
