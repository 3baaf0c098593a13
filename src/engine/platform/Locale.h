#pragma once
// The player's language as the platform states it: a locale name such as "de_DE", "pt-BR" or
// "zh_Hant_TW", first choice only. Empty when the platform says nothing.
#include <string>

namespace eng::platform {

std::string PreferredLocale();

}  // namespace eng::platform
