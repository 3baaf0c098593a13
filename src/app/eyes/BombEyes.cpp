// Bomb: the HUD names the colour; a player sees which wires have it. Losing on purpose takes one
// wire of another colour. The loss writes no failure line: the game-over screen shows the
// colour's entry instead.
#include "app/eyes/Eyes.h"
#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/minigames/BombDiffuseManager.h"
#include "game/ui/UIController.h"

namespace twang {

namespace {
class Reader final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        BombDiffuseManager* m = BombDiffuseManager::instance;
        if (!m) return;
        eyes::Standing(aim == Aim::Win ? m->solutionBands : m->wrongBands, out);
    }
    bool CanLose() const override { return true; }
    bool ShowsFailure(std::string& expected) const override {
        BombDiffuseManager* m = BombDiffuseManager::instance;
        UIController* ui = UIController::instance;
        if (!m || !ui) {
            expected = "(no bomb)";
            return false;
        }
        expected = std::string("the ") + std::string(eng::EnumName(m->wireColor)) + " wire's entry";
        eng::SceneObject* hints = ui->levelEnd.GameOverScreen ? eng::ChildAt(ui->levelEnd.GameOverScreen, 2) : nullptr;
        eng::SceneObject* entry = hints ? eng::ChildAt(hints, static_cast<int>(m->wireColor)) : nullptr;
        return entry && entry->activeInHierarchy();
    }
};
}  // namespace

PuzzleEyes& BombEyes() {
    static Reader r;
    return r;
}

}  // namespace twang
