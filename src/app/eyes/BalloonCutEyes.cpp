// Nested balloons: the outermost balloon still there is the one to pop, once it takes the knife
// (a moment after the one around it burst). A balloon level cannot be lost.
#include "app/eyes/Eyes.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/minigames/BalloonManager.h"

namespace twang {

namespace {

class Eyes final : public PuzzleEyes {
public:
    void Targets(Aim, std::vector<eng::SceneObject*>& out) override {
        BalloonManager* m = BalloonManager::instance;
        if (!m) return;
        for (eng::SceneObject* layer : m->baloon) {
            if (!layer || !layer->activeInHierarchy()) continue;
            auto* c = layer->GetComponent<eng::Collider>();
            if (c && c->enabled()) out.push_back(layer);
            return;
        }
    }
};

}  // namespace

PuzzleEyes& BalloonCutEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
