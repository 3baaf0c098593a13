/*
 * Checks a key-value preference store against real files in temporary folders: ordinary reads and
 * writes first, then damaged, stray, locked and unwritable storage, then value ranges and a
 * transaction cut short. Most tests open a store in an inner scope, let the destructor close it,
 * change the files from outside, and open the same path again to see what the new store reports.
 * Log capture is switched on around the opening that should complain, and the captured text is
 * searched afterwards. A few tests go through Engine instead, to cover the folder lock and the way
 * the engine falls back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

TEST(PreferenceStore, ValuesSurviveReopening) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        // The inner scope closes this store before the file is opened again, so the values checked
        // below can only come from disk.
        PreferenceStore s(file);
        s.SetInt("PHASE", 3);
        s.SetString("nickname", "Zoë 🍉");
        s.SetInt("Phase", 7);  // keys are case-sensitive
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    PreferenceStore s(file);
    EXPECT_EQ(s.GetInt("PHASE"), 3);
    EXPECT_EQ(s.GetInt("Phase"), 7);
    EXPECT_EQ(s.GetString("nickname"), "Zoë 🍉");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.GetInt("gone"), 0) << "an absent key reads 0";
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_FALSE(s.recoveredFromDamage());
}

TEST(PreferenceStore, KindsDoNotLeakIntoEachOther) {
    PreferenceStore s;
    s.SetString("k", "12");
    // The default of -1 tells a refused kind apart from a parsed 12 and from the 0 an absent key
    // would give.
    EXPECT_EQ(s.GetInt("k", -1), -1) << "a string is not read back as an int";
    // The int replaces the string under the same key: GetString then falls back to its default, so
    // a key holds one kind at a time.
    s.SetInt("k", 5);
    EXPECT_EQ(s.GetString("k", "none"), "none");
    EXPECT_EQ(s.GetInt("k"), 5);
}

TEST(PreferenceStore, DeleteAllIsComplete) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        for (int i = 0; i < 50; ++i) s.SetInt("key" + std::to_string(i), i);
        s.DeleteAll();
        EXPECT_TRUE(s.Snapshot().empty());
        // One write after the wipe shows the store still works and leaves a single entry. A size
        // of 1 after reopening proves that none of the 50 deleted keys came back.
        s.SetInt("after", 1);
    }
    PreferenceStore s(file);
    ASSERT_EQ(s.Snapshot().size(), 1u);
    EXPECT_EQ(s.GetInt("after"), 1);
}

TEST(PreferenceStore, KeysWithQuotesAreJustKeys) {
    PreferenceStore s;
    // Pasted into SQL text, this key would end the string and the statement and drop a table. It
    // has to be handled as plain data, so both it and its neighbour must read back.
    std::string evil = "x'); DROP TABLE prefs; --";
    s.SetInt(evil, 9);
    s.SetInt("y", 1);
    EXPECT_EQ(s.GetInt(evil), 9);
    EXPECT_EQ(s.GetInt("y"), 1);
}

TEST(PreferenceStore, DamagedFileIsSetAsideAndTheGameStartsFresh) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the store opens it.
    std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a');
    // Recovery happens while the store is being opened, so capture has to be on before the
    // constructor runs. The text stays searchable after capture is switched off.
    log::SetCapture(true);
    PreferenceStore s(file);
    log::SetCapture(false);
    EXPECT_TRUE(s.recoveredFromDamage());
    EXPECT_TRUE(log::CapturedContains("set aside")) << "the player is told where the old file went";
    s.SetInt("PHASE", 1);
    EXPECT_EQ(s.GetInt("PHASE"), 1);
    int asides = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) ++asides;
    EXPECT_GE(asides, 1);
    // Opened while `s` is still alive: the replacement file is already valid and holds the write,
    // so this opening finds no damage.
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    EXPECT_EQ(reopened.GetInt("PHASE"), 1);
}

}  // namespace

// ---- Damage and failure: every case keeps what it found and says so ---------------------------

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

// Returns names, not paths, so callers join them to the folder again. Directory order is
// unspecified; sorting makes the indices stable and puts a store's copy ahead of the same name
// with "-wal" added.
std::vector<std::string> Asides(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Reads raw bytes, with no newline translation. A file that cannot be opened gives an empty
// string, so a match with non-empty text also proves that the file exists.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening without append truncates, so nothing of an earlier store is left under the 8192 equal
// bytes.
void Garble(const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a'); }

// Whole seconds, cut and not rounded; the set-aside names end in this number.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The two openings normally fall within one second, where names built from the time alone would
// collide. Should the clock tick over between them, two copies must still exist, so the test does
// not depend on timing.
TEST(PreferenceStoreDamage, TwoSetAsidesInOneSecondKeepBothCopies) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    log::SetCapture(true);
    Garble(file);
    { PreferenceStore s(file); }
    // The first opening has left a new store at this path. Overwriting it with other text makes
    // the second damaged copy distinguishable from the first.
    std::ofstream(file, std::ios::binary) << "second damaged file, not the first";
    { PreferenceStore s(file); }
    log::SetCapture(false);
    auto asides = Asides(dir.path());
    ASSERT_EQ(asides.size(), 2u) << "the second set-aside must not replace the first";
    std::vector<std::string> contents = {Slurp(dir.path() / asides[0]), Slurp(dir.path() / asides[1])};
    // The order of the names does not say which copy came first, so the contents are sorted: byte
    // 0x5a comes before 's', which is 0x73.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], std::string(8192, '\x5a'));
    EXPECT_EQ(contents[1], "second damaged file, not the first");
}

TEST(PreferenceStoreDamage, ANameAlreadyTakenIsLeftAlone) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    // The player's own files under every name the next seconds could produce.
    int64_t now = Now();
    // Takes the five names from `now` to `now + 4`, so the store's first choice is occupied even
    // if a few seconds pass before it opens.
    for (int64_t t = now; t < now + 5; ++t) std::ofstream(file.string() + ".damaged-" + std::to_string(t)) << "mine";
    Garble(file);
    log::SetCapture(true);
    PreferenceStore s(file);
    log::SetCapture(false);
    EXPECT_TRUE(s.recoveredFromDamage());
    for (int64_t t = now; t < now + 5; ++t) EXPECT_EQ(Slurp(file.string() + ".damaged-" + std::to_string(t)), "mine");
    // Five files that were there already, plus the damaged store under a name of its own.
    EXPECT_EQ(Asides(dir.path()).size(), 6u);
}

TEST(PreferenceStoreDamage, AGarbledJournalGoesAsideWithACopyOfTheStoreAndTheStoreIsKept) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        s.SetInt("VLevel", 7);
    }
    std::string garbage(4096, '\x33');
    // Closing the first store left the 7 in the main file, so garbage in the journal's place costs
    // no stored value. The store has to notice that the journal is unusable without condemning the
    // main file too.
    std::ofstream(file.string() + "-wal", std::ios::binary) << garbage;
    log::SetCapture(true);
    PreferenceStore s(file);
    log::SetCapture(false);
    EXPECT_TRUE(log::CapturedContains("journal is garbled"));
    EXPECT_EQ(s.GetInt("VLevel"), 7) << "what the store held is still played";
    auto asides = Asides(dir.path());
    ASSERT_EQ(asides.size(), 2u) << "the store's copy and its journal, side by side";
    // Index 0 is the store's copy and index 1 its journal. SQLite finds a journal by the database
    // name plus "-wal", so the two copies have to keep matching names to stay a pair.
    EXPECT_EQ(Slurp(dir.path() / asides[1]), garbage) << asides[1];
    EXPECT_EQ(asides[1], asides[0] + "-wal");
}

TEST(PreferenceStoreDamage, AJournalWithoutItsStoreIsKeptAside) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    std::string journal(5000, '\x44');
    // No main file exists, so this would pass for a first start but for the stray journal, which
    // must be neither applied to the new store nor lost.
    std::ofstream(file.string() + "-wal", std::ios::binary) << journal;
    log::SetCapture(true);
    PreferenceStore s(file);
    log::SetCapture(false);
    EXPECT_TRUE(log::CapturedContains("journal without its store"));
    auto asides = Asides(dir.path());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(Slurp(dir.path() / asides[0]), journal);
    // A write that does not fail shows that a working store was made at the path, and that the run
    // is not merely going on from memory.
    s.SetInt("k", 1);
    EXPECT_FALSE(s.writeFailed());
}

TEST(PreferenceStoreDamage, AJournalThatCannotBeOpenedIsAFailedWriteNotDamage) {
    // Stands for any store the folder will not let us write (read-only, a full disk, a name taken
    // by a folder): the run goes on from memory, and says so.
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        s.SetInt("VLevel", 3);
    }
    // A folder cannot be opened as a file, so the journal fails to open whichever user runs the
    // test. Permission bits would not stop root.
    fs::create_directory(file.string() + "-wal");
    log::SetCapture(true);
    PreferenceStore s(file);
    log::SetCapture(false);
    EXPECT_TRUE(s.writeFailed());
    EXPECT_FALSE(s.recoveredFromDamage());
    EXPECT_TRUE(Asides(dir.path()).empty()) << "nothing is set aside for a folder problem";
    s.SetInt("VLevel", 4);
    EXPECT_EQ(s.GetInt("VLevel"), 4) << "the run goes on from memory";
    // Reading the notice uses it up, so a caller can poll for it and still show the message a
    // single time.
    EXPECT_TRUE(s.TakeFailureNotice());
    EXPECT_FALSE(s.TakeFailureNotice()) << "the player hears of it once";
}

TEST(PreferenceStoreDamage, AStoreCutToZeroBytesIsSetAsideAndSaidSo) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        s.SetInt("Coins", 777);
    }
    // The name stays while the content goes. SQLite takes a zero-length file for a new database,
    // so the store needs a check of its own to tell this from a first start.
    fs::resize_file(file, 0);
    log::SetCapture(true);
    {
        PreferenceStore s(file);
        EXPECT_TRUE(s.recoveredFromDamage()) << "an empty store is damage, not a new game";
        EXPECT_FALSE(s.writeFailed());
        EXPECT_EQ(s.GetInt("Coins"), 0);
        // Written to the replacement store; the last opening must find this 5 and report no second
        // recovery.
        s.SetInt("Coins", 5);
    }
    log::SetCapture(false);
    EXPECT_TRUE(log::CapturedContains("is empty (0 bytes)"));
    EXPECT_TRUE(log::CapturedContains("set aside"));
    auto asides = Asides(dir.path());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(fs::file_size(dir.path() / asides[0]), 0u) << "what was found is kept as it was";
    PreferenceStore again(file);
    EXPECT_FALSE(again.recoveredFromDamage());
    EXPECT_EQ(again.GetInt("Coins"), 5);
}

TEST(PreferenceStoreDamage, AFreshStoreHoldsItsTableBeforeItHasItsName) {
    // A first start cut short left its half-made store under the other name: it is made again.
    TempDir dir;
    auto file = dir.path() / "data" / "prefs.sqlite3";
    // The folder is made by hand because the leftover has to be in it before the store's first
    // opening.
    fs::create_directories(file.parent_path());
    std::ofstream(file.string() + ".new") << "cut short";
    log::SetCapture(true);
    PreferenceStore s(file);
    log::SetCapture(false);
    EXPECT_FALSE(s.recoveredFromDamage());
    EXPECT_FALSE(s.writeFailed());
    // This is what lets a zero-byte store count as damage: a completed first start already leaves
    // a file with content under the final name.
    EXPECT_GT(fs::file_size(file), 0u) << "not one write yet, and the file already holds the table";
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    EXPECT_TRUE(Asides(file.parent_path()).empty());
}

TEST(PreferenceStoreDamage, AReadOnlyStorePlaysWhatIsStoredAndWritesNothing) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        s.SetInt("Coins", 817);
        s.SetString("StartTime", "noon");
    }
    // Taken once the scope above has closed the store. Comparing whole files also catches a write
    // that leaves the values alike.
    std::string before = Slurp(file);
    log::SetCapture(true);
    {
        // The third argument is the reason for the restricted access, and it has to come back
        // inside failure().
        PreferenceStore s(file, PreferenceStore::Access::ReadOnly, "the folder is read-only");
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.GetInt("Coins"), 817);
        EXPECT_EQ(s.GetString("StartTime"), "noon");
        EXPECT_TRUE(s.writeFailed()) << "the player and the exit code hear of it";
        EXPECT_NE(s.failure().find("the folder is read-only"), std::string::npos) << s.failure();
        EXPECT_TRUE(s.TakeFailureNotice());
        EXPECT_FALSE(s.TakeFailureNotice());
        {
            // The transaction ends at the inner brace, so its commit, DeleteAll and Checkpoint
            // each get a chance to touch the file before the byte comparison.
            PreferenceStore::Transaction t(&s);
            s.SetInt("Coins", 900);
            s.SetInt("VLevel", 2);
        }
        EXPECT_EQ(s.GetInt("Coins"), 900) << "the run plays on from memory";
        s.DeleteAll();
        s.Checkpoint();
    }
    log::SetCapture(false);
    EXPECT_EQ(Slurp(file), before) << "not a byte written";
    // Normal access again: 817 is still stored, although the read-only run had changed it to 900
    // in memory and then deleted everything.
    PreferenceStore s(file);
    EXPECT_EQ(s.GetInt("Coins"), 817);
    EXPECT_FALSE(s.HasKey("VLevel"));
}

TEST(PreferenceStoreDamage, AReadOnlyStoreReadsTheJournalAKillLeft) {
    // The game that wrote it is still running (or was killed): its last commits are only in the
    // journal, and a reader sees them.
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    // The writer stays open to the end of the test. Closing it could fold the journal into the
    // main file, and the reader would then find 817 without needing the journal.
    PreferenceStore writer(file);
    writer.SetInt("Coins", 817);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    log::SetCapture(true);
    PreferenceStore reader(file, PreferenceStore::Access::ReadOnly, "read-only");
    log::SetCapture(false);
    EXPECT_EQ(reader.GetInt("Coins"), 817);
}

TEST(PreferenceStoreDamage, AReadOnlyFolderPlaysTheStoredProgress) {
    TempDir dir;
    auto data = dir.path() / "data";
    {
        // Nothing in the test creates the data folder, so the store has to make it on its first
        // opening.
        PreferenceStore s(data / "prefs.sqlite3");
        s.SetInt("Coins", 817);
    }
    { DataFolderLock lock(data); }  // the lock file is there from every earlier run
    testing_support::ReadOnlyFolder readOnly(data);
    // Not every machine lets the helper make a folder unwritable; the test is then skipped with
    // the helper's reason.
    if (!readOnly.ok()) GTEST_SKIP() << readOnly.why;
    std::string before = Slurp(data / "prefs.sqlite3");
    log::SetCapture(true);
    {
        // The store alone (the folder takes the lock file's writes, say, but no new file).
        PreferenceStore s(data / "prefs.sqlite3");
        // Opened with the default access, so the store has to discover by itself that it can only
        // read.
        EXPECT_EQ(s.GetInt("Coins"), 817);
        EXPECT_TRUE(s.writeFailed());
    }
    {
        EngineConfig cfg;
        cfg.dataDir = data;
        // The engine deals with the folder lock as well as the store. A folder that refuses writes
        // must not be mistaken for one held by another game.
        Engine e(cfg);
        EXPECT_FALSE(e.dataFolderBusy());
        EXPECT_TRUE(e.prefs().readOnly());
        EXPECT_EQ(e.prefs().GetInt("Coins"), 817) << "the progress is played, not a fresh game";
        EXPECT_TRUE(e.prefs().writeFailed());
        e.prefs().SetInt("Coins", 850);
        EXPECT_EQ(e.prefs().GetInt("Coins"), 850);
    }
    log::SetCapture(false);
    EXPECT_EQ(Slurp(data / "prefs.sqlite3"), before);
}

TEST(PreferenceStoreDamage, ADataFolderThatIsAFileRunsFromMemoryAndSaysSo) {
    TempDir dir;
    auto notAFolder = dir.path() / "data";
    std::ofstream(notAFolder) << "a file";
    EngineConfig cfg;
    cfg.dataDir = notAFolder;
    log::SetCapture(true);
    // The data path names a regular file, so nothing can be created beneath it. The engine still
    // has to start, with preferences in memory and the reason in failure().
    Engine e(cfg);
    log::SetCapture(false);
    EXPECT_FALSE(e.dataFolderBusy());
    EXPECT_TRUE(e.prefs().writeFailed());
    EXPECT_NE(e.prefs().failure().find("is not a folder"), std::string::npos) << e.prefs().failure();
    e.prefs().SetInt("Coins", 5);
    EXPECT_EQ(e.prefs().GetInt("Coins"), 5);
    EXPECT_EQ(Slurp(notAFolder), "a file");
}

TEST(PreferenceStoreDamage, ALockedFolderIsRefused) {
    TempDir dir;
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    Engine first(cfg);
    first.prefs().SetInt("Coins", 40);
    EXPECT_FALSE(first.dataFolderBusy());
    {
        // The inner scope makes the second engine's destruction part of the test: a refused engine
        // must not release the lock the first one holds, which the check after the scope confirms.
        Engine second(cfg);
        EXPECT_TRUE(second.dataFolderBusy());
        EXPECT_EQ(second.dataFolderError(), "another game is using " + dir.path().string());
        EXPECT_EQ(second.prefs().GetInt("Coins"), 0) << "the second game never opened the store";
    }
    DataFolderLock again(dir.path());
    EXPECT_EQ(again.state(), DataFolderLock::State::Busy) << "the first game still holds it";
}

// ---- Values ---------------------------------------------------------------------------------------

TEST(PreferenceStore, KeepsSixtyFourBitValuesAndSaturatesThemForIntReaders) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    // The low 32 bits of 2^40 are all zero, so plain narrowing to int would read 0. Reading
    // INT_MAX and INT_MIN proves that the value is clamped.
    const int64_t big = int64_t{1} << 40;
    {
        PreferenceStore s(file);
        s.SetInt64("big", big);
        s.SetInt64("low", -big);
    }
    PreferenceStore s(file);
    EXPECT_EQ(s.GetInt64("big"), big) << "kept as given, not truncated";
    EXPECT_EQ(s.GetInt("big"), INT_MAX);
    EXPECT_EQ(s.GetInt("low"), INT_MIN);
}

TEST(PreferenceStore, ATransactionCutShortByAKillLeavesNoneOfItsWrites) {
    TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
        PreferenceStore s(file);
        s.SetInt("before", 1);
        // Stands in for the kill: the count starts after "before", so "a" and "b" still go
        // through, while "c" and the commit do not reach the file.
        s.StopPersistingAfter(2);
        // Declared after the store, so it is destroyed first and ends while the store still
        // exists.
        PreferenceStore::Transaction t(&s);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetInt("c", 3);  // the kill comes here
        EXPECT_EQ(s.GetInt("c"), 3) << "the run itself goes on";
    }
    PreferenceStore s(file);
    // Written outside the transaction, so it survives. The first two writes inside it went through
    // but were never committed, and the next opening does not see them.
    EXPECT_EQ(s.GetInt("before"), 1);
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
}
