// A kill at any moment of a level end: the store stops persisting after its k-th write (what a
// SIGKILL leaves on disk), for every k, and the game restarts on what the disk holds. The group of
// values a win stores (its index, its flag, the level count and the coins) is all there or not at
// all, every stored index names an entry of its list, and the next start spawns a level.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

struct LevelEndCase {
    const char* name;
    GameType kind;             // the level that is won
    const char* indexKey;      // the index its win advances (from the last entry, so it wraps)
    const char* listKey;       // the LevelManager list it walks
    const char* flagKey;       // a flag the win clears, or null
    bool counted;              // the win counts in VlevelCount (a mystery level does not)
    int reward;                // the coins it pays (a chest level pays per tap, not at the win)
};

class KillDuringALevelEnd : public GameTest, public ::testing::WithParamInterface<LevelEndCase> {
protected:
    void SetUp() override {
        UseTestLevels([this](eng::Json& lm) {
            sizes["LevelTemplates"] = static_cast<int>(lm["LevelTemplates"].size());
            sizes["MiniGameLevels"] = static_cast<int>(lm["MiniGameLevels"].size());
            sizes["PinataLevel"] = static_cast<int>(lm["PinataLevel"].size());
            sizes["MysteryLevelTemplates"] = static_cast<int>(lm["MysteryLevelTemplates"].size());
        });
    }

    // What the disk holds before the level is won: the level of the case, on the last entry of
    // its list.
    void PresetLevel(const LevelEndCase& c) {
        presets.clear();
        Preset(c.indexKey, sizes[c.listKey] - 1);
        if (c.kind == GameType::Math) Preset("VTotalLevel", 1);
        if (c.kind == GameType::Pinata) Preset("EnableChest", 1);
        if (c.kind == GameType::Shooting) Preset("MysteryLevel", 1);
    }

    void WipeData() {
        engine.reset();
        for (auto& e : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(e.path());
    }

    // Plays the case's level, wins it and moves on to the next level. With `k` >= 0 the store
    // dies after k writes of the level end. Returns the writes that reached the disk.
    int64_t WinAndMoveOn(const LevelEndCase& c, int64_t k) {
        WipeData();
        PresetLevel(c);
        Start();
        EXPECT_TRUE(RunUntil([this] { return InPlay(); }));
        EXPECT_EQ(GameManager::CurrentGameType(), c.kind);
        eng::PreferenceStore& store = engine->prefs();
        int64_t before = store.writesPersisted();
        if (k >= 0) store.StopPersistingAfter(k);
        Game().CURRENTGAMEPLAYSTATE(State::Game);
        Game().CURRENTGAMEPLAYSTATE(State::Win);
        Seconds(2.5);
        GameManager* won = GameManager::Instance;
        UIController::instance->NextLevel();
        EXPECT_TRUE(RunUntil([&] { return GameManager::Instance != won && InPlay(); }, 1500)) << "no next level";
        int64_t written = store.writesPersisted() - before;
        engine.reset();
        return written;
    }

    std::map<std::string, int> sizes;
};

TEST_P(KillDuringALevelEnd, EveryCutLeavesAWholeGroupInRangeAndALevelToPlay) {
    const LevelEndCase& c = GetParam();
    int64_t writes = WinAndMoveOn(c, -1);
    ASSERT_GT(writes, 0);
    int last = sizes[c.listKey] - 1;
    for (int64_t k = 0; k <= writes; ++k) {
        SCOPED_TRACE("killed after write " + std::to_string(k) + " of " + std::to_string(writes));
        WinAndMoveOn(c, k);
        {
            // What the disk holds, read before the game's own checks could mend anything.
            eng::PreferenceStore disk(data.path() / "prefs.sqlite3");
            auto in = [&](const char* key, const char* list) {
                int v = disk.GetInt(key);
                EXPECT_TRUE(v >= 0 && v < sizes[list]) << key << " = " << v << " of " << sizes[list];
            };
            in("VLevel", "LevelTemplates");
            in("VMiniGameCount", "MiniGameLevels");
            in("VchestLevelCount", "PinataLevel");
            in("currentMysteryLevel", "MysteryLevelTemplates");
            int total = disk.GetInt("VTotalLevel");
            EXPECT_TRUE(total >= 0 && total <= 2) << "VTotalLevel = " << total;
            // The win's group: the index moved on (and wrapped) with everything else, or nothing.
            int index = disk.GetInt(c.indexKey);
            EXPECT_TRUE(index == 0 || index == last) << c.indexKey << " = " << index;
            bool stored = index == 0;
            EXPECT_EQ(disk.GetInt("VlevelCount"), stored && c.counted ? 1 : 0) << "against " << c.indexKey << " " << index;
            EXPECT_EQ(disk.GetInt("Coins"), stored ? c.reward : 0) << "against " << c.indexKey << " " << index;
            if (c.flagKey) {
                EXPECT_EQ(disk.GetInt(c.flagKey), stored ? 0 : 1) << c.flagKey;
            }
        }
        presets.clear();
        Start();
        ASSERT_TRUE(RunUntil([this] { return InPlay(); })) << "the restart did not reach a level";
        EXPECT_FALSE(Levels().loadedTemplate().empty()) << "the restart spawned no level";
        engine.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnds, KillDuringALevelEnd,
    ::testing::Values(LevelEndCase{"Ordinary", GameType::Normal, "VLevel", "LevelTemplates", nullptr, true, 20},
                      LevelEndCase{"MiniGame", GameType::Math, "VMiniGameCount", "MiniGameLevels", "VTotalLevel", true, 20},
                      LevelEndCase{"Chest", GameType::Pinata, "VchestLevelCount", "PinataLevel", "EnableChest", true, 0},
                      LevelEndCase{"Mystery", GameType::Shooting, "currentMysteryLevel", "MysteryLevelTemplates",
                                   "MysteryLevel", false, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class UnsavedProgress : public GameTest {
protected:
    void SetUp() override { UseTestLevels(); }
    bool ToastShown() const {
        eng::SceneObject* t = UIController::instance ? UIController::instance->hud.messagePopUp : nullptr;
        return t && t->activeInHierarchy();
    }
};

TEST_F(UnsavedProgress, IsToldOnceAndThePlayGoesOnFromMemory) {
    // The store's journal cannot be created: nothing this run does reaches the disk.
    std::filesystem::create_directory(data.path() / "prefs.sqlite3-wal");
    eng::log::SetCapture(true);
    Start();
    ReachPlay();
    eng::log::SetCapture(false);
    EXPECT_TRUE(engine->prefs().writeFailed());
    ASSERT_TRUE(RunUntil([this] { return ToastShown(); }, 30)) << "the player is told";
    eng::SceneObject* label = eng::ChildAt(UIController::instance->hud.messagePopUp, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(TextOf(label->GetComponent<eng::Text>()), "PROGRESS CANNOT BE SAVED");
    Game().CURRENTGAMEPLAYSTATE(State::Game);
    Game().CURRENTGAMEPLAYSTATE(State::Win);
    EXPECT_EQ(Stored("VlevelCount"), 1) << "the run keeps its progress in memory";
    Seconds(1.5);
    EXPECT_FALSE(ToastShown());
    Reload();
    EXPECT_FALSE(RunUntil([this] { return ToastShown(); }, 200)) << "once per run, not once per scene";
}

}  // namespace
