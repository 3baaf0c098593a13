#pragma once
// What differs between the desktop, a phone's browser and a phone, answered in one place. Nothing
// else in the engine or the game opens a file by path, reads an environment variable or asks SDL
// for a fact about the system: it asks here. Each answer has one implementation per platform in
// this folder; the desktop one is what Linux gives, the web one what a page and emscripten give.
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Locale.h"

namespace eng::platform {

enum class Kind { Desktop, Web, Phone };

constexpr Kind kKind =
#if defined(__EMSCRIPTEN__)
    Kind::Web;
#elif defined(__ANDROID__)
    Kind::Phone;
#else
    Kind::Desktop;
#endif

// Whether work that a desktop hands to a worker thread must run in slices of frames instead
// (a page has no threads without special server headers).
constexpr bool kHasThreads = kKind != Kind::Web;

}  // namespace eng::platform
