/*
 * Parses JSON from text or a file under limits on size and nesting, reporting failure through a
 * bool and an error text. ReadJsonFile loads the file and hands its text to ReadJson, which checks
 * size, then depth, and then parses. On failure `out` is left null, so no half-read value reaches
 * the caller.
 */
#include "engine/core/JsonReader.h"

#include "engine/platform/Files.h"

namespace eng {

namespace {
// The deepest nest in `text`, stopping at the first byte past `limit`. Strings are skipped, so a
// bracket inside one does not count.
bool WithinDepth(std::string_view text, int limit, size_t& where) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" stops at the third bracket and sets `where` to 2.
            if (++depth > limit) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Unbalanced brackets are not judged here; the parser reports them.
    return true;
}
}  // namespace

bool ReadJson(std::string_view text, Json& out, std::string& error, const JsonLimits& limits) {
    out = nullptr;
    if (text.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes (" + std::to_string(text.size()) + ")";
        return false;
    }
    size_t where = 0;
    // Runs before parsing, so text that nests too deeply is turned away before any value is built.
    if (!WithinDepth(text, limits.maxDepth, where)) {
        error = "nests deeper than " + std::to_string(limits.maxDepth) + " levels at byte " + std::to_string(where);
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        out = nullptr;
        error = "not valid JSON at byte " + std::to_string(e.byte);
        return false;
    } catch (const Json::exception&) {
        out = nullptr;
        error = "not valid JSON";
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error, const JsonLimits& limits) {
    out = nullptr;
    std::string text;
    // The limit goes to the read itself, so a file that is too long is reported without being
    // parsed.
    switch (platform::ReadFileUpTo(file, static_cast<size_t>(limits.maxBytes), text)) {
        case platform::ReadStatus::Ok:
            break;
        case platform::ReadStatus::TooLong:
            error = file.string() + ": larger than " + std::to_string(limits.maxBytes) + " bytes";
            return false;
        case platform::ReadStatus::Unreadable:
            error = file.string() + ": cannot be read";
            return false;
    }
    if (!ReadJson(text, out, error, limits)) {
        // Puts the file name in front of the message ReadJson left.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace eng
