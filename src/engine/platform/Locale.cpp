#include "engine/platform/Locale.h"

#include <SDL.h>

#include "engine/platform/Files.h"

namespace eng::platform {

std::string PreferredLocale() {
#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    // A desktop states its language in these variables, in this order of precedence (SDL reads
    // only two of them, in another order). LANGUAGE may list several choices.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = Environment(var);
        if (!v.empty()) return v.substr(0, v.find(':'));
    }
#endif
    std::string out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        if (list[0].language) {
            out = list[0].language;
            if (list[0].country) out += std::string("_") + list[0].country;
        }
        SDL_free(list);
    }
    return out;
}

}  // namespace eng::platform
