/*
 * Builds one JSON record for a game moment and hands it to PublisherServices, either as a mission
 * report with a level number or as a named event. Small helpers fix the keys, so related reports
 * share one shape. Mission records read LevelManager::LEVELSTARTTYPE at the moment they are built,
 * which makes order matter: LevelStart fills it before building, and LevelComplete resets it after
 * sending. Reports that end a level first ask LevelManager to send its start.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Instance.h"
#include "engine/core/Json.h"
#include "engine/core/Registry.h"
#include "game/flow/LevelManager.h"
#include "game/services/PublisherServices.h"

namespace twang {

ENG_COMPONENT(AnalyticsManager);

namespace {

// An absent name becomes a JSON null, so the key stays in the record; an empty name stays an empty
// string.
eng::Json Name(const std::optional<std::string>& v) { return v ? eng::Json(*v) : eng::Json(nullptr); }

// The start type is read from the stored value here, not passed in, so a caller must build the
// record before changing that value.
eng::Json MissionParams(const std::string& levelType) {
    eng::Json p = eng::Json::object();
    p["missionType"] = levelType;
    p["missionStartedType"] = LevelManager::LEVELSTARTTYPE.get();
    return p;
}

eng::Json ItemParams(int itemIndex, const std::string& type, const std::optional<std::string>& name) {
    eng::Json p = eng::Json::object();
    p["itemIndex"] = itemIndex;
    p["type"] = type;
    p["itemName"] = Name(name);
    return p;
}

// `adReady` is asked when the report is built, not when the offer first appeared. Without
// `withReadiness` the key is left out altogether instead of being sent as null.
eng::Json OfferParams(const std::string& location, int lastMissionID, const std::optional<std::string>& name,
                      bool withReadiness) {
    eng::Json p = eng::Json::object();
    p["location"] = location;
    if (withReadiness) p["adReady"] = PublisherServices::IsRewardedVideoReady();
    p["lastMissionID"] = lastMissionID;
    p["itemName"] = Name(name);
    return p;
}

// Both values come from the caller; LEVELSTARTTYPE plays no part in this record.
eng::Json MysteryParams(int level, const std::string& levelType) {
    eng::Json p = eng::Json::object();
    p["ID"] = level;
    p["missionStartedType"] = levelType;
    return p;
}

}  // namespace

// The component that already holds `instance` does nothing here. Otherwise its object is kept
// across scene loads before it claims the place.
void AnalyticsManager::Awake() {
    if (instance != this) {
        gameObject->world()->DontDestroyOnLoad(gameObject);
        eng::ClaimInstance(instance, this);
    }
}

void AnalyticsManager::OnDestroy() { eng::ReleaseInstance(instance, this); }

void AnalyticsManager::LevelStart(const std::string& levelType, int levelID) {
    // Must run before MissionParams reads the type, or the first start report would carry an empty
    // one.
    if (LevelManager::LEVELSTARTTYPE.empty()) LevelManager::UpdateLevelStartType(0);
    PublisherServices::ReportMissionStarted(levelID, MissionParams(levelType));
}

namespace {
// A level's end report never comes before its start report: a level won inside the start's short
// wait (or while a screen holds game time) sends the start first.
void LevelStartFirst() {
    // With no LevelManager there is no start to send, and the end report goes out alone.
    if (LevelManager* lm = LevelManager::instance) lm->SendLevelStart();
}
}  // namespace

// The report is sent before the type is reset: a level won on a second try still reports "retry",
// and the reset then applies to the next start.
void AnalyticsManager::LevelComplete(const std::string& levelType, int levelID) {
    LevelStartFirst();
    PublisherServices::ReportMissionCompleted(levelID, MissionParams(levelType));
    // The report itself puts the start type back to "new": the one value a won level changes
    // outside GameManager::StoreLevelResult, before the win is decided.
    if (!(LevelManager::LEVELSTARTTYPE == "new")) LevelManager::UpdateLevelStartType(0);
}

void AnalyticsManager::LevelFailed(const std::string& levelType, int levelID) {
    LevelStartFirst();
    // Carries the start type of the attempt that failed; the state machine stores "retry" after.
    PublisherServices::ReportMissionFailed(levelID, MissionParams(levelType));
}

void AnalyticsManager::UI_Interaction(const std::string& UI_Button) {
    eng::Json p = eng::Json::object();
    p["button_name"] = UI_Button;
    PublisherServices::ReportEvent("ui_interaction", p);
}

void AnalyticsManager::ItemSelect(int itemIndex, const std::string& knifeType,
                                  const std::optional<std::string>& knifeName) {
    PublisherServices::ReportEvent("itemChosen", ItemParams(itemIndex, knifeType, knifeName));
}

void AnalyticsManager::ItemEligible(int itemIndex, const std::string& knifeType,
                                    const std::optional<std::string>& knifeName) {
    PublisherServices::ReportEvent("itemEligible", ItemParams(itemIndex, knifeType, knifeName));
}

void AnalyticsManager::RVImpression(const std::string& location, int lastMissionID,
                                    const std::optional<std::string>& itemName) {
    PublisherServices::ReportEvent("rvImpression", OfferParams(location, lastMissionID, itemName, true));
}
// The knife variants send the same events as the general ones, with the knife's name as
// `itemName`; a change to the general form reaches both.
void AnalyticsManager::RVKnifeImpression(const std::string& location, int lastMissionID,
                                         const std::optional<std::string>& knifeName) {
    RVImpression(location, lastMissionID, knifeName);
}
void AnalyticsManager::RVClicked(const std::string& location, int lastMissionID,
                                 const std::optional<std::string>& itemName) {
    PublisherServices::ReportEvent("rvClicked", OfferParams(location, lastMissionID, itemName, true));
}
void AnalyticsManager::RVKnifeClicked(const std::string& location, int lastMissionID,
                                      const std::optional<std::string>& knifeName) {
    RVClicked(location, lastMissionID, knifeName);
}
// A watched video has no use for the readiness question, so this record lacks `adReady`, unlike
// the impression and the click.
void AnalyticsManager::RVWatched(const std::string& location, int lastMissionID,
                                 const std::optional<std::string>& itemName) {
    PublisherServices::ReportEvent("rvWatched", OfferParams(location, lastMissionID, itemName, false));
}
void AnalyticsManager::RVKnifeWatched(const std::string& location, int lastMissionID,
                                      const std::optional<std::string>& knifeName) {
    RVWatched(location, lastMissionID, knifeName);
}

// Starting and skipping do not call LevelStartFirst; completing and failing do.
void AnalyticsManager::ML_Started(int level, const std::string& levelType) {
    PublisherServices::ReportEvent("mysteryLevelStarted", MysteryParams(level, levelType));
}
void AnalyticsManager::ML_Completed(int level, const std::string& levelType) {
    LevelStartFirst();
    PublisherServices::ReportEvent("mysteryLevelCompleted", MysteryParams(level, levelType));
}
void AnalyticsManager::ML_Failed(int level, const std::string& levelType) {
    LevelStartFirst();
    PublisherServices::ReportEvent("mysteryLevelFailed", MysteryParams(level, levelType));
}
void AnalyticsManager::ML_Skipped(int level, const std::string& levelType) {
    PublisherServices::ReportEvent("mysteryLevelSkipped", MysteryParams(level, levelType));
}

// The null becomes the report's `params`, so the written line still has that key, with a null
// value.
void AnalyticsManager::OptionsLevelStarted() { PublisherServices::ReportEvent("optionalMissionStarted", nullptr); }

}  // namespace twang
