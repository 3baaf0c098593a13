#include "engine/platform/Files.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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
