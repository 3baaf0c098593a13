#include "engine/platform/Folders.h"

#include <SDL.h>

#include "engine/platform/Files.h"

namespace eng::platform {

namespace {

#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
// The XDG base-directory rule: the variable when it names an absolute folder, else the
// fallback under the home folder, else a folder beside the working directory.
std::filesystem::path XdgFolder(const char* variable, const char* underHome, const char* last) {
    std::string x = Environment(variable);
    if (!x.empty() && x.front() == '/') return std::filesystem::path(x) / "twang";
    std::string home = Environment("HOME");
    if (!home.empty()) return std::filesystem::path(home) / underHome / "twang";
    return last;
}
#endif

std::filesystem::path PrefFolder() {
    char* p = SDL_GetPrefPath("", "twang");
    if (!p) return "twang-data";
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
}

}  // namespace

std::filesystem::path DataFolder() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    return PrefFolder();
#else
    (void)PrefFolder;
    return XdgFolder("XDG_DATA_HOME", ".local/share", "twang-data");
#endif
}

std::filesystem::path CacheFolder() {
#if defined(__EMSCRIPTEN__)
    return "/cache";
#elif defined(__ANDROID__)
    return PrefFolder() / "cache";
#else
    return XdgFolder("XDG_CACHE_HOME", ".cache", "twang-cache");
#endif
}

}  // namespace eng::platform
