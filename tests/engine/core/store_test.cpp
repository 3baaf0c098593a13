#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

TEST(PreferenceStore, ValuesSurviveReopening) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    {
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
    EXPECT_EQ(s.GetInt("k", -1), -1) << "a string is not read back as an int";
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
        s.SetInt("after", 1);
    }
    PreferenceStore s(file);
    ASSERT_EQ(s.Snapshot().size(), 1u);
    EXPECT_EQ(s.GetInt("after"), 1);
}

TEST(PreferenceStore, KeysWithQuotesAreJustKeys) {
    PreferenceStore s;
    std::string evil = "x'); DROP TABLE prefs; --";
    s.SetInt(evil, 9);
    s.SetInt("y", 1);
    EXPECT_EQ(s.GetInt(evil), 9);
    EXPECT_EQ(s.GetInt("y"), 1);
}

TEST(PreferenceStore, DamagedFileIsSetAsideAndTheGameStartsFresh) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.sqlite3";
    std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a');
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
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.recoveredFromDamage());
    EXPECT_EQ(reopened.GetInt("PHASE"), 1);
}

}  // namespace
