#pragma once
// Content and reports are JSON; keys keep the order they were written in.
#include <nlohmann/json.hpp>

namespace eng {
using Json = nlohmann::ordered_json;
}
