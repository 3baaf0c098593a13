#include "engine/store/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataSync.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {
PreferenceStore* gStore = nullptr;

// kind 0: integer, 1: string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, sval TEXT) WITHOUT ROWID;";

// Extended SQLite codes carry their primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) masks
// to 11, SQLITE_CORRUPT. Without the mask such codes would pass for mere unavailability and the
// file would not be set aside.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The suffix goes after the full file name, extension included, as SQLite names its side files:
// "a.db" gives "a.db-wal".
std::filesystem::path Side(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// The WAL header (32 bytes) carries a magic number, the format version and a checksum of its
// first 24 bytes. SQLite silently ignores a WAL whose header does not check out and overwrites it
// with the next commit; that would drop whatever it held without a word.
bool WalHeaderValid(const std::filesystem::path& wal) {
    std::string head;
    if (platform::ReadFileUpTo(wal, 1u << 30, head) != platform::ReadStatus::Ok || head.size() < 32) return false;
    std::array<unsigned char, 32> h{};
    std::memcpy(h.data(), head.data(), h.size());
    auto be = [&](size_t i) {
        return uint32_t(h[i]) << 24 | uint32_t(h[i + 1]) << 16 | uint32_t(h[i + 2]) << 8 | uint32_t(h[i + 3]);
    };
    auto le = [&](size_t i) {
        return uint32_t(h[i + 3]) << 24 | uint32_t(h[i + 2]) << 16 | uint32_t(h[i + 1]) << 8 | uint32_t(h[i]);
    };
    uint32_t magic = be(0);
    if ((magic & 0xfffffffe) != 0x377f0682 || be(4) != 3007000) return false;
    bool bigEndian = magic & 1;
    uint32_t s0 = 0, s1 = 0;
    for (size_t i = 0; i < 24; i += 8) {
        uint32_t a = bigEndian ? be(i) : le(i);
        uint32_t b = bigEndian ? be(i + 4) : le(i + 4);
        s0 += a + s1;
        s1 += b + s0;
    }
    return s0 == be(24) && s1 == be(28);
}

// A missing or unreadable file counts as size 0, so CheckWal treats it like an empty one.
uintmax_t SizeOr0(const std::filesystem::path& p) {
    std::error_code ec;
    auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : n;
}
}  // namespace

PreferenceStore* PreferenceStore::Current() { return gStore; }
void PreferenceStore::SetCurrent(PreferenceStore* s) { gStore = s; }

PreferenceStore::PreferenceStore(const std::filesystem::path& file, Access access, const std::string& whyReadOnly)
    : file_(file) {
    if (access == Access::ReadOnly && !file_.empty()) {
        // Without the folder's lock nothing may be written, but what is stored is still the
        // player's progress: it is played, not replaced by a fresh game.
        if (!platform::FileExists(file_) || !OpenReadOnly(whyReadOnly)) MarkUnavailable(whyReadOnly);
    } else {
        OpenReadWrite();
    }
    if (!gStore) gStore = this;
}

void PreferenceStore::OpenReadWrite() {
    if (!file_.empty()) CheckWal();
    OpenResult r = Open();
    if (r == OpenResult::Ok) r = LoadAll();
    if (r == OpenResult::Damaged) {
        log::Error("preference store {} {}; it was set aside and a fresh store started", file_.string(),
                   damage_.empty() ? "is damaged" : damage_);
        Close();
        mirror_.clear();
        if (SetAside(false)) {
            recovered_ = true;
            r = Open();
            if (r == OpenResult::Ok) r = LoadAll();
        } else {
            r = OpenResult::Unavailable;
        }
    }
    if (r != OpenResult::Ok && !file_.empty()) {
        std::string why = db_ ? sqlite3_errmsg(db_) : !openError_.empty() ? openError_ : "it cannot be opened";
        Close();
        mirror_.clear();
        // The folder takes no writes (read-only, full), yet the progress in it may still read.
        if (!recovered_ && platform::FileExists(file_) && OpenReadOnly(why)) return;
        MarkUnavailable(why);
    }
}

PreferenceStore::OpenResult PreferenceStore::OpenFileReadOnly(const char* how) {
    // A URI names the file, so every byte of the path that is not plain is escaped: a folder
    // called "a?mode=rwc" or "50%" must stay a folder name.
    std::error_code ec;
    std::string path = std::filesystem::absolute(file_, ec).string();
    if (ec) path = file_.string();
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    uri += '?';
    uri += how;
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    sqlite3_busy_timeout(db_, 100);
    return OpenResult::Ok;
}

