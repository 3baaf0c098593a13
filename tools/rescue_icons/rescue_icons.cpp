// rescue_icons: draws the rescue offer's picture of every rescue level from its own template.
//
//   SDL_VIDEODRIVER=offscreen ./build/release/rescue_icons [--assets DIR] [--out DIR]
//
// Reads the RescueLevel records of scenes/Level.json, builds each template's animal with its
// bands (its look only: meshes and materials, none of its play components) in front of a picture
// camera, and writes Icons/Rescue/<Level>.png under the output folder (default: the asset
// folder). The pictures are committed with the content; run this after changing a rescue level
// in tools/content/gen_levels.py.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "IconPainter.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"

namespace {

constexpr int kSize = 256;

std::vector<std::string> RescueLevels(const std::filesystem::path& assets, std::string& error) {
    std::vector<std::string> out;
    std::ifstream in(assets / "scenes" / "Level.json", std::ios::binary);
    eng::Json scene = eng::Json::parse(in, nullptr, false);
    if (!scene.is_object()) {
        error = "scenes/Level.json is not readable JSON";
        return out;
    }
    for (const eng::Json& o : scene.value("objects", eng::Json::array()))
        for (const eng::Json& c : o.value("components", eng::Json::array()))
            if (c.value("type", "") == "LevelManager")
                for (const eng::Json& r : c.value("RescueLevel", eng::Json::array()))
                    out.push_back(r.value("Level", ""));
    if (out.empty()) error = "scenes/Level.json names no rescue level";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    icons::Args args;
    if (!icons::ParseArgs("rescue_icons", argc, argv, args)) return 2;
    const std::filesystem::path& assets = args.assets;
    const std::filesystem::path& out = args.out;

    std::string error;
    std::vector<std::string> levels = RescueLevels(assets, error);
    if (levels.empty()) {
        std::fprintf(stderr, "rescue_icons: %s\n", error.c_str());
        return 1;
    }
    icons::Painter painter("rescue_icons", assets, kSize);
    if (!painter.ok()) return 1;
    std::filesystem::create_directories(out / "Icons" / "Rescue");
    int written = 0;
    for (const std::string& name : levels) {
        auto level = eng::Resources::TryLoadTemplate("Rescue/" + name, error);
        if (!level) {
            std::fprintf(stderr, "rescue_icons: %s\n", error.c_str());
            return 1;
        }
        eng::Template t{"Icons/Rescue/" + name, level->file, icons::LookOnly(level->root)};
        eng::SceneObject* o = eng::TryInstantiate(t, nullptr, nullptr, nullptr, error);
        if (!o) {
            std::fprintf(stderr, "rescue_icons: %s\n", error.c_str());
            return 1;
        }
        // From the front and a little above, turned so the face and a band's knot both show.
        eng::PictureSettings view;
        view.viewDirection = {-1, -0.3f, 0.35f};
        if (!painter.Paint(o, view, out / "Icons" / "Rescue" / (name + ".png"))) return 1;
        ++written;
    }
    std::printf("rescue_icons: %d pictures in %s\n", written, (out / "Icons" / "Rescue").string().c_str());
    return 0;
}
