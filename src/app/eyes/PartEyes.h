#pragma once
// What the align and jigsaw readers share: the whole bands that hold a part, as a player sees
// the straps across it.
#include <vector>

namespace eng {
class SceneObject;
}

namespace twang {

// Appends the whole band children of `part` to `out`.
void WholeBandsOf(const eng::SceneObject* part, std::vector<eng::SceneObject*>& out);

}  // namespace twang
