// Align: the parts that fit the outline are the ones to free; a decoy freed loses.
#include "app/eyes/Eyes.h"
#include "app/eyes/PartEyes.h"
#include "game/minigames/AlignManager.h"

namespace twang {

namespace {

class Eyes final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        AlignManager* m = AlignManager::instance;
        if (!m) return;
        if (aim == Aim::Lose) {
            if (!m->worngParts.empty()) WholeBandsOf(m->worngParts.front(), out);
            return;
        }
        for (eng::SceneObject* part : m->parts) WholeBandsOf(part, out);
    }
    bool CanLose() const override { return AlignManager::instance && !AlignManager::instance->worngParts.empty(); }
    bool ShowsFailure(std::string& expected) const override {
        AlignManager* m = AlignManager::instance;
        return m && eyes::FailureLineShown(m->miniGameWrongText, expected);
    }
};

}  // namespace

PuzzleEyes& AlignEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
