#pragma once
// The "one global instance" rule of the game's managers, in one place. A manager calls Claim in
// Awake and Release in OnDestroy:
//   - Replace:   a newer instance wins; the older one's scene object is destroyed.
//   - KeepFirst: the first instance stays; a later one destroys its own scene object.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

enum class InstancePolicy { Replace, KeepFirst };

template <class T>
bool ClaimInstance(T*& slot, T* self, InstancePolicy policy = InstancePolicy::Replace) {
    if (slot && slot != self) {
        if (policy == InstancePolicy::KeepFirst) {
            self->gameObject->world()->Destroy(self->gameObject);
            return false;
        }
        slot->gameObject->world()->Destroy(slot->gameObject);
    }
    slot = self;
    return true;
}

template <class T>
void ReleaseInstance(T*& slot, T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace eng
