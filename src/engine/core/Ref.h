#pragma once
// A reference to a scene object, or to a component on one, that reads null once the object is
// gone or queued for destruction. Callbacks that outlive a scene (an advert closing after a
// reload), persistent managers holding widgets of the scene they were loaded with, and lists of
// level pieces that may be destroyed under them keep one of these instead of a raw pointer.
//
// It holds the object's id, not just its address: a new object may sit at a freed address. The
// lookup is one hash probe in the world, so reading a reference every frame costs nothing.
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

// T may be incomplete where a Ref is declared (a header that forward-declares the widget type);
// it must be complete where the reference is set or read.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) { *this = p; }  // NOLINT: a pointer converts, as a raw one would
    Ref& operator=(T* p) {
        ptr_ = p;
        id_ = 0;
        if (!p) return *this;
        if constexpr (std::is_same_v<T, SceneObject>)
            id_ = p->id();
        else
            id_ = p->gameObject ? p->gameObject->id() : 0;
        if (id_ == 0) ptr_ = nullptr;
        return *this;
    }

    T* get() const {
        static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                      "a Ref names a scene object or a component");
        if (!ptr_) return nullptr;
        World* w = World::Current();
        SceneObject* o = w ? w->FindById(id_) : nullptr;
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return o;
        } else {
            // The object lives on, but this component may have been removed from it.
            for (auto& c : o->components())
                if (c.get() == ptr_) return c->destroyed() ? nullptr : ptr_;
            return nullptr;
        }
    }
    T* operator->() const { return get(); }
    // Reads as the pointer it stands for, so a reference passes wherever a pointer does.
    operator T*() const { return get(); }  // NOLINT: implicit on purpose
    void reset() { *this = nullptr; }
    // It was given a live object, whether or not that object is still there.
    bool assigned() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace eng
