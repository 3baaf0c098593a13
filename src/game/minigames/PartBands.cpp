/*
 * Counts the active bands on one puzzle part among its direct children, so anything nested deeper
 * is ignored.
 */
#include "game/minigames/PartBands.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace twang {

int UncutBands(const eng::SceneObject* part) {
    // A null part reports no bands, which callers read as free.
    if (!part) return 0;
    int n = 0;
    for (int i = 0; i < part->transform.childCount(); ++i) {
        const eng::SceneObject* c = part->transform.GetChild(i)->gameObject();
        if (!c->activeSelf()) continue;
        if (c->CompareTag("Horizontal") || c->CompareTag("Vertical") || c->CompareTag("Diagonal")) ++n;
    }
    return n;
}

}  // namespace twang
