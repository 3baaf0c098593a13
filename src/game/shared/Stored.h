#pragma once
// Values kept in the preference store, read and written as if they were plain fields:
//
//   static inline StoredInt LEVELCOUNT{"VlevelCount"};
//   LEVELCOUNT += 1;                 // reads the store, writes the sum back at once
//   if (LEVELCOUNT >= 3) ...
//
// Every read goes to the store (its in-memory mirror makes that cheap) and every write is
// committed at once, so a value set anywhere is what every later read sees, and it survives the
// next start. Nothing is kept here: the store's mirror is the one copy. The keys are the save
// format (Progress.h declares them): never rename one.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/PreferenceStore.h"

namespace twang {

// Every key declared below, with the kind of value it holds: what a tool that writes the store
// from outside (the runner's --set) checks a value against.
struct StoredKey {
    enum class Kind { Int, String };
    const char* key;
    Kind kind;
};
inline std::vector<StoredKey>& StoredKeys() {
    static std::vector<StoredKey> keys;
    return keys;
}
inline const StoredKey* FindStoredKey(std::string_view key) {
    for (const StoredKey& k : StoredKeys())
        if (key == k.key) return &k;
    return nullptr;
}

class StoredInt {
public:
    explicit StoredInt(const char* key) : key_(key) { StoredKeys().push_back({key, StoredKey::Kind::Int}); }
    StoredInt(const StoredInt&) = delete;
    StoredInt& operator=(const StoredInt&) = delete;

    const char* key() const { return key_; }
    int get() const {
        const eng::PreferenceStore* s = eng::PreferenceStore::Current();
        return s ? s->GetInt(key_) : 0;
    }
    void set(int v) {
        if (eng::PreferenceStore* s = eng::PreferenceStore::Current()) s->SetInt(key_, v);
    }
    operator int() const { return get(); }
    StoredInt& operator=(int v) {
        set(v);
        return *this;
    }
    // Counters and the wallet stop at the ends of the int range instead of wrapping round.
    StoredInt& operator+=(int d) {
        set(SaturatingAdd(get(), d));
        return *this;
    }
    StoredInt& operator-=(int d) {
        set(SaturatingAdd(get(), -static_cast<int64_t>(d)));
        return *this;
    }

    // The stored value plus `d`, stopped at the ends of the range: what a report or a label
    // built from a counter at the top of its range must carry instead of a wrapped number.
    int plus(int64_t d) const { return SaturatingAdd(get(), d); }

    static int SaturatingAdd(int a, int64_t d) {
        return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + d, INT_MIN, INT_MAX));
    }

private:
    const char* key_;
};

class StoredString {
public:
    explicit StoredString(const char* key) : key_(key) { StoredKeys().push_back({key, StoredKey::Kind::String}); }
    StoredString(const StoredString&) = delete;
    StoredString& operator=(const StoredString&) = delete;

    const char* key() const { return key_; }
    std::string get() const {
        const eng::PreferenceStore* s = eng::PreferenceStore::Current();
        return s ? s->GetString(key_) : std::string();
    }
    void set(std::string_view v) {
        if (eng::PreferenceStore* s = eng::PreferenceStore::Current()) s->SetString(key_, v);
    }
    operator std::string() const { return get(); }
    StoredString& operator=(std::string_view v) {
        set(v);
        return *this;
    }
    bool operator==(std::string_view v) const { return get() == v; }
    bool empty() const { return get().empty(); }

private:
    const char* key_;
};

}  // namespace twang
