#include "engine/store/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace eng {

namespace {
PreferenceStore* gStore = nullptr;

// kind 0: integer, 1: string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, sval TEXT) WITHOUT ROWID;";
}  // namespace

PreferenceStore* PreferenceStore::Current() { return gStore; }
void PreferenceStore::SetCurrent(PreferenceStore* s) { gStore = s; }

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : file_(file) {
    if (!Open() || !LoadAll()) {
        if (!file_.empty()) {
            log::Error("preference store {} is damaged; it was set aside and a fresh store started", file_.string());
            Close();
            SetAside();
            recovered_ = true;
            mirror_.clear();
            if (!Open() || !LoadAll()) {
                log::Error("preference store {} cannot be opened; progress is kept in memory only", file_.string());
                Close();
                file_.clear();
                Open();
            }
        }
    }
    if (!gStore) gStore = this;
}

PreferenceStore::~PreferenceStore() {
    Close();
    if (gStore == this) gStore = nullptr;
}

bool PreferenceStore::Open() {
    std::error_code ec;
    if (!file_.empty() && file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string name = file_.empty() ? ":memory:" : file_.string();
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full syncs: a committed value survives a crash or a power cut.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ival, sval) VALUES (?1, ?2, ?3, ?4);", -1,
                           &upsert_, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &remove_, nullptr) != SQLITE_OK) return false;
    return true;
}

bool PreferenceStore::LoadAll() {
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ival, sval FROM prefs;", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        if (sqlite3_column_int(st, 1) == 0) {
            mirror_[k] = static_cast<int>(sqlite3_column_int64(st, 2));
        } else {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            mirror_[k] = std::string(v ? v : "");
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    // A full read can still miss damage in pages it never touched.
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) {
            const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = r && std::string_view(r) == "ok";
        }
        sqlite3_finalize(st);
    }
    return ok;
}

void PreferenceStore::Close() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (remove_) sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PreferenceStore::SetAside() {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = file_.string() + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) std::filesystem::remove(file_, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file_.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, aside + suffix, ec);
    }
    log::Warn("damaged preference store kept as {}", aside);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

void PreferenceStore::Write(std::string_view key, const Value& v) {
    if (!db_ || !upsert_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int64(upsert_, 3, *i);
        sqlite3_bind_null(upsert_, 4);
    } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_int(upsert_, 2, 1);
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_text(upsert_, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        log::Error("preference store: writing \"{}\" failed: {}", key, sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        if (auto* cur = std::get_if<int>(&it->second); cur && *cur == value) return;  // nothing changes
        it->second = value;
    } else {
        mirror_.emplace(std::string(key), value);
    }
    Write(key, Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = mirror_.find(key);
    if (it != mirror_.end()) {
        if (auto* cur = std::get_if<std::string>(&it->second); cur && *cur == value) return;
        it->second = std::string(value);
    } else {
        mirror_.emplace(std::string(key), std::string(value));
    }
    Write(key, Value(std::string(value)));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return;
    mirror_.erase(it);
    if (!db_ || !remove_) return;
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) != SQLITE_DONE) log::Error("preference store: deleting \"{}\" failed", key);
    sqlite3_reset(remove_);
}

void PreferenceStore::DeleteAll() {
    mirror_.clear();
    if (!db_) return;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM prefs; COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log::Error("preference store: deleting every key failed: {}", sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::Snapshot() const {
    std::vector<std::pair<std::string, Value>> out(mirror_.begin(), mirror_.end());
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace eng
