#pragma once
// The missions of the play scene. Every counted game event (a band cut, a colour band, a balloon,
// a pinata, a mini-game solved, a knife bought) arrives here through UpdateMissionCount, whoever
// raised it; the flow reads missionCompleted after a win to decide whether the mission screen
// opens before the level-end screens.
//
// The mission records, their screens and the daily period build on this; until a scene's records
// are loaded the manager keeps the scene's tally per event, which is what the records count from.
#include <array>

#include "engine/core/Component.h"
#include "game/shared/MissionType.h"
#include "game/shared/Stored.h"

namespace eng {
class Describer;
}

namespace twang {

class MissionManager : public eng::Component {
public:
    // One lives in each load of "Gameplay"; the newest one wins.
    static inline MissionManager* instance = nullptr;

    // The normal mission group the player is on; gift knives unlock by it.
    static inline StoredInt NORMALMISSIONID{"normalMissionID"};

    // A task reached its target during this scene and is not yet claimed.
    bool missionCompleted = false;

    void Describe(eng::Describer& d);
    void Awake() override;
    void OnDestroy() override;

    // Callers pass the kind twice: the daily and the normal set count the same events.
    void UpdateMissionCount(MissionType daily, MissionType normal);

    // How often `type` was counted in this scene by the daily and by the normal set.
    int DailyCount(MissionType type) const { return daily_[Index(type)]; }
    int NormalCount(MissionType type) const { return normal_[Index(type)]; }

private:
    static constexpr size_t kKinds = static_cast<size_t>(MissionType::FloatingKnife) + 1;
    static size_t Index(MissionType t) { return static_cast<size_t>(t) < kKinds ? static_cast<size_t>(t) : 0; }
    std::array<int, kKinds> daily_{};
    std::array<int, kKinds> normal_{};
};

}  // namespace twang
