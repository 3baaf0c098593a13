#pragma once
// The one way the game reads JSON it did not write itself in this run: content, replays,
// remote values. The text is checked for size and nesting before the parser sees it (a deep
// enough nest exhausts the stack of anything that walks the tree), and every problem comes back
// as one line that says where.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace eng {

struct JsonLimits {
    size_t maxBytes = 8u << 20;
    // Nested lists and records. Content needs two levels per level of objects (a record and its
    // children) and a few for the components, so its own object-depth limit is what it meets.
    int maxDepth = 128;
};

// False, with `error` set ("nests deeper than 64 levels at byte 123"), when `text` is not one
// JSON value within the limits; `out` is then null.
bool ReadJson(std::string_view text, Json& out, std::string& error, const JsonLimits& limits = {});
// The same for a file; the error starts with the file's name.
bool ReadJsonFile(const std::filesystem::path& file, Json& out, std::string& error, const JsonLimits& limits = {});

}  // namespace eng
