#pragma once
// Bytes of files. Everything the game reads (scenes, templates, pictures, sounds, fonts, phrase
// files, remote values, replays) comes through ReadFile, which goes through SDL_RWops: a phone's
// package, a page's preloaded file system and a desktop folder all answer it the same way.
// Paths are confined by their callers (Resources keeps content under the asset root).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng::platform {

// The whole file into `out`; false (with the reason in `error` when given) when it cannot be
// opened or read. An empty file reads as empty and true.
bool ReadFile(const std::filesystem::path& file, std::string& out, std::string* error = nullptr);
bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string* error = nullptr);
// At most `limit` bytes: a longer file is not read (TooLong), so outside input cannot make the
// game hold more than it expects.
enum class ReadStatus { Ok, Unreadable, TooLong };
ReadStatus ReadFileUpTo(const std::filesystem::path& file, size_t limit, std::string& out,
                        std::string* error = nullptr);

// Whether a regular file is there (a folder is not a file). A package's files, which no folder
// listing shows, count.
bool FileExists(const std::filesystem::path& file);

// Writes `bytes` beside `file` and renames it into place, so a reader never sees half a file.
bool WriteFileAtomically(const std::filesystem::path& file, const void* bytes, size_t size,
                         std::string* error = nullptr);

// A file of lines that only grows at its end (reports the game keeps), held to a bound: once a
// line would take it past `maxBytes` it becomes `<file>.1` (in place of an older one) and a new
// file starts, so at most about twice the bound is kept. Each line is one write; a line the disk
// had no room for is taken back at once, and a line cut short anyway (a kill mid-write, an older
// program) is cut off when the file is next opened, so a torn line can only ever be the last.
class LineLog {
public:
    LineLog(std::filesystem::path file, uint64_t maxBytes);
    ~LineLog();
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;
    // `line` (without a line break) and a line break. The file is opened on the first line, so a
    // log that is never written leaves no file. False, with the reason, when the line could not
    // be written whole.
    bool Append(std::string_view line, std::string* error = nullptr);
    static std::filesystem::path Older(const std::filesystem::path& file);

private:
    bool Open(std::string* error);
    std::filesystem::path file_;
    uint64_t maxBytes_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The whole lines of a line log, oldest first (its older file, then the file). A last line
// without its line break was cut short and is left out.
bool ReadLineLog(const std::filesystem::path& file, std::vector<std::string>& lines, std::string* error = nullptr);

// The folder of the running program (empty where there is none, as on the web).
std::filesystem::path ProgramFolder();

// An environment variable, or empty. Only the desktop has them; elsewhere always empty.
std::string Environment(const char* name);

}  // namespace eng::platform
