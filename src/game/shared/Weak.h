#pragma once
// A reference to a component that may go away before it is used: callbacks from the publisher's
// services (an advert closing) can arrive after a scene reload destroyed the component that
// asked. The object id is checked, not the address, since a new component may sit where the old
// one was.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace twang {

template <class T> class Weak {
public:
    Weak() = default;
    explicit Weak(T* c) : ptr_(c), id_(c && c->gameObject ? c->gameObject->id() : 0) {}
    T* get() const {
        if (!ptr_ || id_ == 0) return nullptr;
        eng::World* w = eng::World::Current();
        eng::SceneObject* o = w ? w->FindById(id_) : nullptr;
        if (!o || o->destroyed()) return nullptr;
        for (auto& c : o->components())
            if (c.get() == ptr_ && !c->destroyed()) return ptr_;
        return nullptr;
    }

private:
    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace twang
