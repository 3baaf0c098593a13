#pragma once
// Bytes of files. Everything the game reads (scenes, templates, pictures, sounds, fonts, phrase
// files, remote values, replays) comes through ReadFile, which goes through SDL_RWops: a phone's
// package, a page's preloaded file system and a desktop folder all answer it the same way.
// Paths are confined by their callers (Resources keeps content under the asset root).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::platform {

// The whole file into `out`; false (with the reason in `error` when given) when it cannot be
// opened or read. An empty file reads as empty and true.
bool ReadFile(const std::filesystem::path& file, std::string& out, std::string* error = nullptr);
bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string* error = nullptr);
// At most `limit` bytes: a longer file is not read (TooLong), so outside input cannot make the
// game hold more than it expects.
enum class ReadStatus { Ok, Unreadable, TooLong };
ReadStatus ReadFileUpTo(const std::filesystem::path& file, size_t limit, std::string& out, std::string* error = nullptr);

// Whether a regular file is there (a folder is not a file). A package's files, which no folder
// listing shows, count.
bool FileExists(const std::filesystem::path& file);

// Writes `bytes` beside `file` and renames it into place, so a reader never sees half a file.
bool WriteFileAtomically(const std::filesystem::path& file, const void* bytes, size_t size, std::string* error = nullptr);

// The folder of the running program (empty where there is none, as on the web).
std::filesystem::path ProgramFolder();

// An environment variable, or empty. Only the desktop has them; elsewhere always empty.
std::string Environment(const char* name);

}  // namespace eng::platform
