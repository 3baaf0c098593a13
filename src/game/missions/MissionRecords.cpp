/*
 * Keeps a mission's progress and claim in the preference store and leaves a copy of the last value
 * in the record. BindKeys has to run before the accessors: with an empty key, as with no current
 * store, reads give 0 and writes reach the copy alone.
 */
#include "game/missions/MissionRecords.h"

#include <algorithm>

#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shared/Progress.h"

namespace twang {

void MissionRecord::Describe(eng::Describer& d) {
    d.field("missionId", missionId);
    d.field("Task", Task);
    d.field("totalCount", totalCount);
    d.field("currentCount", currentCount);
    d.field("cash", cash);
    d.field("Completed", Completed);
    d.field("missionType", missionType);
}

// The id must have its final value by now, since a later change to it would leave the record on
// the old keys.
void MissionRecord::BindKeys(const char* prefix) {
    countKey_ = MissionProgress::CountKey(prefix, missionId);
    completedKey_ = MissionProgress::CompletedKey(prefix, missionId);
}

int MissionRecord::CURRENTCOUNT() const {
    const eng::PreferenceStore* s = eng::PreferenceStore::Current();
    int v = s && !countKey_.empty() ? s->GetInt(countKey_) : 0;
    // A stored -4 comes back as 0, but the store itself keeps the -4 until the next write.
    currentCount = std::max(0, v);
    return currentCount;
}

void MissionRecord::CURRENTCOUNT(int v) {
    // With no store or key the new value lasts just until the next read, which sets the mirror
    // back to 0.
    currentCount = v;
    if (eng::PreferenceStore* s = eng::PreferenceStore::Current(); s && !countKey_.empty()) s->SetInt(countKey_, v);
}

int MissionRecord::COMPLETED() const {
    const eng::PreferenceStore* s = eng::PreferenceStore::Current();
    // Not clamped: Claimed() compares with exactly 1, so any other stored number reads as
    // unclaimed.
    Completed = s && !completedKey_.empty() ? s->GetInt(completedKey_) : 0;
    return Completed;
}

void MissionRecord::COMPLETED(int v) {
    Completed = v;
    if (eng::PreferenceStore* s = eng::PreferenceStore::Current(); s && !completedKey_.empty())
        s->SetInt(completedKey_, v);
}

void MissionSlots::Describe(eng::Describer& d) {
    d.field("missionsText", missionsText);
    d.field("CoinText", CoinText);
    d.field("barFill", barFill);
    d.field("Progress", Progress);
    d.field("ClaimButton", ClaimButton);
    d.field("Completed", Completed);
    d.field("missionButton", missionButton);
}

}  // namespace twang
