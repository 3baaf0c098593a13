// render_sounds ASSETS OUT: renders every synthesised sound under ASSETS/sounds into OUT, the
// way the game's render cache keeps them (one WAV per recipe, named by the recipe), so a game
// whose cache folder is OUT never renders. Prints one line per sound and exits 1 on the first
// one that cannot be made.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Resources.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_sounds ASSETS OUT\n");
        return 2;
    }
    namespace fs = std::filesystem;
    eng::Resources::SetRoot(argv[1]);
    eng::AudioClip::renderCache = argv[2];
    std::error_code ec;
    fs::create_directories(argv[2], ec);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(argv[1]) / "sounds", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    if (ec) {
        std::fprintf(stderr, "render_sounds: %s/sounds: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    std::sort(names.begin(), names.end());
    size_t bytes = 0;
    for (const std::string& name : names) {
        std::string error;
        auto clip = eng::AudioClip::Load("sounds/" + name, error);
        if (!clip) {
            std::fprintf(stderr, "render_sounds: %s\n", error.c_str());
            return 1;
        }
        if (clip->kind != eng::AudioClip::Kind::Synth) continue;  // a recorded file beside it wins
        bytes += clip->EncodedBytes().size();
        if (!fs::is_regular_file(clip->CacheFile(), ec)) {
            std::fprintf(stderr, "render_sounds: %s could not be written to %s\n", name.c_str(), argv[2]);
            return 1;
        }
    }
    std::printf("render_sounds: %zu sounds, %.1f MB in %s\n", names.size(), static_cast<double>(bytes) / 1e6, argv[2]);
    return 0;
}
