#pragma once
// One input to one of the game's readers of outside JSON, fed the way the game feeds it. Shared
// by the fuzz targets (tests/fuzz) and by the regression corpus replayed in the normal suite, so
// an input that once crashed or hung keeps running through exactly the code it hit.
#include <string_view>

namespace fuzz_inputs {

// A level template (or any content tree): loaded, instantiated, played for two frames, destroyed.
// True when the loader took it.
bool Content(std::string_view text);
// A replay file: read and checked.
bool Replay(std::string_view text);
// remote.json: read, installed, and every kind of value looked up.
bool Remote(std::string_view text);

// The fuzz targets name their reader in lower case.
inline bool content(std::string_view t) { return Content(t); }
inline bool replay(std::string_view t) { return Replay(t); }
inline bool remote(std::string_view t) { return Remote(t); }

}  // namespace fuzz_inputs
