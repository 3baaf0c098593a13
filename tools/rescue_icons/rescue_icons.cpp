// rescue_icons: draws the pictures of levels that screens show, each from its own template: the
// rescue offer's picture of every rescue level, and the level strip's picture of each kind of
// level (the first ordinary level, mini-game, chest level and mystery level of the lists).
//
//   SDL_VIDEODRIVER=offscreen ./build/release/rescue_icons [--assets DIR] [--out DIR]
//
// Reads the lists of scenes/Level.json, builds each template's look (meshes and materials, none
// of its play components) in front of a picture camera, and writes Icons/Rescue/<Level>.png and
// Icons/Strip/<Kind>.png under the output folder (default: the asset folder). The pictures are
// committed with the content; run this after changing one of those levels.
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

struct Picture {
    std::string level;  // resource path of the template
    std::string file;   // under the output folder
};

// The pictures to draw, from the lists of scenes/Level.json.
std::vector<Picture> Pictures(const std::filesystem::path& assets, std::string& error) {
    std::vector<Picture> out;
    std::ifstream in(assets / "scenes" / "Level.json", std::ios::binary);
    eng::Json scene = eng::Json::parse(in, nullptr, false);
    if (!scene.is_object()) {
        error = "scenes/Level.json is not readable JSON";
        return out;
    }
    for (const eng::Json& o : scene.value("objects", eng::Json::array()))
        for (const eng::Json& c : o.value("components", eng::Json::array())) {
            if (c.value("type", "") != "LevelManager") continue;
            for (const eng::Json& r : c.value("RescueLevel", eng::Json::array())) {
                std::string name = r.value("Level", "");
                out.push_back({"Rescue/" + name, "Icons/Rescue/" + name + ".png"});
            }
            // In the order of LevelType: ordinary, mini-game, chest, mystery.
            auto first = [&](const char* list) {
                const eng::Json& l = c.value(list, eng::Json::array());
                if (l.empty()) return std::string();
                return l[0].is_string() ? l[0].get<std::string>() : l[0].value("Level", "");
            };
            out.push_back({"Levels/" + first("LevelTemplates"), "Icons/Strip/Level.png"});
            out.push_back({"MiniGames/" + first("MiniGameLevels"), "Icons/Strip/MiniGame.png"});
            out.push_back({"Piniata/" + first("PinataLevel"), "Icons/Strip/Pinata.png"});
            out.push_back({"Mystery/" + first("MysteryLevelTemplates"), "Icons/Strip/Mystery.png"});
        }
    if (out.empty()) error = "scenes/Level.json has no LevelManager lists";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    icons::Args args;
    if (!icons::ParseArgs("rescue_icons", argc, argv, args)) return 2;
    const std::filesystem::path& assets = args.assets;
    const std::filesystem::path& out = args.out;

    std::string error;
    std::vector<Picture> pictures = Pictures(assets, error);
    if (pictures.empty()) {
        std::fprintf(stderr, "rescue_icons: %s\n", error.c_str());
        return 1;
    }
    icons::Painter painter("rescue_icons", assets, kSize);
    if (!painter.ok()) return 1;
    std::filesystem::create_directories(out / "Icons" / "Rescue");
    std::filesystem::create_directories(out / "Icons" / "Strip");
    int written = 0;
    for (const Picture& p : pictures) {
        auto level = eng::Resources::TryLoadTemplate(p.level, error);
        if (!level) {
            std::fprintf(stderr, "rescue_icons: %s\n", error.c_str());
            return 1;
        }
        eng::Template t{p.file, level->file, icons::LookOnly(level->root)};
        eng::SceneObject* o = eng::TryInstantiate(t, nullptr, nullptr, nullptr, error);
        if (!o) {
            std::fprintf(stderr, "rescue_icons: %s\n", error.c_str());
            return 1;
        }
        // From the front and a little above, turned so the face and a band's knot both show.
        eng::PictureSettings view;
        view.viewDirection = {-1, -0.3f, 0.35f};
        if (!painter.Paint(o, view, out / p.file)) return 1;
        ++written;
    }
    std::printf("rescue_icons: %d pictures in %s\n", written, out.string().c_str());
    return 0;
}
