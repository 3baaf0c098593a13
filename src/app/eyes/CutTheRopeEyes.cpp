// Cut the rope: a rope is cut where it hangs from its beam, so the whole rope falls with the
// sweet. The level cannot be lost.
#include "app/eyes/Eyes.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/CutTheRopeManager.h"

namespace twang {

namespace {

class Eyes final : public PuzzleEyes {
public:
    void Targets(Aim, std::vector<eng::SceneObject*>& out) override {
        if (CutTheRopeManager* m = CutTheRopeManager::instance)
            for (eng::SceneObject* top : m->rope)
                if (top && top->activeInHierarchy()) out.push_back(top);
    }
};

}  // namespace

PuzzleEyes& CutTheRopeEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