bool PreferenceStore::OpenReadOnly(const std::string& why) {
    // mode=ro reads the journal as well, through the shared-memory file beside the store; where
    // there is none and none can be made, immutable reads the store file alone.
    OpenResult r = OpenFileReadOnly("mode=ro");
    if (r == OpenResult::Ok) r = LoadAll();
    if (r == OpenResult::Unavailable) {
        Close();
        mirror_.clear();
        r = OpenFileReadOnly("immutable=1");
        if (r == OpenResult::Ok) r = LoadAll();
        if (r == OpenResult::Ok && SizeOr0(Side(file_, "-wal")) > 0)
            log::Warn(
                "preference store {}: its journal cannot be read here; this run plays the store without its "
                "last commits, which the journal keeps for the next run that can write",
                file_.string());
    }
    if (r != OpenResult::Ok) {
        if (r == OpenResult::Damaged)
            log::Error("preference store {} is damaged; the folder cannot be written, so it is left as it is",
                       file_.string());
        Close();
        mirror_.clear();
        return false;
    }
    readOnly_ = true;
    Fail(
        fmt::format("progress cannot be stored in {}: {}; this run plays the stored progress and keeps what "
                    "changes in memory only",
                    file_.string(), why));
    return true;
}

PreferenceStore::~PreferenceStore() {
    // A transaction left open (a store torn down mid level end) is not committed: the same as a
    // process that died there.
    if (db_ && txOpen_) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    Close();
    if (gStore == this) gStore = nullptr;
}

// Emptying file_ is what makes Open choose ":memory:"; the old path is kept for the message alone.
// The mirror is not cleared here, so values already loaded stay readable for the rest of the run.
void PreferenceStore::MarkUnavailable(const std::string& why) {
    Close();
    std::filesystem::path where = file_;
    file_.clear();
    if (Open() != OpenResult::Ok) Close();
    std::string in = where.empty() ? std::string() : " in " + where.string();
    Fail(fmt::format("progress cannot be stored{}: {}; this run keeps it in memory only", in, why));
}

void PreferenceStore::Fail(const std::string& what) {
    // Once a write has failed, no later one may hold a frame waiting for a lock.
    if (db_) sqlite3_busy_timeout(db_, 0);
    // The first failure is the one kept in failure_ and logged as an error; later ones go to the
    // debug log, so a full disk does not flood it.
    if (failed_) {
        log::Debug("preference store: {}", what);
        return;
    }
    failed_ = true;
    failure_ = what;
    log::Error("preference store: {}", what);
}

bool PreferenceStore::TakeFailureNotice() {
    if (!failed_ || noticeTaken_) return false;
    noticeTaken_ = true;
    return true;
}

void PreferenceStore::CheckWal() {
    auto wal = Side(file_, "-wal");
    if (SizeOr0(wal) == 0) return;
    // A missing store reads as size 0 too.
    bool orphan = SizeOr0(file_) == 0;
    if (orphan) {
        log::Error("preference store {}: a journal without its store was found; it is kept aside", file_.string());
        SetAside(false);
    } else if (!WalHeaderValid(wal)) {
        // The store itself may be fine: a copy goes aside with the journal, the game goes on with
        // what the store holds.
        log::Error("preference store {}: its journal is garbled; both are kept aside and the store is read without it",
                   file_.string());
        SetAside(true);
    }
}

