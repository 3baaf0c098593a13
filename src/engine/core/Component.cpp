/*
 * Gives components their view of the object they sit on and passes enabling and sequence requests
 * on to the World that owns the running state. Most calls here read gameObject without a null
 * test, so it must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

std::string_view Component::TypeName() const {
    return typeInfo ? std::string_view(typeInfo->name) : std::string_view();
}
const std::string& Component::name() const { return gameObject->name; }
const std::string& Component::tag() const { return gameObject->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject && gameObject->activeInHierarchy();
}

// Setting the same value again fires no hook. The flag changes before the World is called, and on
// an inactive or unregistered component it is merely stored.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!registered_ || destroyed_ || !gameObject->activeInHierarchy()) return;
    World* w = gameObject->world();
    if (on)
        w->CallEnable(this);
    else
        w->CallDisable(this);
}

SequenceHandle Component::StartSequence(Sequence seq) {
    // Refusal returns a default handle, so callers get a value either way.
    if (destroyed_ || !gameObject->activeInHierarchy()) {
        log::Warn("sequence not started: '{}' is inactive", gameObject->name);
        return {};
    }
    return gameObject->world()->sequences().Start(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle handle) { gameObject->world()->sequences().Stop(handle); }
void Component::StopAllSequences() { gameObject->world()->sequences().StopAll(this); }

}  // namespace eng
