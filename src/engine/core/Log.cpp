/*
 * Passes formatted lines to one spdlog logger and, while capture is on, also keeps them in gLines.
 * The copy is taken before the logger applies its level, so a captured line may never have been
 * printed.
 */
#include "engine/core/Log.h"

#include "engine/platform/LogSink.h"

namespace eng::log {
namespace {
bool gCapture = false;
std::vector<std::string> gLines;
}  // namespace

spdlog::logger& Logger() {
    // Built once, on first use: spdlog throws when a name is registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("twang", platform::MakeLogSink());
        spdlog::register_logger(l);
        return l;
    }();
    return *logger;
}

void Emit(spdlog::level::level_enum level, const std::string& line) {
    if (gCapture) gLines.push_back(line);
    Logger().log(level, line);
}

void EmitAlert(spdlog::level::level_enum level, const std::string& line) {
    if (gCapture) gLines.push_back(line);
    // Asked once: whether standard error is a terminal does not change during a run.
    static const bool colours = platform::LogShowsColours();
    if (colours)
        Logger().log(level, "\033[1;31m" + line + "\033[0m");
    else
        Logger().log(level, line);
}

// Turning capture off keeps the lines already held; ClearCaptured() drops them.
void SetCapture(bool on) { gCapture = on; }
const std::vector<std::string>& Captured() { return gLines; }
void ClearCaptured() { gLines.clear(); }
bool CapturedContains(const std::string& needle) {
    for (auto& l : gLines)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}
// spdlog reads a name it does not know as "off".
void SetLevel(const std::string& level) { Logger().set_level(spdlog::level::from_str(level)); }

}  // namespace eng::log
