/*
 * Splits the text of an enumerator list into names and converts between a name and its position.
 * Position equals enum value as long as the enumerators have no explicit values.
 */
#include "engine/core/Enum.h"

namespace eng {

EnumInfo::EnumInfo(std::string_view list) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string_view part =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        size_t b = part.find_first_not_of(" \t\n");
        size_t e = part.find_last_not_of(" \t\n");
        // Blank pieces are skipped, so a trailing comma adds no name and shifts no index.
        if (b != std::string_view::npos) names.emplace_back(part.substr(b, e - b + 1));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

int EnumInfo::Find(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Values outside the table give an empty view.
std::string_view EnumInfo::Name(int v) const {
    if (v < 0 || v >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(v)];
}

std::string EnumInfo::Joined() const {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace eng
