// card_icons: draws the pictures of the level-end cards from the objects the levels play with.
//
//   SDL_VIDEODRIVER=offscreen ./build/release/card_icons [--assets DIR] [--out DIR]
//
// Builds the look (meshes and materials only) of the chest level's pinata and of the bomb of
// the first bomb level, each in front of a picture camera, and writes Icons/Cards/Pinata.png
// and Icons/Cards/Bomb.png under the output folder (default: the asset folder). The chest card
// shows the pinata that paid out, the game-over card of a bomb level the bomb. The pictures are
// committed with the content: run this after changing either object in tools/content.
#include <cstdio>
#include <filesystem>
#include <string>

#include "IconPainter.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"

namespace {

constexpr int kSize = 256;

struct Picture {
    const char* name;    // Icons/Cards/<name>.png
    const char* level;   // the template that holds the object
    const char* object;  // the object's name among the template's children
    eng::Vec3 view;      // from the camera towards the object
};

// The pinata from below its rim, so its paper body and the band round it both show; the bomb
// from the front, its fuse up and its light towards the player.
constexpr Picture kPictures[] = {
    {"Pinata", "Piniata/Piniata1", "Drum", {-1, 0.15f, 0.5f}},
    {"Bomb", "MiniGames/Bomb1", "Bomb", {-1, -0.2f, 0.35f}},
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "card_icons: %s\n", why.c_str());
    return 1;
}

// The object's look without its cracks: a card shows it whole.
eng::Json Whole(const eng::Json& node) {
    eng::Json out = icons::LookOnly(node);
    if (!out.contains("children")) return out;
    eng::Json kept = eng::Json::array();
    for (const eng::Json& c : out["children"])
        if (c.value("name", "").rfind("Crack", 0) != 0) kept.push_back(c);
    out["children"] = kept;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    icons::Args args;
    if (!icons::ParseArgs("card_icons", argc, argv, args)) return 2;
    icons::Painter painter("card_icons", args.assets, kSize);
    if (!painter.ok()) return 1;
    std::filesystem::path folder = args.out / "Icons" / "Cards";
    std::filesystem::create_directories(folder);
    std::string error;
    for (const Picture& p : kPictures) {
        auto level = eng::Resources::TryLoadTemplate(p.level, error);
        if (!level) return Fail(error);
        const eng::Json* object = icons::Child(level->root, p.object);
        if (!object) return Fail(std::string(p.level) + " has no \"" + p.object + "\"");
        eng::Json look = Whole(*object);
        look.erase("position");
        look.erase("rotation");
        eng::Template t{std::string("Icons/Cards/") + p.name, level->file, look};
        eng::SceneObject* o = eng::TryInstantiate(t, nullptr, nullptr, nullptr, error);
        if (!o) return Fail(error);
        eng::PictureSettings view;
        view.viewDirection = p.view;
        if (!painter.Paint(o, view, folder / (std::string(p.name) + ".png"))) return 1;
    }
    std::printf("card_icons: %zu pictures in %s\n", std::size(kPictures), folder.string().c_str());
    return 0;
}
