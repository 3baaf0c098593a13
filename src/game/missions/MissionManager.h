#pragma once
// The missions of the play scene: a daily and a normal set, each shown as a group of three
// consecutive tasks. Every counted game event (a band cut, a colour band, a balloon, a pinata, a
// mini-game solved, a knife bought or chosen) arrives through UpdateMissionCount, whoever raised
// it; a reached task is claimed for coins from its slot; claims fill the set's prize meter, and a
// full meter shows the next gift knife. Which set runs is the store's switch (isDailyMission,
// isMission). The daily groups move on when the daily period ends (TimeManager).
//
// The flow reads missionCompleted after a win to decide whether the mission screen opens before
// the level-end screens.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"
#include "game/missions/MissionRecords.h"
#include "game/shared/MissionType.h"
#include "game/shared/Progress.h"

namespace eng {
class Describer;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace twang {

class MissionManager : public eng::Component, public MissionProgress {
public:
    // One lives in each load of "Gameplay"; the newest one wins.
    static inline MissionManager* instance = nullptr;

    // The stored mission values (DAILYYMISSIONID ... GIFTCOUNT) come from MissionProgress.

    static constexpr int kGroupSize = 3;
    static constexpr int kDailyPrizeGroups = 7;
    static constexpr int kNormalPrizeClaims = 3;

    // ---- Layout ------------------------------------------------------------------------------------
    std::vector<DailyMissions> dailyMissions;
    std::vector<NormalMissions> normalMissions;
    std::vector<MissionSlots> dailyMissionSlots;
    std::vector<MissionSlots> normalMissionSlot;
    eng::Image* DailyPrizeFill = nullptr;
    eng::Image* NormalPrizeFill = nullptr;
    eng::Text* DailyPrizeText = nullptr;
    eng::Text* NormalPrizeText = nullptr;
    // The coin that flies from a slot when its prize is claimed.
    eng::SceneObject* dailyCoin = nullptr;
    eng::SceneObject* normalCoin = nullptr;
    // The gift screen's line with the next gift knife's name.
    eng::Text* giftName = nullptr;
    // A mark on the HUD's mission button while a reached task waits to be claimed.
    eng::SceneObject* missionBadge = nullptr;

    // ---- Run time ----------------------------------------------------------------------------------
    int startDailyMission = 0, endDailyMission = 2;
    int startNormalMission = 0, endNormalMission = 2;
    // A task reached its target during this scene and is not yet claimed.
    bool missionCompleted = false;

    void Describe(eng::Describer& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Callers pass the kind twice: the daily and the normal set count the same events.
    void UpdateMissionCount(MissionType daily, MissionType normal);
    // The same for an event that happened when LEVELCOUNT was `levelCount` (a cut whose piece
    // counts a frame later, after the win it decided has counted the level).
    void UpdateMissionCount(MissionType daily, MissionType normal, int levelCount);
    // Bound to the slots' claim controls; `id` is the slot (0 to 2).
    void ClaimPrizeDailyMission(int id);
    void ClaimPrizeNormalMission(int id);
    // Picks the current groups from the store and redraws the meters and the slots.
    void CheckMissionID();
    void SetUI();
    // The daily period ended: the next daily group; after the last one, the first again with
    // every daily task's progress wiped.
    void ResetDailyMissions();
    // Every task of the current group is claimed.
    bool CheckDailyMissionCompletions() const;
    bool CheckNormalMissionCompletions() const;
    eng::Sequence UnlockPrize();
    eng::Sequence CoinAnim(eng::SceneObject* anim, eng::SceneObject* at);

    int DailyGroups() const { return static_cast<int>(dailyMissions.size()) / kGroupSize; }
    int NormalGroups() const { return static_cast<int>(normalMissions.size()) / kGroupSize; }
    // A reached task of a running set waits to be claimed.
    bool ClaimWaiting() const;
    // The same for one set (false while that set is switched off).
    bool DailyClaimWaiting() const;
    bool NormalClaimWaiting() const;

    // How often `type` was raised in this scene (before the level-count rule), by set.
    int DailyCount(MissionType type) const { return daily_[Index(type)]; }
    int NormalCount(MissionType type) const { return normal_[Index(type)]; }

private:
    template <class M>
    void Count(std::vector<M>& list, int start, MissionType type);
    template <class M>
    void DrawSlots(std::vector<M>& list, std::vector<MissionSlots>& slots, int start);
    template <class M>
    bool AllClaimed(const std::vector<M>& list, int start) const;
    template <class M>
    bool Claim(std::vector<M>& list, std::vector<MissionSlots>& slots, int start, int id, eng::SceneObject* coin);
    // Brings the stored groups and meters back into range and sets the group starts.
    void ReadGroups();
    void UpdateDailyPrizeCount();
    void UpdateNormalPrizeCount();
    // A full meter: the gift screen comes, in this scene or, after a reload, in the next one.
    void OweGift();

    static constexpr size_t kKinds = static_cast<size_t>(MissionType::FloatingKnife) + 1;
    static size_t Index(MissionType t) { return static_cast<size_t>(t) < kKinds ? static_cast<size_t>(t) : 0; }
    std::array<int, kKinds> daily_{};
    std::array<int, kKinds> normal_{};
};

}  // namespace twang
