#include "engine/scene/Pool.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"

namespace eng {

namespace {

class PoolMember;
std::vector<PoolMember*> gMembers;
// A pool that runs out grows by one in this many of the instances it has.
constexpr size_t kGrowthShare = 4;

// Marks a pooled instance; leaves the pool's books when its object is destroyed.
class PoolMember final : public Component {
public:
    // Shared ownership keeps the template loaded while an instance exists. Matching is by pointer,
    // so a template loaded anew after the cache was cleared doesn't reuse older instances.
    std::shared_ptr<const Template> source;
    bool inUse = true;
    void OnDestroy() override { std::erase(gMembers, this); }
};

// Placed first, then shown, then told, so OnSpawn finds the object active and in position. Only
// reused instances come through here; new ones get no OnSpawn call.
void Activate(SceneObject* o, Transform* parent, const Vec3* pos, const Quat* rot) {
    o->transform.SetParent(parent, false);
    if (pos) o->transform.SetPosition(*pos);
    if (rot) o->transform.SetRotation(*rot);
    o->SetActive(true);
    Scratch<Component*> parts;
    o->GetComponentsInChildren(*parts);
    for (auto* c : *parts) c->OnSpawn();
}

SceneObject* SpawnImpl(const std::shared_ptr<const Template>& t, Transform* parent, const Vec3* pos, const Quat* rot) {
    if (!t) return nullptr;
    for (PoolMember* m : gMembers) {
        if (m->inUse || m->source != t || m->gameObject->destroyed()) continue;
        m->inUse = true;
        Activate(m->gameObject, parent, pos, rot);
        return m->gameObject;
    }
    std::string error;
    SceneObject* o = TryInstantiate(*t, parent, pos, rot, error);
    if (!o) {
        log::Error("{}", error);
        return nullptr;
    }
    auto* m = o->AddComponent<PoolMember>();
    m->source = t;
    gMembers.push_back(m);
    // Every instance of this template is out: the pool grows by a quarter, the rest made now and
    // handed back at once, as spares that were used and returned. Growing one at a time, a level
    // whose cuts come in bursts made new pieces (and allocated) at every new peak; growing by a
    // share, the peaks a level reaches are soon covered.
    size_t have = 0;
    for (PoolMember* p : gMembers) have += p->source == t ? 1 : 0;
    for (size_t spare = 0; spare < have / kGrowthShare; ++spare) {
        SceneObject* s = TryInstantiate(*t, parent, pos, rot, error);
        if (!s) break;
        auto* sm = s->AddComponent<PoolMember>();
        sm->source = t;
        gMembers.push_back(sm);
        ObjectPool::Despawn(s);
    }
    return o;
}

}  // namespace

SceneObject* ObjectPool::Spawn(const std::shared_ptr<const Template>& t, Vec3 position, Quat rotation,
                               Transform* parent) {
    return SpawnImpl(t, parent, &position, &rotation);
}

SceneObject* ObjectPool::Spawn(const std::shared_ptr<const Template>& t, Transform* parent) {
    return SpawnImpl(t, parent, nullptr, nullptr);
}

void ObjectPool::Despawn(SceneObject* instance) {
    if (!instance) return;
    auto* m = instance->GetComponent<PoolMember>();
    if (!m) {
        instance->world()->Destroy(instance);  // not pooled: just remove it
        return;
    }
    // A second Despawn of the same instance does nothing, so OnDespawn isn't repeated.
    if (!m->inUse) return;
    m->inUse = false;
    Scratch<Component*> parts;
    instance->GetComponentsInChildren(*parts);
    // Called before the object is hidden, so components hear it while still active.
    for (auto* c : *parts) c->OnDespawn();
    instance->SetActive(false);
}

SceneObject* ObjectPool::InstanceOf(SceneObject* o) {
    for (Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        if (auto* m = t->gameObject()->GetComponent<PoolMember>(); m && m->inUse) return t->gameObject();
    return nullptr;
}

void ObjectPool::ReturnAll() {
    // Copy: despawn callbacks may spawn or destroy.
    auto members = gMembers;
    // A copied pointer may belong to a member destroyed by an earlier callback, so it must be
    // found in gMembers before inUse is read.
    for (PoolMember* m : members)
        if (std::find(gMembers.begin(), gMembers.end(), m) != gMembers.end() && m->inUse) Despawn(m->gameObject);
}

size_t ObjectPool::InUse() {
    return static_cast<size_t>(std::count_if(gMembers.begin(), gMembers.end(), [](PoolMember* m) { return m->inUse; }));
}

size_t ObjectPool::Free() { return gMembers.size() - InUse(); }

}  // namespace eng
