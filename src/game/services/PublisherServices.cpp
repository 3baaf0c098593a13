/*
 * Puts one static front before the ad backend, the analytics sink and the remote values, all held
 * in a single process-wide State. Calls are forwarded to the installed backend, or answered with a
 * harmless default when there is none. Reports pass through Send, which stamps them, writes them
 * to the sink and keeps recent ones in memory. InstallPublisherServices fills the state for a run,
 * and ServicesSystem ticks the backend at the end of a frame and takes everything down with the
 * engine.
 */
#include "game/services/PublisherServices.h"

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>

#include "engine/app/Engine.h"
#include "engine/app/EngineSystem.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/time/Time.h"
#include "game/services/OfflineServices.h"
#include "game/services/TestAdServices.h"

namespace twang {

namespace {

struct State {
    std::unique_ptr<ServicesBackend> backend;
    std::unique_ptr<AnalyticsSink> sink;
    std::vector<AnalyticsReport> reports;
    eng::Json remote = eng::Json::object();
};

// Built on first use, so a call made during static initialisation still finds a constructed state.
State& S() {
    static State s;
    return s;
}

std::string NowUtc() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // The remainder is the part below a whole second: 12345 ms since the epoch gives second 12 and
    // the suffix ".345Z".
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    // Converts to UTC, which the closing "Z" promises, and fills the caller's own buffer instead
    // of a shared one.
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return eng::format("{}.{:03d}Z", buf, ms);
}

// Stamps the frame and time itself, so callers fill in just the kind, level or name, and
// parameters. The sink is served before the list because the last step moves the report away.
void Send(AnalyticsReport r) {
    r.frame = eng::Time::frameCount;
    r.time = NowUtc();
    State& s = S();
    if (s.sink) s.sink->Write(r);
    // A long run (a soak, a bot playing thousands of levels) would keep every report for ever;
    // the file has them all, the list keeps the latest. Halving at twice the window moves the
    // reports rarely and never grows the buffer again.
    if (s.reports.size() >= 2 * PublisherServices::kReportWindow)
        s.reports.erase(s.reports.begin(),
                        s.reports.begin() + static_cast<std::ptrdiff_t>(PublisherServices::kReportWindow));
    // After a trim at twice the window W the list holds W reports, and this one makes W + 1; the
    // next trim is W reports later.
    s.reports.push_back(std::move(r));
}

void SendMission(AnalyticsReport::Kind kind, int level, const eng::Json& params) {
    AnalyticsReport r;
    r.kind = kind;
    r.level = level;
    r.params = params;
    Send(std::move(r));
}

// Returns a pointer into the stored record, good until SetRemoteValues replaces it. A key present
// with a null value gives a pointer, not nullptr, and the typed readers then turn it down by its
// type.
const eng::Json* Remote(const std::string& key) {
    const eng::Json& j = S().remote;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Drives the backend from the frame loop and tells it about scene loads.
class ServicesSystem final : public eng::EngineSystem {
public:
    const char* Name() const override { return "services"; }
    void EndFrame() override {
        // Unscaled time lets the backend's waits run on while a screen holds game time.
        if (ServicesBackend* b = S().backend.get()) b->Tick(eng::Time::unscaledDeltaTime);
    }
    ~ServicesSystem() override {
        // The world is gone by now; the backend lets go of what it kept there.
        if (S().backend) S().backend->Shutdown();
        // The sink goes last, so a report sent while the backend shuts down can still be written.
        S().backend.reset();
        S().sink.reset();
    }
};

}  // namespace

const char* AnalyticsReport::KindName(Kind k) {
    switch (k) {
        case Kind::MissionStarted:
            return "missionStarted";
        case Kind::MissionCompleted:
            return "missionCompleted";
        case Kind::MissionFailed:
            return "missionFailed";
        case Kind::Event:
            return "event";
    }
    // Reached for a value that no case names.
    return "event";
}

// A record has either `name` or `level`, depending on its kind, so a reader of the file must look
// at `kind` first.
eng::Json AnalyticsReport::ToJson() const {
    eng::Json j = eng::Json::object();
    j["time"] = time;
    j["frame"] = frame;
    j["kind"] = KindName(kind);
    if (kind == Kind::Event)
        j["name"] = name;
    else
        j["level"] = level;
    j["params"] = params;
    return j;
}

// `file` must stay declared above `log`: members are initialised in declaration order, and `log`
// is built from `file`.
struct FileAnalyticsSink::Impl {
    explicit Impl(std::filesystem::path f) : file(std::move(f)), log(file, kMaxBytes) {}
    std::filesystem::path file;
    eng::platform::LineLog log;
    bool failed = false;
};

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file) : impl_(std::make_unique<Impl>(std::move(file))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
FileAnalyticsSink::~FileAnalyticsSink() = default;

void FileAnalyticsSink::Write(const AnalyticsReport& r) {
    if (impl_->failed) return;
    // One write per report: a run cut off mid-level still leaves every report it sent.
    std::string why;
    if (!impl_->log.Append(r.ToJson().dump(), &why)) {
        // The first failure ends writing for this sink, which gives one error line instead of one
        // for each later report.
        impl_->failed = true;
        eng::log::Error("analytics: cannot write {} ({}); reports stay in memory", impl_->file.string(), why);
    }
}

bool PublisherServices::ServesVideos() {
    ServicesBackend* b = backend();
    return b && b->ServesVideos();
}

bool PublisherServices::IsRewardedVideoReady() {
    ServicesBackend* b = backend();
    return b && b->IsRewardedVideoReady();
}

void PublisherServices::PlayRewardedVideo(const std::string& location, std::function<void(bool)> done) {
    if (ServicesBackend* b = backend()) {
        b->PlayRewardedVideo(location, std::move(done));
        return;
    }
    // Without a backend the callback is still answered, with false, so a caller waiting on it
    // moves on without a reward.
    if (done) done(false);
}

void PublisherServices::PlayInterstitial(const std::string& location, std::function<void()> next) {
    if (ServicesBackend* b = backend()) {
        b->PlayInterstitial(location, std::move(next));
        return;
    }
    // The game's next step hangs on this callback; skipping it would leave the flow standing where
    // the advert was due.
    if (next) next();
}

bool PublisherServices::HasInternet() {
    ServicesBackend* b = backend();
    // No backend counts as online, while the other yes-or-no questions here answer false in that
    // case.
    return !b || b->HasInternet();
}

void PublisherServices::PromptRateUs() {
    if (ServicesBackend* b = backend()) b->PromptRateUs();
}
void PublisherServices::OpenRateUs() {
    if (ServicesBackend* b = backend()) b->OpenRateUs();
}
bool PublisherServices::NeedsPrivacySettings() {
    ServicesBackend* b = backend();
    return b && b->NeedsPrivacySettings();
}
void PublisherServices::OpenPrivacySettings() {
    if (ServicesBackend* b = backend()) b->OpenPrivacySettings();
}
void PublisherServices::OpenPrivacyPolicy() {
    if (ServicesBackend* b = backend()) b->OpenPrivacyPolicy();
}
void PublisherServices::OpenTermsOfUse() {
    if (ServicesBackend* b = backend()) b->OpenTermsOfUse();
}
bool PublisherServices::HandleBack() {
    ServicesBackend* b = backend();
    // False lets AndroidBackButton go on to the game's own screens.
    return b && b->HandleBack();
}

void PublisherServices::ReportMissionStarted(int level, const eng::Json& params) {
    SendMission(AnalyticsReport::Kind::MissionStarted, level, params);
}
void PublisherServices::ReportMissionCompleted(int level, const eng::Json& params) {
    SendMission(AnalyticsReport::Kind::MissionCompleted, level, params);
}
void PublisherServices::ReportMissionFailed(int level, const eng::Json& params) {
    SendMission(AnalyticsReport::Kind::MissionFailed, level, params);
}
void PublisherServices::ReportEvent(const std::string& name, const eng::Json& params) {
    AnalyticsReport r;
    r.kind = AnalyticsReport::Kind::Event;
    r.name = name;
    r.params = params;
    Send(std::move(r));
}

const std::vector<AnalyticsReport>& PublisherServices::Reports() { return S().reports; }
void PublisherServices::ClearReports() { S().reports.clear(); }

// Takes JSON integers alone: 3 is accepted, while 3.0 and "3" give the fallback.
int PublisherServices::RemoteInt(const std::string& key, int fallback) {
    const eng::Json* v = Remote(key);
    if (!v || !v->is_number_integer()) return fallback;
    // A value outside int is not one this game sent: the default stands.
    if (v->is_number_unsigned()) return v->get<uint64_t>() <= static_cast<uint64_t>(INT_MAX) ? v->get<int>() : fallback;
    // Read at 64 bits before the range check, because narrowing first could wrap: -3000000000 is
    // below INT_MIN and gives the fallback instead of some other number.
    int64_t i = v->get<int64_t>();
    return i >= INT_MIN && i <= INT_MAX ? static_cast<int>(i) : fallback;
}
// Just true and false count; a 1 or the text "true" gives the fallback.
bool PublisherServices::RemoteBool(const std::string& key, bool fallback) {
    const eng::Json* v = Remote(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}
float PublisherServices::RemoteFloat(const std::string& key, float fallback) {
    const eng::Json* v = Remote(key);
    if (!v || !v->is_number()) return fallback;
    double d = v->get<double>();
    // A number such as 1e300 is finite as a double but too large for a float, so it is refused
    // before the cast, whose result would be undefined.
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX ? static_cast<float>(d) : fallback;
}
std::string PublisherServices::RemoteString(const std::string& key, const std::string& fallback) {
    const eng::Json* v = Remote(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

ServicesBackend* PublisherServices::backend() { return S().backend.get(); }
const char* PublisherServices::backendName() { return S().backend ? S().backend->Name() : "none"; }

void PublisherServices::SetBackend(std::unique_ptr<ServicesBackend> b) {
    // The old backend shuts down while it is still the installed one, so calls it makes through
    // this class during that time still reach it. A null `b` leaves no backend.
    if (S().backend) S().backend->Shutdown();
    S().backend = std::move(b);
}
void PublisherServices::SetSink(std::unique_ptr<AnalyticsSink> sink) { S().sink = std::move(sink); }
void PublisherServices::SetRemoteValues(eng::Json values) {
    // Anything but a record becomes an empty one, which keeps the lookup in Remote working on an
    // object.
    S().remote = values.is_object() ? std::move(values) : eng::Json::object();
}

eng::JsonLimits PublisherServices::RemoteLimits() {
    // Remote values are a handful of keys: anything large or deep is not from the service.
    eng::JsonLimits limits;
    // 1u << 20 is 1048576 bytes. ReadRemoteFile uses the same limit, so an oversized file is
    // refused before parsing.
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 16;
    return limits;
}

bool PublisherServices::ReadRemoteValues(std::string_view text, eng::Json& out, std::string& error) {
    if (!eng::ReadJson(text, out, error, RemoteLimits())) return false;
    // Well-formed JSON such as [1, 2] gets this far and is refused; `out` is set to null so that a
    // caller does not use the rejected value.
    if (!out.is_object()) {
        out = nullptr;
        error = "$: expected a record of remote values";
        return false;
    }
    return true;
}

namespace {
// Null stands for no remote values. A missing file gives it silently, an unreadable or malformed
// one with a warning. A file holding {} gives an empty record, which is not null and so counts as
// arrived.
eng::Json ReadRemoteFile(const std::filesystem::path& file) {
    if (file.empty() || !eng::platform::FileExists(file)) return nullptr;
    eng::Json j;
    std::string error;
    std::string text;
    const size_t limit = PublisherServices::RemoteLimits().maxBytes;
    eng::platform::ReadStatus read = eng::platform::ReadFileUpTo(file, limit, text);
    if (read == eng::platform::ReadStatus::TooLong) {
        error = "larger than " + std::to_string(limit) + " bytes";
    } else if (read != eng::platform::ReadStatus::Ok) {
        error = "cannot be read";
    }
    // A read error ends the test at its first half, so the text is not parsed and the message
    // keeps the reason the read failed.
    if (!error.empty() || !PublisherServices::ReadRemoteValues(text, j, error)) {
        // The game starts on its defaults, as it does with no remote values at all.
        eng::log::Warn("{}: {}; using the defaults", file.string(), error);
        return nullptr;
    }
    return j;
}
}  // namespace

// The backend is chosen before any shared state is touched, so an unknown name returns false and
// leaves the earlier setup as it was.
bool InstallPublisherServices(eng::Engine& engine, const ServicesConfig& config, std::string* error) {
    std::unique_ptr<ServicesBackend> b;
    eng::Json remote = ReadRemoteFile(config.remoteFile);
    // Noted before `remote` is moved from below; the backend also needs it at construction.
    bool remoteArrived = !remote.is_null();
    if (config.ads == "offline")
        b = std::make_unique<OfflineServices>(remoteArrived);
    else if (config.ads == "test")
        b = std::make_unique<TestAdServices>(remoteArrived, !config.offlineNetwork, config.videoFill);
    else {
        if (error) *error = "unknown ad backend \"" + config.ads + "\" (offline or test)";
        return false;
    }
    // A new engine is a new run: nothing of an earlier one carries over.
    PublisherServices::RemoteValuesReady.Clear();
    PublisherServices::BannerChanged.Clear();
    PublisherServices::PauseRequested.Clear();
    PublisherServices::ClearReports();
    PublisherServices::SetRemoteValues(remoteArrived ? std::move(remote) : eng::Json::object());
    PublisherServices::SetSink(
        config.analyticsFile.empty() ? nullptr : std::make_unique<FileAnalyticsSink>(config.analyticsFile));
    // Installed after the events are cleared, so whatever an earlier backend raises while shutting
    // down finds none of the old listeners.
    PublisherServices::SetBackend(std::move(b));
    engine.AddSystem(std::make_unique<ServicesSystem>());
    // Looks the backend up at each load instead of holding a pointer, so a later SetBackend takes
    // effect and no destroyed backend is called.
    engine.scenes().sceneLoaded.Subscribe([](const std::string& name) {
        if (ServicesBackend* sb = PublisherServices::backend()) sb->SceneLoaded(name);
    });
    eng::log::Info("ZK_DEBUG:: PublisherServices: {} backend", PublisherServices::backendName());
    return true;
}

}  // namespace twang
