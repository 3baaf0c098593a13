#pragma once
// The persistent key-value store of the player's progress: integers and strings by key, on
// SQLite. Every write is committed at once; reads come from an in-memory mirror that the store
// keeps exact (it is the only writer of its file). A file that is not a readable store is moved
// aside with a log line and the game starts from a fresh one; so is an empty file, since a new
// store is made under another name and only takes its own once it holds its table. Keys are
// case-sensitive.
//
// Durability: WAL journal with synchronous=NORMAL. A commit is in the operating system's hands
// when the write returns, so a killed process loses nothing; only a power cut may lose the last
// commits, never the file. A level end writes its values in one transaction, so a kill leaves
// either all of them or none. On the web the journal is a rollback journal and the folder lives
// in the browser's store, which every commit reaches within a frame (platform/DataSync.h).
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
    // ReadOnly: the data folder will not take writes (a read-only mount, no lock to be had). The
    // stored progress is played, nothing is written, and the store counts as a failed write from
    // the start (`whyReadOnly` says why), so the player and the exit code hear of it.
    enum class Access { ReadWrite, ReadOnly };
    // An empty path keeps everything in memory (tests, benchmarks).
    explicit PreferenceStore(const std::filesystem::path& file = {}, Access access = Access::ReadWrite,
                             const std::string& whyReadOnly = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;

    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* s);

    // Integers are kept as 64-bit values; GetInt saturates one that does not fit an int.
    int GetInt(std::string_view key, int fallback = 0) const;
    int64_t GetInt64(std::string_view key, int64_t fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value) { SetInt64(key, value); }
    void SetInt64(std::string_view key, int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every key, in one transaction.
    void DeleteAll();

    // Writes made while one is alive are committed together when the outermost one ends.
    class Transaction {
    public:
        explicit Transaction(PreferenceStore* s);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PreferenceStore* store_;
    };

    using Value = std::variant<int64_t, std::string>;
    // Every key and value, sorted by key (the debug panel and state dumps).
    std::vector<std::pair<std::string, Value>> Snapshot() const;

    // Folds the journal back into the file (the app is ending and may get no further chance).
    // Every commit is kept either way; this leaves the file whole on its own.
    void Checkpoint();
    // The process is ending: the file is closed as the last connection leaves it (the journal
    // folded back and removed). The mirror still answers reads; later writes stay in it only.
    void Close();

    // True when the file was damaged at open and a fresh store was started.
    bool recoveredFromDamage() const { return recovered_; }
    // True when the stored progress is played without writing to it.
    bool readOnly() const { return readOnly_; }
    const std::filesystem::path& file() const { return file_; }

    // A write that did not reach the disk (or a store that never could). The values stay in the
    // mirror for the rest of the run, but the next start will not see them.
    bool writeFailed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    // True once after the first failure, for whoever tells the player.
    bool TakeFailureNotice();
    // The data folder cannot hold a store: this one lives in memory, and counts as a failed
    // write from the start so the player and the exit code hear of it.
    void MarkUnavailable(const std::string& why);

    // Crash tests: the store acts as if the process died after `writes` more statements reached
    // the disk. An open transaction at that moment is rolled back, as a kill would leave it.
    void StopPersistingAfter(int64_t writes) { budget_ = writes; }
    int64_t writesPersisted() const { return persisted_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    enum class OpenResult { Ok, Damaged, Unavailable };
    void OpenReadWrite();
    bool OpenReadOnly(const std::string& why);
    OpenResult OpenFileReadOnly(const char* how);
    OpenResult Open();
    OpenResult PrepareFile();
    OpenResult CreateFresh();
    OpenResult LoadAll();
    bool SetAside(bool keepMain);
    void CheckWal();
    bool Persistable();
    // A number when `number` is given, else the text.
    void Write(std::string_view key, const int64_t* number, std::string_view text);
    void Persisted();
    void Fail(const std::string& what);
    void Begin();
    void End();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> mirror_;
    bool recovered_ = false;
    bool readOnly_ = false;
    std::string damage_;     // how the file was found damaged, for the log line
    std::string openError_;  // why a file could not be opened when SQLite has no message
    bool failed_ = false;
    bool noticeTaken_ = false;
    std::string failure_;
    int txDepth_ = 0;
    bool txOpen_ = false;
    bool dead_ = false;
    int64_t budget_ = -1;
    int64_t persisted_ = 0;
};

// One game per data folder: an advisory lock held for the life of the object.
class DataFolderLock {
public:
    enum class State { Held, Busy, Unusable };
    explicit DataFolderLock(const std::filesystem::path& dir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Unusable;
    std::string error_;
};

}  // namespace eng
