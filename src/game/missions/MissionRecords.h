#pragma once
// The mission records of the layout and the slots that show them.
//
// A mission's progress and its claim live in the preference store under keys made from the set's
// prefix and the mission's id ("dm_7_currentCount", "m_7_Completed"); the record's own
// currentCount and Completed only mirror the last value read or written, for the debugger.
#include <string>

#include "engine/core/Registry.h"
#include "game/shared/MissionType.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace twang {

struct MissionRecord {
    int missionId = 0;
    // A phrase key; "{0}" in the translation stands for the target ("Cut {0} red bands").
    std::string Task;
    int totalCount = 1;
    mutable int currentCount = 0;  // mirror of CURRENTCOUNT
    int cash = 0;
    mutable int Completed = 0;  // mirror of COMPLETED
    MissionType missionType = MissionType::Rubberband;

    void Describe(eng::Describer& d);
    // Makes the two store keys from the set's prefix and the id; once, when the list is loaded.
    void BindKeys(const char* prefix);

    // Events counted so far, never below 0 (a damaged store reads as no progress).
    int CURRENTCOUNT() const;
    void CURRENTCOUNT(int v);
    // 1 once the prize was claimed.
    int COMPLETED() const;
    void COMPLETED(int v);

    bool Reached() const { return CURRENTCOUNT() >= Target(); }
    bool Claimed() const { return COMPLETED() == 1; }
    // A target below 1 in the layout would be reached before anything happened.
    int Target() const { return totalCount < 1 ? 1 : totalCount; }

    const std::string& countKey() const { return countKey_; }
    const std::string& completedKey() const { return completedKey_; }

private:
    std::string countKey_, completedKey_;
};

struct DailyMissions : MissionRecord {
    static constexpr const char* kPrefix = "dm_";
};
struct NormalMissions : MissionRecord {
    static constexpr const char* kPrefix = "m_";
};

// One on-screen slot of a mission screen.
struct MissionSlots {
    eng::Text* missionsText = nullptr;
    eng::Text* CoinText = nullptr;
    eng::Image* barFill = nullptr;
    eng::Text* Progress = nullptr;
    eng::SceneObject* ClaimButton = nullptr;
    eng::SceneObject* Completed = nullptr;  // the claimed mark
    eng::Button* missionButton = nullptr;   // the claim control's button
    // What the texts were last written from: the same task, count and phrases write the same
    // texts, so a redraw that changes nothing here (the other set's turnover) builds no strings.
    size_t shownMission = static_cast<size_t>(-1);
    int shownCount = -1;
    unsigned shownPhrases = 0;

    void Describe(eng::Describer& d);
};

}  // namespace twang
