#pragma once
// A list of handlers called in subscription order. Subscribing returns a token for unsubscribing;
// a handler removed while the event is being raised is not called afterwards.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Token = uint64_t;
    Token Subscribe(std::function<void(Args...)> f) {
        Token t = next_++;
        handlers_.push_back({t, std::move(f)});
        return t;
    }
    void Unsubscribe(Token t) {
        for (auto& h : handlers_)
            if (h.token == t) h.fn = nullptr;
        if (depth_ == 0) Prune();
    }
    void Raise(Args... args) {
        ++depth_;
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].fn) {
                auto fn = handlers_[i].fn;  // a handler may unsubscribe itself
                fn(args...);
            }
        if (--depth_ == 0) Prune();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h.fn ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& h : handlers_) h.fn = nullptr;
        if (depth_ == 0) Prune();
    }

private:
    struct Entry {
        Token token;
        std::function<void(Args...)> fn;
    };
    void Prune() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> handlers_;
    Token next_ = 1;
    int depth_ = 0;
};

}  // namespace eng
