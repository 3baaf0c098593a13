#pragma once
// Where diagnostic lines go: standard error on a desktop (coloured on a terminal), the
// browser's console on the web, the system log on a phone.
#include <spdlog/sinks/sink.h>

#include <memory>

namespace eng::platform {

std::shared_ptr<spdlog::sinks::sink> MakeLogSink();
// Whether the log sink shows colours (escape codes would be noise anywhere else).
bool LogShowsColours();

}  // namespace eng::platform
