#pragma once
// Every lasting value of the player's progress, declared once: the key each is stored under and
// the kind of value it holds. The keys are the save format, spelled exactly as the shipped game
// stored them, misspellings included ("mystertLevelCount", "isAnimatedRVBUtton"): never rename one.
//
// LevelManager and MissionManager hand these on under their own names (LevelManager::COINSCOUNT,
// MissionManager::GIFTCOUNT), the names the game's design gives them; code that only reads or
// writes a value includes this header and names it through Progress (or MissionProgress) without
// pulling in the level loader. Each read goes to the store and each write is committed at once
// (Stored.h), with or without a LevelManager in the world.
#include <string>

#include "game/shared/Stored.h"

namespace twang {

struct Progress {
    // ---- Progress --------------------------------------------------------------------------
    // "Vl" here beside the "VL" of VLevel: the keys' kept spelling.
    static inline StoredInt LEVELCOUNT{"VlevelCount"};  // levels won, chest levels included
    static inline StoredInt LEVELORDER{"levelOrder"};   // numbered levels won
    static inline StoredInt CURRENTLEVEL{"VLevel"};     // next ordinary template
    // How far the numbered levels' labels run ahead of LEVELORDER (or behind it): a level-select
    // jump numbers the level chosen and those after it, but wins nothing, since LEVELORDER also
    // unlocks knives.
    static inline StoredInt LEVELLABELSHIFT{"levelLabelShift"};
    static inline StoredInt TOTALLEVELCOUNT{"VTotalLevel"};   // ordinary wins since the last mini-game
    static inline StoredInt MINIGAMECOUNT{"VMiniGameCount"};  // next mini-game template
    static inline StoredInt TOTALMINICOUNT{"VtotalMiniCount"};
    static inline StoredInt CHESTLEVELCOUNT{"VchestLevelCount"};  // next chest record; chest levels won
    static inline StoredInt CHESTCOUNT{"ChestCount"};             // wins towards the next chest level
    static inline StoredInt ENABLECHEST{"EnableChest"};           // 1: the next level is a chest level
    static inline StoredInt CURRENTMYSTERYLEVEL{"currentMysteryLevel"};
    static inline StoredInt MYSTERYLEVELCOUNT{"mystertLevelCount"};  // mystery offers shown; the key's kept spelling
    static inline StoredInt MYSTERYCOUNT{"mysteryCount"};            // move-ons towards the next offer
    static inline StoredInt MYSTERYLEVEL{"MysteryLevel"};            // 1: the next scene plays a mystery level
    static inline StoredInt MLFAILED{"mlFailed"};
    static inline StoredInt CURRENTRESCUELEVEL{"currentRescueLevel"};  // from 1
    static inline StoredInt RESCUELEVEL{"checkRescueLevel"};           // 1: the next scene plays a rescue level
    static inline StoredInt COINSCOUNT{"Coins"};
    static inline StoredInt CURRENTKNIFE{"CurrentKnife"};
    static inline StoredInt OLDKNIFE{"oldKnife"};            // the knife before a one-level trial
    static inline StoredInt RV_KNIFECOUNT{"RV_KnifeCount"};  // video knives unlocked
    static inline StoredInt KNIFECOUNT{"knifeCount"};        // steps of the knife meter
    static inline StoredInt SPKNIFE{"checkSPKnife"};
    static inline StoredString LEVELSTARTTYPE{"levelStartType"};  // "new" or "retry"
    static inline StoredInt PHASE{"phase"};
    // Non-zero means off, for both (the first start switches vibration off: UIController::Awake).
    static inline StoredInt MUTE{"Mute"};
    static inline StoredInt VIBRATE{"Vibrate"};
    static inline StoredInt DEFAULTSETTINGS{"isDefault"};
    static inline StoredString STARTTIME{"StartTime"};  // the daily missions' period
    static inline StoredString ENDTIME{"EndTime"};
    static inline StoredInt TIMESET{"TimeSet"};

    // ---- Feature switches (1 on, 0 off) ----------------------------------------------------
    static inline StoredInt KNIFETEASER{"isknifeTeaser"};
    static inline StoredInt PLAYABLERV{"isplayableRV"};
    static inline StoredInt FLOATINGRV{"isfloatingknife"};
    static inline StoredInt MOREPINATA{"isMorePinata"};
    static inline StoredInt MOREKNIFE{"isMoreKnife"};
    static inline StoredInt ANIMATEDRV{"isAnimatedRVBUtton"};  // the key's kept spelling
    static inline StoredInt ADNOTREADY{"isAdNotReady"};
    static inline StoredInt TRIPLECOIN{"isTripleCoin"};
    static inline StoredInt MISSION{"isMission"};
    static inline StoredInt DAILYMISSION{"isDailyMission"};
    static inline StoredInt WEAPONSELECT{"isWeaponSelect"};

    // The label a numbered level shows: the numbered levels won, plus one, shifted by the last
    // level-select jump; never below 1, whatever the store holds.
    static long long LevelLabelNumber() {
        long long n = static_cast<long long>(LEVELORDER) + 1 + static_cast<long long>(LEVELLABELSHIFT);
        return n < 1 ? 1 : n;
    }
    // A level-select jump to ordinary level `level` (counted from 1): it and the levels after it
    // are numbered from there on. Part of the jump's own commit.
    static void NumberFrom(int level) { LEVELLABELSHIFT = level - 1 - LEVELORDER; }

    // ---- One key per item ------------------------------------------------------------------
    // 1 once the knife of catalogue id `id` is owned.
    static std::string KnifeOwnedKey(int id) { return "Knife" + std::to_string(id); }
};

struct MissionProgress {
    // The doubled Y of DAILYYMISSIONID is the name the game's design spells.
    static inline StoredInt DAILYYMISSIONID{"dailyMissionID"};     // current daily group
    static inline StoredInt NORMALMISSIONID{"normalMissionID"};    // current normal group
    static inline StoredInt DAILYPRIZECOUNT{"dailyPrizeCount"};    // fully claimed daily groups, 0 to 6
    static inline StoredInt NORMALPRIZECOUNT{"normalPrizeCount"};  // normal claims, 0 to 2
    static inline StoredInt GIFTCOUNT{"giftCount"};                // gift knives collected

    // Each mission record keeps its count and its claim under its set's prefix ("dm_" daily,
    // "m_" normal) and its id: "dm_7_currentCount", "m_7_Completed".
    static std::string CountKey(const char* prefix, int missionId) {
        return prefix + std::to_string(missionId) + "_currentCount";
    }
    static std::string CompletedKey(const char* prefix, int missionId) {
        return prefix + std::to_string(missionId) + "_Completed";
    }
};

}  // namespace twang
