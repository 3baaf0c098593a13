#pragma once
// Where the game may write. The data folder holds the player's progress and must outlive the
// program (and, on the web, the page); the cache folder holds what can be made again (rendered
// sounds) and may be emptied by the system at any time.
#include <filesystem>

namespace eng::platform {

// Desktop: $XDG_DATA_HOME/twang, else ~/.local/share/twang. Elsewhere the folder the platform
// keeps for this application (SDL_GetPrefPath): internal storage on a phone, the browser's
// store on the web.
std::filesystem::path DataFolder();
// Desktop: $XDG_CACHE_HOME/twang, else ~/.cache/twang. On the web, a folder of the page's
// file system that the bundle fills with the sounds rendered when it was built.
std::filesystem::path CacheFolder();

}  // namespace eng::platform
