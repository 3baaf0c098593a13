// Jigsaw: the piece under the arrow goes next. To lose on purpose, the last piece still
// waiting is freed before its turn.
#include "app/eyes/Eyes.h"
#include "app/eyes/PartEyes.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/JigSawManager.h"

namespace twang {

namespace {

class Eyes final : public PuzzleEyes {
public:
    void Targets(Aim aim, std::vector<eng::SceneObject*>& out) override {
        JigSawManager* m = JigSawManager::instance;
        if (!m) return;
        // One past the last indicator stands for no arrow; if several are active, the last of them
        // wins.
        size_t shown = m->piecesIndicator.size();
        for (size_t i = 0; i < m->piecesIndicator.size(); ++i)
            if (m->piecesIndicator[i] && m->piecesIndicator[i]->activeInHierarchy()) shown = i;
        if (aim == Aim::Lose) {
            for (size_t i = m->pieces.size(); i-- > 0;) {
                if (i == shown) continue;
                // The growth of the list tells whether this piece gave a band. An inactive piece
                // or one without bands adds nothing, so the search moves on: with three pieces and
                // the arrow on piece 0, piece 2 is tried first, then piece 1.
                size_t before = out.size();
                WholeBandsOf(m->pieces[i], out);
                if (out.size() > before) return;
            }
            return;
        }
        if (shown < m->pieces.size()) WholeBandsOf(m->pieces[shown], out);
    }
    // A lone piece has no other that could be freed out of turn.
    bool CanLose() const override { return JigSawManager::instance && JigSawManager::instance->pieces.size() > 1; }
    bool ShowsFailure(std::string& expected) const override {
        JigSawManager* m = JigSawManager::instance;
        return m && eyes::FailureLineShown(m->miniGameWrongText, expected);
    }
};

}  // namespace

PuzzleEyes& JigSawEyes() {
    static Eyes eyes;
    return eyes;
}

}  // namespace twang
