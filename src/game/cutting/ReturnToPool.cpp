#include "game/cutting/ReturnToPool.h"

#include "engine/core/Registry.h"
#include "engine/scene/Pool.h"

namespace twang {

ENG_COMPONENT(ReturnToPool);

void ReturnToPool::Describe(eng::Describer& d) { d.field("after", after); }

// Showing the object again (a pool spawn) starts the count afresh; hiding it ends the wait.
void ReturnToPool::OnEnable() { StartSequence(ReturnLater()); }

eng::Sequence ReturnToPool::ReturnLater() {
    co_await eng::Seconds(after);
    eng::ObjectPool::Despawn(gameObject);
}

}  // namespace twang
