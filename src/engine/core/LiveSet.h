#pragma once
// The enabled instances of one component type, in the order they were enabled (cameras, lights,
// canvases, particle systems ...). Systems walk this list every frame instead of searching the
// world. A component keeps one as a member: Enter() when enabled, Leave() when disabled,
// destroyed or deleted; both may be called more than once.
#include <algorithm>
#include <span>
#include <vector>

namespace eng {

template <class T>
class LiveSet {
public:
    static std::span<T* const> All() { return List(); }
    bool listed() const { return listed_; }
    void Enter(T* self) {
        if (listed_) return;
        listed_ = true;
        List().push_back(self);
    }
    void Leave(T* self) {
        if (!listed_) return;
        listed_ = false;
        std::erase(List(), self);
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    bool listed_ = false;
};

}  // namespace eng
