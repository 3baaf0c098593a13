/*
 * Builds the spdlog sink for the platform at hand and tells whether colour codes suit it. On the
 * web and on Android a sink of its own formats each message, strips the line end and passes the
 * text to the system log at a matching level; elsewhere spdlog's coloured stderr sink does the
 * work.
 */
#include "engine/platform/LogSink.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdio>
#include <mutex>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#elif defined(__ANDROID__)
#include <android/log.h>
#else
#include <unistd.h>
#endif

namespace eng::platform {

namespace {

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
// One line a message, at the level the system log understands; the system adds its own time.
class SystemLogSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        std::string text(line.data(), line.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
#if defined(__EMSCRIPTEN__)
        int flags = EM_LOG_CONSOLE;
        if (msg.level >= spdlog::level::err)
            flags |= EM_LOG_ERROR;
        else if (msg.level == spdlog::level::warn)
            flags |= EM_LOG_WARN;
        // The text goes in as an argument to "%s", so a percent sign inside a message is printed
        // and not read as a format.
        emscripten_log(flags, "%s", text.c_str());
#else
        int prio = msg.level >= spdlog::level::err    ? ANDROID_LOG_ERROR
                   : msg.level == spdlog::level::warn ? ANDROID_LOG_WARN
                   : msg.level == spdlog::level::info ? ANDROID_LOG_INFO
                                                      : ANDROID_LOG_DEBUG;
        __android_log_write(prio, "twang", text.c_str());
#endif
    }
    void flush_() override {}
};
#endif

}  // namespace

std::shared_ptr<spdlog::sinks::sink> MakeLogSink() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    auto sink = std::make_shared<SystemLogSink>();
    sink->set_pattern("%l %v");
    return sink;
#else
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    sink->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
    return sink;
#endif
}

bool LogShowsColours() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    return false;
#else
    // Zero when stderr goes to a file or a pipe, which keeps escape codes out of saved output.
    return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace eng::platform
