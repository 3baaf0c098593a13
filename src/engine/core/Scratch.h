#pragma once
// A cleared list borrowed for the length of a scope, for code that runs every frame and needs a
// copy or a collection it throws away at once. The lists are kept and reused, so after the first
// few frames borrowing one allocates nothing. Borrowers may nest (a callback that borrows again
// while an outer loop still walks its list): each depth has its own list.
#include <deque>
#include <vector>

namespace eng {

template <class T>
class Scratch {
public:
    Scratch() : list_(Take()) { list_.clear(); }
    ~Scratch() {
        list_.clear();
        --Depth();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    // A deque: growing it never moves the lists that outer borrowers hold.
    static std::deque<std::vector<T>>& Lists() {
        thread_local std::deque<std::vector<T>> lists;
        return lists;
    }
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    static std::vector<T>& Take() {
        auto& lists = Lists();
        size_t d = Depth()++;
        if (d == lists.size()) lists.emplace_back();
        return lists[d];
    }

    std::vector<T>& list_;
};

}  // namespace eng
