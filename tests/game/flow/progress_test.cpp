// The stored progress: every property reads and writes its key in the preference store, and the
// keys are the save format of players' devices.
#include <gtest/gtest.h>

#include "engine/store/PreferenceStore.h"
#include "game/flow/LevelManager.h"
#include "support/TempDir.h"

using namespace twang;
using L = LevelManager;

namespace {

// Checks that the static properties of LevelManager are thin views on whichever preference store
// is current, so that the key strings stay fixed and values outlive the store object. Each test
// makes a local store current, writes on one side and reads on the other, then clears the current
// pointer before that store is destroyed. The checks here are EXPECTs, which do not return early,
// so the clearing line is still reached after a failure.
struct KeyCase {
    StoredInt* property;
    const char* key;
};

TEST(Progress, EveryPropertyUsesItsSaveKey) {
    const KeyCase ints[] = {{&L::LEVELCOUNT, "VlevelCount"},
                            {&L::LEVELORDER, "levelOrder"},
                            {&L::CURRENTLEVEL, "VLevel"},
                            {&L::LEVELLABELSHIFT, "levelLabelShift"},
                            {&L::TOTALLEVELCOUNT, "VTotalLevel"},
                            {&L::MINIGAMECOUNT, "VMiniGameCount"},
                            {&L::TOTALMINICOUNT, "VtotalMiniCount"},
                            {&L::CHESTLEVELCOUNT, "VchestLevelCount"},
                            {&L::CHESTCOUNT, "ChestCount"},
                            {&L::ENABLECHEST, "EnableChest"},
                            {&L::CURRENTMYSTERYLEVEL, "currentMysteryLevel"},
                            {&L::MYSTERYLEVELCOUNT, "mystertLevelCount"},
                            {&L::MYSTERYCOUNT, "mysteryCount"},
                            {&L::MYSTERYLEVEL, "MysteryLevel"},
                            {&L::MLFAILED, "mlFailed"},
                            {&L::CURRENTRESCUELEVEL, "currentRescueLevel"},
                            {&L::RESCUELEVEL, "checkRescueLevel"},
                            {&L::COINSCOUNT, "Coins"},
                            {&L::CURRENTKNIFE, "CurrentKnife"},
                            {&L::OLDKNIFE, "oldKnife"},
                            {&L::RV_KNIFECOUNT, "RV_KnifeCount"},
                            {&L::KNIFECOUNT, "knifeCount"},
                            {&L::SPKNIFE, "checkSPKnife"},
                            {&L::PHASE, "phase"},
                            {&L::MUTE, "Mute"},
                            {&L::VIBRATE, "Vibrate"},
                            {&L::DEFAULTSETTINGS, "isDefault"},
                            {&L::TIMESET, "TimeSet"},
                            {&L::KNIFETEASER, "isknifeTeaser"},
                            {&L::PLAYABLERV, "isplayableRV"},
                            {&L::FLOATINGRV, "isfloatingknife"},
                            {&L::MOREPINATA, "isMorePinata"},
                            {&L::MOREKNIFE, "isMoreKnife"},
                            {&L::ANIMATEDRV, "isAnimatedRVBUtton"},
                            {&L::ADNOTREADY, "isAdNotReady"},
                            {&L::TRIPLECOIN, "isTripleCoin"},
                            {&L::MISSION, "isMission"},
                            {&L::DAILYMISSION, "isDailyMission"},
                            {&L::WEAPONSELECT, "isWeaponSelect"}};
    eng::PreferenceStore store;
    eng::PreferenceStore::SetCurrent(&store);
    // Every row gets its own number, so a property bound to a neighbour's key shows up as a wrong
    // value. The first row writes 1 and then 101, the second 2 and then 102.
    int n = 1;
    for (const KeyCase& c : ints) {
        EXPECT_EQ(static_cast<int>(*c.property), 0) << c.key << ": absent reads 0";
        *c.property = n;
        EXPECT_EQ(store.GetInt(c.key), n) << c.key;
        // This write goes around the property. The added 100 exceeds the number of rows, so a
        // stale n cannot pass for the new value of this or another row.
        store.SetInt(c.key, n + 100);
        EXPECT_EQ(static_cast<int>(*c.property), n + 100) << c.key << ": read afresh, never cached";
        ++n;
    }
    // Must run before the string properties below are written, since their keys would add to the
    // count. Two rows sharing one key would leave the snapshot smaller than the table.
    EXPECT_EQ(store.Snapshot().size(), std::size(ints)) << "no two properties share a key";

    const std::pair<StoredString*, const char*> texts[] = {
        {&L::LEVELSTARTTYPE, "levelStartType"}, {&L::STARTTIME, "StartTime"}, {&L::ENDTIME, "EndTime"}};
    for (auto& [property, key] : texts) {
        EXPECT_EQ(property->get(), "") << key;
        *property = "x";
        EXPECT_EQ(store.GetString(key), "x") << key;
    }
    eng::PreferenceStore::SetCurrent(nullptr);
}

TEST(Progress, ValuesSurviveARestartOfTheStore) {
    testing_support::TempDir dir;
    {
        eng::PreferenceStore store(dir.path() / "prefs.sqlite3");
        eng::PreferenceStore::SetCurrent(&store);
        L::COINSCOUNT = 140;
        // Two separate increments make the second one read back what the first stored: absent
        // counts as 0, then 1, then 2.
        L::LEVELCOUNT += 1;
        L::LEVELCOUNT += 1;
        EXPECT_EQ(static_cast<int>(L::COINSCOUNT), 140) << "visible in the same frame";
        eng::PreferenceStore::SetCurrent(nullptr);
    }
    // The first store went out of scope with the block above, so this one can know the values only
    // from the file at the same path.
    eng::PreferenceStore store(dir.path() / "prefs.sqlite3");
    eng::PreferenceStore::SetCurrent(&store);
    EXPECT_EQ(static_cast<int>(L::COINSCOUNT), 140);
    EXPECT_EQ(static_cast<int>(L::LEVELCOUNT), 2);
    eng::PreferenceStore::SetCurrent(nullptr);
}

TEST(Progress, StartTypeTakesOnlyTheTwoCodes) {
    eng::PreferenceStore store;
    eng::PreferenceStore::SetCurrent(&store);
    LevelManager::UpdateLevelStartType(1);
    EXPECT_EQ(store.GetString("levelStartType"), "retry");
    // An unknown code must leave the stored text alone. Trying 7 while "retry" is held tells
    // "unchanged" apart from both a cleared value and a fallback to "new".
    LevelManager::UpdateLevelStartType(7);
    EXPECT_EQ(store.GetString("levelStartType"), "retry");
    LevelManager::UpdateLevelStartType(0);
    EXPECT_EQ(store.GetString("levelStartType"), "new");
    eng::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
