#pragma once
// The game's diagnostic lines go to the console through one logger. Tests can turn on capture to
// read the lines back.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace eng {

using fmt::format;

namespace log {

spdlog::logger& Logger();
void Emit(spdlog::level::level_enum level, const std::string& line);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Emit(spdlog::level::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Emit(spdlog::level::warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Emit(spdlog::level::err, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Emit(spdlog::level::debug, fmt::format(f, std::forward<A>(a)...));
}

// A line that must stand out in a busy log (the publisher integration's checks): red and bold
// on a console that shows colours, plain everywhere else (and in the captured lines).
void EmitAlert(spdlog::level::level_enum level, const std::string& line);
template <class... A>
void Alert(fmt::format_string<A...> f, A&&... a) {
    EmitAlert(spdlog::level::info, fmt::format(f, std::forward<A>(a)...));
}

// Keeps every emitted line in memory (tests read them); off by default.
void SetCapture(bool on);
const std::vector<std::string>& Captured();
void ClearCaptured();
bool CapturedContains(const std::string& needle);
// Minimum level printed to the console ("debug", "info", "warn", "error", "off").
void SetLevel(const std::string& level);

}  // namespace log
}  // namespace eng
