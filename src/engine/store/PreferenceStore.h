#pragma once
// The persistent key-value store of the player's progress: integers and strings by key, on
// SQLite. Every write is committed at once; reads come from an in-memory mirror that the store
// keeps exact (it is the only writer of its file). A file that is not a readable store is moved
// aside with a log line and the game starts from a fresh one. Keys are case-sensitive.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PreferenceStore {
public:
    // An empty path keeps everything in memory (tests, benchmarks).
    explicit PreferenceStore(const std::filesystem::path& file = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* s);

    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every key, in one transaction.
    void DeleteAll();

    using Value = std::variant<int, std::string>;
    // Every key and value, sorted by key (the debug panel and state dumps).
    std::vector<std::pair<std::string, Value>> Snapshot() const;

    // True when the file was damaged at open and a fresh store was started.
    bool recoveredFromDamage() const { return recovered_; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    bool Open();
    bool LoadAll();
    void Close();
    void SetAside();
    void Write(std::string_view key, const Value& v);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> mirror_;
    bool recovered_ = false;
};

}  // namespace eng
