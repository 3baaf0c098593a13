// Tic-tac-toe: a player sees which open cell completes the row.
#include "app/eyes/Eyes.h"
#include "game/minigames/TicTacToeManager.h"

namespace twang {

namespace {
class Reader final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        TicTacToeManager* m = TicTacToeManager::instance;
        if (!m) return;
        eyes::Standing(aim == Aim::Win ? m->solutionBands : m->wrongBands, out);
    }
    bool CanLose() const override { return true; }
    bool ShowsFailure(std::string& expected) const override {
        // Goes to the BandPuzzle overload, which answers a null manager with "(no puzzle)" and
        // false.
        return eyes::FailureLineShown(TicTacToeManager::instance, expected);
    }
};
}  // namespace

PuzzleEyes& TicTacToeEyes() {
    // Built on the first call and shared after that; it keeps no state, since the manager is
    // looked up again on each call.
    static Reader r;
    return r;
}

}  // namespace twang