// A store the game makes holds its table before it has its name: it is built under another
// name and renamed into place. So an empty store file is one that lost what it held (a full
// disk, a copy cut short), never one about to be written; SQLite would take it for a new, empty
// store and the player's progress would be gone without a word.
PreferenceStore::OpenResult PreferenceStore::PrepareFile() {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto st = fs::status(file_, ec);
    if (!fs::exists(st)) return ec && ec != std::errc::no_such_file_or_directory ? OpenResult::Ok : CreateFresh();
    if (fs::is_regular_file(st) && SizeOr0(file_) == 0) {
        damage_ = "is empty (0 bytes), which a store the game has written never is";
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::CreateFresh() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path fresh = Side(file_, ".new");
    // Left by a start that was cut short: it never held more than the empty table.
    fs::remove(fresh, ec);
    fs::remove(Side(fresh, "-journal"), ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Once, at the first start: the table reaches the disk before the name does.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) openError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc == SQLITE_OK) fs::rename(fresh, file_, ec);
    if (rc != SQLITE_OK || ec) {
        if (ec) openError_ = ec.message();
        fs::remove(fresh, ec);
        return OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::Open() {
    std::error_code ec;
    int flags = SQLITE_OPEN_READWRITE;
    if (file_.empty()) {
        flags |= SQLITE_OPEN_CREATE;
    } else {
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        if (OpenResult r = PrepareFile(); r != OpenResult::Ok) return r;
    }
    std::string name = file_.empty() ? ":memory:" : file_.string();
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    // The folder lock keeps other games out; a short wait only covers tools reading the file.
    sqlite3_busy_timeout(db_, 100);
    rc = sqlite3_exec(db_, platform::kStoreJournal, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ival, sval) VALUES (?1, ?2, ?3, ?4);", -1,
                           &upsert_, nullptr) != SQLITE_OK)
        return OpenResult::Damaged;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &remove_, nullptr) != SQLITE_OK)
        return OpenResult::Damaged;
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::LoadAll() {
    if (!db_) return OpenResult::Unavailable;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ival, sval FROM prefs;", -1, &st, nullptr);
    if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        if (sqlite3_column_int(st, 1) == 0) {
            mirror_[k] = static_cast<int64_t>(sqlite3_column_int64(st, 2));
        } else {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            // A NULL sval becomes an empty string, so the key still counts as present.
            mirror_[k] = std::string(v ? v : "");
        }
    }
    sqlite3_finalize(st);
    // The loop ends on every code but SQLITE_ROW; SQLITE_DONE alone means the whole table was
    // read.
    if (rc != SQLITE_DONE) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    // A full read can still miss damage in pages it never touched.
    bool ok = false;
    // On a sound database the check yields a single row, "ok". Another text, no row or a failed
    // prepare leaves ok false and is treated as damage.
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) {
            const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = r && std::string_view(r) == "ok";
        }
        sqlite3_finalize(st);
    }
    return ok ? OpenResult::Ok : OpenResult::Damaged;
}

void PreferenceStore::Checkpoint() {
    if (!db_ || dead_ || txOpen_ || readOnly_ || file_.empty()) return;
    if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr) != SQLITE_OK)
        log::Warn("preference store: the journal could not be folded in: {}", sqlite3_errmsg(db_));
}

// Statements are finalized first, since sqlite3_close refuses to close a connection that still has
// some. Nulling the pointers lets Close run again harmlessly, as happens when the constructor
// calls it and then MarkUnavailable.
void PreferenceStore::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    txOpen_ = false;
}

bool PreferenceStore::SetAside(bool keepMain) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Never over an earlier copy: two set-asides in one second, or a name the player made.
    std::string base = file_.string() + ".damaged-" + std::to_string(stamp);
    std::string aside = base;
    auto taken = [&](const std::string& a) {
        for (const char* s : {"", "-wal", "-shm"})
            if (fs::exists(fs::symlink_status(a + s, ec))) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
    bool ok = true;
    if (fs::exists(file_, ec)) {
        if (keepMain)
            fs::copy_file(file_, aside, fs::copy_options::none, ec);
        else
            fs::rename(file_, aside, ec);
        if (ec) {
            log::Error("preference store {} could not be set aside as {}: {}", file_.string(), aside, ec.message());
            return false;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = Side(file_, suffix);
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside + suffix, ec);
        if (ec) {
            log::Error("preference store: {} could not be set aside: {}", side.string(), ec.message());
            ok = false;
        }
    }
    log::Warn("damaged preference store kept as {}", aside);
    return ok;
}

int64_t PreferenceStore::GetInt64(std::string_view key, int64_t fallback) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return fallback;
    // Kinds are not converted: a key that holds a string gives the fallback here, as an integer
    // does in GetString.
    if (auto* v = std::get_if<int64_t>(&it->second)) return *v;
    return fallback;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return fallback;
    // A stored 3000000000 comes back as 2147483647; a plain cast would turn it negative.
    if (auto* v = std::get_if<int64_t>(&it->second)) return static_cast<int>(std::clamp<int64_t>(*v, INT_MIN, INT_MAX));
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

