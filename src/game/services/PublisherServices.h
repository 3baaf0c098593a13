#pragma once
// The one door to the publisher's services: adverts, analytics, remote values, rating, privacy
// screens, connectivity and the back key. The game calls it from the main thread only; every
// callback also comes on the main thread, from the frame loop.
//
// Behind the door sits one backend, chosen at start (--ads):
//   offline  no video is ever ready, no interstitial is shown (`next` runs at once), the network
//            is always there, no privacy settings are needed, every remote value is its default
//            unless remote.json gives one, and "remote values ready" is raised once "Level" has
//            loaded;
//   test     a simulated ad network for playing every offer on a desktop (TestAdServices.h).
// Analytics reports go to the run's report list (a window of the latest) and, when a data folder is given, to
// <data-dir>/analytics.jsonl, one JSON line per report (with analytics.jsonl.1 before it once it
// has filled).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/JsonReader.h"

namespace eng {
class Engine;
}

namespace twang {

// One analytics report as it was sent.
struct AnalyticsReport {
    enum class Kind { MissionStarted, MissionCompleted, MissionFailed, Event };
    Kind kind = Kind::Event;
    int level = 0;     // mission reports
    std::string name;  // events
    eng::Json params;  // an ordered record, or null when the report carries none
    int64_t frame = 0;
    std::string time;  // UTC, ISO 8601 with milliseconds
    eng::Json ToJson() const;
    static const char* KindName(Kind k);
};

// Where reports go besides the run's list.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsReport& r) = 0;
};

// Appends JSON lines to a file; a file that cannot be written is logged once and skipped. The file
// is held to kMaxBytes: past it, it becomes `<file>.1` (the older one goes) and a new one starts
// (about 425 bytes a level: some 2,400 levels a file). platform::ReadLineLog reads both back.
class FileAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr uint64_t kMaxBytes = 1u << 20;
    explicit FileAnalyticsSink(std::filesystem::path file);
    ~FileAnalyticsSink() override;
    void Write(const AnalyticsReport& r) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// What a backend does; the facade adds the reports, remote values and events around it.
class ServicesBackend {
public:
    virtual ~ServicesBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsRewardedVideoReady() = 0;
    // Whether a rewarded video can ever become ready; a backend without an ad network never has one.
    virtual bool ServesVideos() const { return true; }
    virtual void PlayRewardedVideo(const std::string& location, std::function<void(bool)> done) = 0;
    virtual void PlayInterstitial(const std::string& location, std::function<void()> next) = 0;
    virtual bool HasInternet() = 0;
    virtual void PromptRateUs() = 0;
    virtual void OpenRateUs() = 0;
    virtual bool NeedsPrivacySettings() = 0;
    virtual void OpenPrivacySettings() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenTermsOfUse() = 0;
    virtual bool HandleBack() = 0;
    // Each frame, after the game's updates (real seconds of the frame).
    virtual void Tick(float /*unscaledDt*/) {}
    // A scene finished loading.
    virtual void SceneLoaded(const std::string& /*name*/) {}
    // The engine is going away: drop everything that lives in its world.
    virtual void Shutdown() {}
};

struct ServicesConfig {
    std::string ads = "offline";          // "offline" or "test"
    bool offlineNetwork = false;          // test backend: HasInternet() answers false
    bool videoFill = true;                // test backend: false, no rewarded video is ever ready
    std::filesystem::path analyticsFile;  // empty: reports stay in memory
    std::filesystem::path remoteFile;     // empty or absent: every remote value is its default
};

class PublisherServices {
public:
    // Adverts.
    static bool IsRewardedVideoReady();
    // False when no video will ever be ready: an offer is not made at all then.
    static bool ServesVideos();
    // `done` runs exactly once: true grants the reward; false (at once when no video starts) none.
    static void PlayRewardedVideo(const std::string& location, std::function<void(bool)> done);
    // `next` runs exactly once, when the advert has closed or at once when none was shown.
    static void PlayInterstitial(const std::string& location, std::function<void()> next);
    static bool HasInternet();

    // Rating and privacy screens.
    static void PromptRateUs();
    static void OpenRateUs();
    static bool NeedsPrivacySettings();
    static void OpenPrivacySettings();
    static void OpenPrivacyPolicy();
    static void OpenTermsOfUse();
    // True when the back key was taken by a screen of the services.
    static bool HandleBack();

    // Analytics: `params` is an ordered record of text keys to integers, booleans, strings or
    // nulls, or null for a report without a dictionary.
    static void ReportMissionStarted(int level, const eng::Json& params);
    static void ReportMissionCompleted(int level, const eng::Json& params);
    static void ReportMissionFailed(int level, const eng::Json& params);
    static void ReportEvent(const std::string& name, const eng::Json& params = nullptr);
    // The latest reports of this run, in order: at least the last kReportWindow of them.
    static constexpr size_t kReportWindow = 512;
    static const std::vector<AnalyticsReport>& Reports();
    // Remote values as the service delivers them (a JSON record); false with a one-line reason.
    static bool ReadRemoteValues(std::string_view text, eng::Json& out, std::string& error);
    static eng::JsonLimits RemoteLimits();
    static void ClearReports();

    // Remote values, else the default.
    static int RemoteInt(const std::string& key, int fallback);
    static bool RemoteBool(const std::string& key, bool fallback);
    static float RemoteFloat(const std::string& key, float fallback);
    static std::string RemoteString(const std::string& key, const std::string& fallback);

    // Raised with true when remote values arrived, false when waiting for them gave up; after
    // the scene "Level" has loaded.
    static inline eng::Event<bool> RemoteValuesReady;
    // The banner's height in interface units (of the 1080 x 1920 layout); zero or less: no banner.
    static inline eng::Event<int> BannerChanged;
    // True: pause game time and sound; false: resume.
    static inline eng::Event<bool> PauseRequested;

    static ServicesBackend* backend();
    static const char* backendName();
    // Replaces the backend (tests); the facade keeps its reports and remote values.
    static void SetBackend(std::unique_ptr<ServicesBackend> b);
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
    static void SetRemoteValues(eng::Json values);
};

// Installs the facade with the backend `config` names into the engine's frame loop. False with
// a message when the backend name is unknown.
bool InstallPublisherServices(eng::Engine& engine, const ServicesConfig& config, std::string* error = nullptr);

}  // namespace twang
