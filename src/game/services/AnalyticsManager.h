#pragma once
// Game events turned into analytics reports. Holds no state of its own: each operation builds
// one parameter record (keys in the order the reports define, absent values as nulls) and sends
// one report through PublisherServices. Level starts, completions and failures are mission
// reports; everything else is a named event. It also keeps the start type ("new" or "retry")
// that the mission reports carry.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace twang {

class AnalyticsManager : public eng::Component {
public:
    static inline AnalyticsManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void LevelStart(const std::string& levelType, int levelID);
    void LevelComplete(const std::string& levelType, int levelID);
    void LevelFailed(const std::string& levelType, int levelID);
    void UI_Interaction(const std::string& UI_Button);
    void ItemSelect(int itemIndex, const std::string& knifeType, const std::optional<std::string>& knifeName);
    void ItemEligible(int itemIndex, const std::string& knifeType, const std::optional<std::string>& knifeName);
    // `itemName` is absent (reported as null) for the offers that grant no item.
    void RVImpression(const std::string& location, int lastMissionID, const std::optional<std::string>& itemName);
    void RVKnifeImpression(const std::string& location, int lastMissionID, const std::optional<std::string>& knifeName);
    void RVClicked(const std::string& location, int lastMissionID, const std::optional<std::string>& itemName);
    void RVKnifeClicked(const std::string& location, int lastMissionID, const std::optional<std::string>& knifeName);
    void RVWatched(const std::string& location, int lastMissionID, const std::optional<std::string>& itemName);
    void RVKnifeWatched(const std::string& location, int lastMissionID, const std::optional<std::string>& knifeName);
    void ML_Started(int level, const std::string& levelType);
    void ML_Completed(int level, const std::string& levelType);
    void ML_Failed(int level, const std::string& levelType);
    void ML_Skipped(int level, const std::string& levelType);
    void OptionsLevelStarted();
};

}  // namespace twang
