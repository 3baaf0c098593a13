#pragma once
// Enums that content names by value: ENG_ENUM(Name, A, B, C) declares `enum class Name` with
// values 0, 1, 2 ... and a name table found by argument-dependent lookup. Inside a class use
// ENG_NESTED_ENUM.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct EnumInfo {
    std::vector<std::string> names;
    explicit EnumInfo(std::string_view list);
    int Find(std::string_view name) const;  // -1 when absent
    std::string_view Name(int v) const;
    std::string Joined() const;
};

template <class E>
std::string_view EnumName(E v) {
    return DescribeEnum(E{}).Name(static_cast<int>(v));
}

}  // namespace eng

#define ENG_ENUM(Name, ...)                              \
    enum class Name : int { __VA_ARGS__ };               \
    inline const ::eng::EnumInfo& DescribeEnum(Name) {   \
        static const ::eng::EnumInfo info(#__VA_ARGS__); \
        return info;                                     \
    }

#define ENG_NESTED_ENUM(Name, ...)                       \
    enum class Name : int { __VA_ARGS__ };               \
    friend const ::eng::EnumInfo& DescribeEnum(Name) {   \
        static const ::eng::EnumInfo info(#__VA_ARGS__); \
        return info;                                     \
    }
