// A kill at any moment of a level end: the store stops persisting after its k-th write (what a
// SIGKILL leaves on disk), for every k, and the game restarts on what the disk holds. The group of
// values a win stores (its index, its flag, the level count and the coins) is all there or not at
// all, every stored index names an entry of its list, and the next start spawns a level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/missions/MissionManager.h"
#include "game/services/TestAdServices.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIController.h"

using namespace twang;
using game_test::GameTest;
using State = GameManager::GamePlayState;

namespace {

struct LevelEndCase {
    const char* name;
    GameType kind;         // the level that is won
    const char* indexKey;  // the index its win advances (from the last entry, so it wraps)
    const char* listKey;   // the LevelManager list it walks
    const char* flagKey;   // a flag the win clears, or null
    bool counted;          // the win counts in VlevelCount (a mystery level does not)
    int reward;            // the coins it pays (a chest level pays per tap, not at the win)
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
            EXPECT_EQ(disk.GetInt("VlevelCount"), stored && c.counted ? 1 : 0)
                << "against " << c.indexKey << " " << index;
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

INSTANTIATE_TEST_SUITE_P(LevelEnds, KillDuringALevelEnd,
                         ::testing::Values(LevelEndCase{"Ordinary", GameType::Normal, "VLevel", "LevelTemplates",
                                                        nullptr, true, 20},
                                           LevelEndCase{"MiniGame", GameType::Math, "VMiniGameCount", "MiniGameLevels",
                                                        "VTotalLevel", true, 20},
                                           LevelEndCase{"Chest", GameType::Pinata, "VchestLevelCount", "PinataLevel",
                                                        "EnableChest", true, 0},
                                           LevelEndCase{"Mystery", GameType::Shooting, "currentMysteryLevel",
                                                        "MysteryLevelTemplates", "MysteryLevel", false, 20}),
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

// ---- A kill at every write of a player action ---------------------------------------------------
//
// A purchase, a claim, a gift and a video reward each change several stored values. The action is
// run once to count its writes; then, for every k up to that count, on a fresh game, with the
// store dying after its k-th write. The file read back (what a restart finds) holds the whole
// action or none of it, and the restarted game keeps what the file holds.

namespace {

class KillDuringAnAction;

struct ActionCase {
    const char* name;
    const char* ads;                       // the publisher services the game starts with
    void (*preset)(KillDuringAnAction&);   // stored before the game starts
    void (*prepare)(KillDuringAnAction&);  // up to the moment before the action, all stored
    void (*act)(KillDuringAnAction&);      // the player's action, with the finger
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

using Snap = std::map<std::string, eng::PreferenceStore::Value>;

Snap SnapOf(const eng::PreferenceStore& s) {
    auto all = s.Snapshot();
    return Snap(all.begin(), all.end());
}

std::string Print(const eng::PreferenceStore::Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return '"' + std::get<std::string>(v) + '"';
}

// Every key where `a` and `b` differ, "key: a -> b".
std::string Differences(const Snap& a, const Snap& b) {
    std::string out;
    auto note = [&](const std::string& k) {
        auto x = a.find(k), y = b.find(k);
        out += k + ": " + (x == a.end() ? "absent" : Print(x->second)) + " -> " +
               (y == b.end() ? "absent" : Print(y->second)) + "\n";
    };
    for (auto& [k, v] : a)
        if (auto it = b.find(k); it == b.end() || it->second != v) note(k);
    for (auto& [k, v] : b)
        if (!a.contains(k)) note(k);
    return out;
}

class KillDuringAnAction : public GameTest, public ::testing::WithParamInterface<ActionCase> {
public:
    using GameTest::engine;
    using GameTest::Frames;
    using GameTest::Preset;
    using GameTest::RunUntil;

    void SetUp() override { UseTestLevels(); }

    void WipeData() {
        engine.reset();
        for (auto& e : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(e.path());
    }

    // A fresh game up to the action, then the action with the store dying after `k` writes (all
    // of them reach the disk with k < 0). What the store held just before is left in `before`;
    // returns the writes of the action that reached the disk.
    int64_t Run(const ActionCase& c, int64_t k, Snap& before) {
        WipeData();
        presets.clear();
        c.preset(*this);
        Start(c.ads);
        EXPECT_TRUE(RunUntil([this] { return InPlay(); }));
        Frames(2);
        c.prepare(*this);
        eng::PreferenceStore& store = engine->prefs();
        EXPECT_FALSE(store.writeFailed());
        before = SnapOf(store);
        int64_t start = store.writesPersisted();
        if (k >= 0) store.StopPersistingAfter(k);
        c.act(*this);
        int64_t written = store.writesPersisted() - start;
        engine.reset();
        return written;
    }

    MissionManager& M() { return *MissionManager::instance; }
    void RealSeconds(double s) {
        double until = eng::Time::unscaledTime + s;
        while (eng::Time::unscaledTime + 1e-9 < until) engine->Frame();
    }
    void Tap(const std::string& path) { ASSERT_TRUE(Press(path)) << path << ": " << lastPress; }
    // Every task of the set's current group at its target, and the screens redrawn from it.
    template <class List>
    void ReachGroup(const List& list, const char* prefix, const char* groupKey) {
        int group = engine->prefs().GetInt(groupKey);
        for (int i = 0; i < 3; ++i) {
            const MissionRecord& m = list.at(static_cast<size_t>(3 * group + i));
            engine->prefs().SetInt(prefix + std::to_string(m.missionId) + "_currentCount", m.totalCount);
        }
        M().CheckMissionID();
    }
    void ReachNormalGroup() { ReachGroup(M().normalMissions, "m_", "normalMissionID"); }
    void ReachDailyGroup() { ReachGroup(M().dailyMissions, "dm_", "dailyMissionID"); }
    void Set(const char* key, int v) { engine->prefs().SetInt(key, v); }
};

TEST_P(KillDuringAnAction, EveryWriteLeavesTheWholeActionOrNone) {
    const ActionCase& c = GetParam();
    Snap refBefore;
    int64_t writes = Run(c, -1, refBefore);
    Snap refAfter = SnapOf(eng::PreferenceStore(data.path() / "prefs.sqlite3"));
    // What the action stores: every key it changed, with its new value.
    Snap delta;
    for (auto& [key, v] : refAfter)
        if (auto it = refBefore.find(key); it == refBefore.end() || it->second != v) delta[key] = v;
    for (auto& [key, v] : refBefore) ASSERT_TRUE(refAfter.contains(key)) << "the action deleted " << key;
    ASSERT_GE(delta.size(), 2u) << "the action changes several values:\n" << Differences(refBefore, refAfter);
    ASSERT_GE(writes, static_cast<int64_t>(delta.size()));

    for (int64_t k = 0; k <= writes; ++k) {
        SCOPED_TRACE("killed after write " + std::to_string(k) + " of " + std::to_string(writes));
        Snap before;
        Run(c, k, before);
        Snap whole = before;
        for (auto& [key, v] : delta) whole[key] = v;
        Snap disk = SnapOf(eng::PreferenceStore(data.path() / "prefs.sqlite3"));
        bool none = disk == before, all = disk == whole;
        EXPECT_TRUE(none || all) << "part of the action is stored; against none:\n"
                                 << Differences(before, disk) << "against all of it:\n"
                                 << Differences(whole, disk);
        EXPECT_EQ(all, k == writes) << "the action is stored exactly when its last write reached the disk";

        // The restart goes on from what the file holds: the action is neither repeated nor completed.
        presets.clear();
        Start(c.ads);
        ASSERT_TRUE(RunUntil([this] { return InPlay(); })) << "the restart did not reach a level";
        Snap restarted = SnapOf(engine->prefs());
        for (auto& [key, v] : delta) {
            auto held = disk.find(key), now = restarted.find(key);
            ASSERT_EQ(now != restarted.end(), held != disk.end()) << key;
            if (held != disk.end()) {
                EXPECT_EQ(Print(now->second), Print(held->second)) << key;
            }
        }
        engine.reset();
    }
}

constexpr int kParing = 1;  // the cheapest coin knife, 250 coins
constexpr int kKatana = 8;  // a video knife, in the shop from level order 6

std::string ShopSlot(int i) {
    return "Canvas/ShopScreen/View/Panel/Slot" + std::string(i < 10 ? "0" : "") + std::to_string(i);
}
void OpenShop(KillDuringAnAction& t) { t.Tap("Canvas/MainMenuScreen/Shop"); }
void OpenMissions(KillDuringAnAction& t) { t.Tap("Canvas/MainMenuScreen/Missions"); }

INSTANTIATE_TEST_SUITE_P(
    PlayerActions, KillDuringAnAction,
    ::testing::Values(
        // Ownership, the current knife, the coins and the missions' knife counts.
        ActionCase{"CoinKnifePurchase", "offline",
                   [](KillDuringAnAction& t) {
                       t.Preset("Coins", 250);
                       t.Preset("isMission", 1);
                       t.Preset("VlevelCount", 2);
                   },
                   OpenShop, [](KillDuringAnAction& t) { t.Tap(ShopSlot(kParing)); }},
        // The coins, the claim, the meter's last step, the next group.
        ActionCase{"ThirdNormalClaim", "offline",
                   [](KillDuringAnAction& t) {
                       t.Preset("isMission", 1);
                       t.Preset("VlevelCount", 3);
                       t.Preset("normalPrizeCount", 2);
                   },
                   [](KillDuringAnAction& t) {
                       t.ReachNormalGroup();
                       OpenMissions(t);
                   },
                   [](KillDuringAnAction& t) { t.Tap("Canvas/MissionScreen/Card/Slot0/Claim"); }},
        // The coins, the claim and the daily meter a full group moves.
        ActionCase{"DailyGroupClaim", "offline",
                   [](KillDuringAnAction& t) {
                       t.Preset("isDailyMission", 1);
                       t.Preset("VlevelCount", 3);
                   },
                   [](KillDuringAnAction& t) {
                       t.ReachDailyGroup();
                       OpenMissions(t);
                       t.Tap("Canvas/DailyMissionScreen/Card/Slot0/Claim");
                       t.Tap("Canvas/DailyMissionScreen/Card/Slot1/Claim");
                   },
                   [](KillDuringAnAction& t) { t.Tap("Canvas/DailyMissionScreen/Card/Slot2/Claim"); }},
        // The last gift knife: owned, in the hand, counted, the gift count, the missions' end.
        ActionCase{"LastGiftCollected", "offline",
                   [](KillDuringAnAction& t) {
                       t.Preset("isMission", 1);
                       t.Preset("VlevelCount", 3);
                   },
                   [](KillDuringAnAction& t) {
                       int gifts = static_cast<int>(ShopManager::instance->GiftKnives.size());
                       t.Set("giftCount", gifts - 1);
                       t.Set("normalMissionID", gifts - 1);
                       t.Set("normalPrizeCount", 2);
                       t.ReachNormalGroup();
                       OpenMissions(t);
                       t.Tap("Canvas/MissionScreen/Card/Slot0/Claim");
                       t.RealSeconds(2.05);
                   },
                   [](KillDuringAnAction& t) { t.Tap("Canvas/GiftScreen/Collect"); }},
        // A video knife watched to the end: owned, in the hand, counted.
        ActionCase{"VideoKnifeWatched", "test",
                   [](KillDuringAnAction& t) {
                       t.Preset("levelOrder", 6);
                       t.Preset("isMission", 1);
                       t.Preset("VlevelCount", 2);
                   },
                   [](KillDuringAnAction& t) {
                       ASSERT_TRUE(t.RunUntil([] { return PublisherServices::IsRewardedVideoReady(); }, 600));
                       OpenShop(t);
                   },
                   [](KillDuringAnAction& t) {
                       t.Tap(ShopSlot(kKatana));
                       t.Frames(static_cast<int>(TestAdServices::kVideoSeconds * 90) + 20);
                       if (t.engine->world().Find("TestAdOverlay/Panel/Close")) t.Tap("TestAdOverlay/Panel/Close");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
