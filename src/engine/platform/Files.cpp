#include "engine/platform/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng::platform {

namespace {

template <class Bytes>
ReadStatus ReadAll(const std::filesystem::path& file, Bytes& out, size_t limit, std::string* error) {
    auto fail = [&](const std::string& why, ReadStatus status = ReadStatus::Unreadable) {
        if (error) *error = why;
        return status;
    };
    // A folder opens as a stream on some systems and reads as nothing: refuse it by name.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return fail("is a folder");
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return fail(SDL_GetError());
    Sint64 size = SDL_RWsize(rw);
    out.clear();
    if (size > 0) {
        if (static_cast<uint64_t>(size) > limit) {
            SDL_RWclose(rw);
            return fail("longer than " + std::to_string(limit) + " bytes", ReadStatus::TooLong);
        }
        out.resize(static_cast<size_t>(size));
        // A system file may say it is larger than what it holds: what was read is the file.
        out.resize(SDL_RWread(rw, out.data(), 1, out.size()));
    } else {
        // A stream of unknown length (a pipe): read until it ends.
        char chunk[16384];
        for (;;) {
            size_t got = SDL_RWread(rw, chunk, 1, sizeof chunk);
            if (got == 0) break;
            if (out.size() + got > limit) {
                SDL_RWclose(rw);
                out.clear();
                return fail("longer than " + std::to_string(limit) + " bytes", ReadStatus::TooLong);
            }
            out.insert(out.end(), chunk, chunk + got);
        }
    }
    SDL_RWclose(rw);
    return ReadStatus::Ok;
}

constexpr size_t kNoLimit = static_cast<size_t>(-1) / 2;

}  // namespace

bool ReadFile(const std::filesystem::path& file, std::string& out, std::string* error) {
    return ReadAll(file, out, kNoLimit, error) == ReadStatus::Ok;
}

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string* error) {
    return ReadAll(file, out, kNoLimit, error) == ReadStatus::Ok;
}

ReadStatus ReadFileUpTo(const std::filesystem::path& file, size_t limit, std::string& out, std::string* error) {
    return ReadAll(file, out, limit, error);
}

bool FileExists(const std::filesystem::path& file) {
    std::error_code ec;
    auto st = std::filesystem::status(file, ec);
    if (!ec) return std::filesystem::is_regular_file(st);
#if defined(__ANDROID__)
    // Files inside the package are not on any file system; only opening them tells.
    if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
        SDL_RWclose(rw);
        return true;
    }
#endif
    return false;
}

bool WriteFileAtomically(const std::filesystem::path& file, const void* bytes, size_t size, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Unique per write: two workers may keep the same file at once.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path tmp = file;
    tmp += "." + std::to_string(++serial) + ".part";
    SDL_RWops* rw = SDL_RWFromFile(tmp.string().c_str(), "wb");
    if (!rw) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RWwrite(rw, bytes, 1, size) == size;
    ok = SDL_RWclose(rw) == 0 && ok;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        if (error) *error = ok ? ec.message() : std::string("could not be written whole");
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

LineLog::LineLog(std::filesystem::path file, uint64_t maxBytes) : file_(std::move(file)), maxBytes_(maxBytes) {}

LineLog::~LineLog() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path LineLog::Older(const std::filesystem::path& file) {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

bool LineLog::Open(std::string* error) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // A line cut short at the end: back to the end of the last whole one, so what comes next
    // starts a line of its own instead of finishing someone else's.
    uint64_t whole = size_;
    char tail[4096];
    while (whole > 0) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(whole, sizeof tail));
        if (::pread(fd_, tail, n, static_cast<off_t>(whole - n)) != static_cast<ssize_t>(n)) break;
        size_t i = n;
        while (i > 0 && tail[i - 1] != '\n') --i;
        whole -= n - i;  // i: just past the last line break in this piece, or 0
        if (i > 0) break;
    }
    if (whole != size_ && ::ftruncate(fd_, static_cast<off_t>(whole)) == 0) size_ = whole;
    return true;
}

bool LineLog::Append(std::string_view line, std::string* error) {
    if (fd_ < 0 && !Open(error)) return false;
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text += '\n';
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        // The older file goes, this one takes its place; a reader sees both in order meanwhile.
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        std::filesystem::rename(file_, Older(file_), ec);
        if (ec) {
            if (error) *error = ec.message();
            return false;
        }
        if (!Open(error)) return false;
    }
    ssize_t wrote = ::write(fd_, text.data(), text.size());
    if (wrote == static_cast<ssize_t>(text.size())) {
        size_ += text.size();
        return true;
    }
    if (error) *error = wrote < 0 ? std::strerror(errno) : "the disk is full";
    // Half a line helps no reader: it goes again, if the disk lets it.
    if (wrote > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) size_ += static_cast<uint64_t>(wrote);
    return false;
}

bool ReadLineLog(const std::filesystem::path& file, std::vector<std::string>& lines, std::string* error) {
    lines.clear();
    bool any = false;
    for (const std::filesystem::path& f : {LineLog::Older(file), file}) {
        if (!FileExists(f)) continue;
        std::string text;
        if (!ReadFile(f, text, error)) return false;
        any = true;
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.emplace_back(text, start, nl - start);
    }
    if (!any && error) *error = "no such file";
    return any;
}

std::filesystem::path ProgramFolder() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
#endif
    return {};
}

std::string Environment(const char* name) {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    (void)name;
    return {};
#else
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
#endif
}

}  // namespace eng::platform