bool PreferenceStore::Persistable() {
    if (!db_ || dead_ || readOnly_) return false;
    if (budget_ == 0) {
        dead_ = true;
        if (txOpen_) sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        txOpen_ = false;
        return false;
    }
    if (budget_ > 0) --budget_;
    return true;
}

// A statement reached the file. Outside a transaction it is committed, so the platform may keep
// it; inside one the commit tells.
void PreferenceStore::Persisted() {
    ++persisted_;
    if (!txOpen_) platform::NoteDataWritten();
}

void PreferenceStore::Write(std::string_view key, const int64_t* number, std::string_view text) {
    if (!upsert_ || !Persistable()) return;
    sqlite3_reset(upsert_);
    // Bound in place: the statement runs and is reset before this returns, so SQLite needs no
    // copy of its own.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (number) {
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int64(upsert_, 3, *number);
        sqlite3_bind_null(upsert_, 4);
    } else {
        sqlite3_bind_int(upsert_, 2, 1);
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_text(upsert_, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        Fail(fmt::format("writing \"{}\" failed: {}", key, sqlite3_errmsg(db_)));
    else
        Persisted();
    sqlite3_reset(upsert_);
}

void PreferenceStore::SetInt64(std::string_view key, int64_t value) {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        if (auto* cur = std::get_if<int64_t>(&it->second); cur && *cur == value) return;  // nothing changes
        it->second = value;
    } else {
        mirror_.emplace(std::string(key), value);
    }
    Write(key, &value, {});
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        auto* cur = std::get_if<std::string>(&it->second);
        if (cur && *cur == value) return;
        // In place where a text was: its storage is reused (a timer's stamp written every
        // period allocates nothing).
        if (cur)
            cur->assign(value);
        else
            it->second = std::string(value);
    } else {
        mirror_.emplace(std::string(key), std::string(value));
    }
    Write(key, nullptr, value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return;
    mirror_.erase(it);
    if (!remove_ || !Persistable()) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE)
        Fail(fmt::format("deleting \"{}\" failed: {}", key, sqlite3_errmsg(db_)));
    else
        Persisted();
    sqlite3_reset(remove_);
}

void PreferenceStore::DeleteAll() {
    mirror_.clear();
    Transaction t(this);
    if (!Persistable()) return;
    if (sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(fmt::format("deleting every key failed: {}", sqlite3_errmsg(db_)));
    else
        Persisted();
}

void PreferenceStore::Begin() {
    if (txDepth_++ > 0 || !db_ || dead_ || readOnly_) return;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK)
        txOpen_ = true;
    else
        Fail(fmt::format("a transaction could not start: {}", sqlite3_errmsg(db_)));
}

void PreferenceStore::End() {
    if (--txDepth_ > 0 || !txOpen_) return;
    txOpen_ = false;
    if (!db_ || dead_) return;
    if (sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(fmt::format("a commit failed: {}", sqlite3_errmsg(db_)));
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    } else {
        platform::NoteDataWritten();
    }
}

PreferenceStore::Transaction::Transaction(PreferenceStore* s) : store_(s) {
    // A null store is allowed and turns the guard into a no-op.
    if (store_) store_->Begin();
}
PreferenceStore::Transaction::~Transaction() {
    if (store_) store_->End();
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::Snapshot() const {
    std::vector<std::pair<std::string, Value>> out(mirror_.begin(), mirror_.end());
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

// state_ starts as Unusable, so each early return for a folder or file problem keeps that value
// and just sets error_. Busy is reported solely when another holder has the lock.
DataFolderLock::DataFolderLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        error_ = dir.string() + " is not a folder";
        return;
    }
    auto file = dir / "twang.lock";
    // An flock lives as long as some descriptor of the same open file does. O_CLOEXEC keeps a
    // program started by the game from inheriting it and holding the folder after the game ends.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = fmt::format("{}: {}", file.string(), std::strerror(errno));
        return;
    }
    // flock, not fcntl locks: those belong to the process and vanish when any descriptor of the
    // file closes, and they do not exclude a second lock from the same process.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        int e = errno;
        ::close(fd_);
        fd_ = -1;
        if (e == EWOULDBLOCK) {
            state_ = State::Busy;
            error_ = "another game is using " + dir.string();
        } else {
            error_ = fmt::format("{}: {}", file.string(), std::strerror(e));
        }
        return;
    }
    state_ = State::Held;
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock. The file stays, since deleting it would let two
    // games lock different files of the same name.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
