#include "game/missions/MissionManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Registry.h"

namespace twang {

ENG_COMPONENT(MissionManager);

void MissionManager::Describe(eng::Describer& d) { d.field("missionCompleted", missionCompleted); }

void MissionManager::Awake() { eng::ClaimInstance(instance, this); }

void MissionManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void MissionManager::UpdateMissionCount(MissionType daily, MissionType normal) {
    daily_[Index(daily)] += 1;
    normal_[Index(normal)] += 1;
}

}  // namespace twang
