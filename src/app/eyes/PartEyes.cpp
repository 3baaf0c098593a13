/*
 * Collects the tagged bands among a part's direct children, in child order, without descending
 * further.
 */
#include "app/eyes/PartEyes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace twang {

void WholeBandsOf(const eng::SceneObject* part, std::vector<eng::SceneObject*>& out) {
    if (!part || !part->activeInHierarchy()) return;
    for (int i = 0; i < part->transform.childCount(); ++i) {
        eng::SceneObject* c = part->transform.GetChild(i)->gameObject();
        // The part itself is already active in the hierarchy, so the child's own flag decides.
        if (c->activeSelf() && (c->CompareTag("Horizontal") || c->CompareTag("Vertical") || c->CompareTag("Diagonal")))
            out.push_back(c);
    }
}

}  // namespace twang
