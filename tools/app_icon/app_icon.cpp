// app_icon: draws the game's icon, the first level's banded object with the first knife across it.
//
//   SDL_VIDEODRIVER=offscreen ./build/release/app_icon [--assets DIR] [--out DIR]
//
// Builds the look of Levels/Level1's object (its meshes and bands, none of its play components)
// and the model of the first knife of Cutting/Cutter's rig, and writes Icons/Twang.png under the
// output folder (default: the asset folder). The icon is what a desktop menu shows for the game;
// it is committed with the content, so run this after changing either model.
#include <cstdio>
#include <filesystem>
#include <string>

#include "IconPainter.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"

namespace {

// Menus show icons from 16 to 256 pixels; the largest is drawn and the desktop scales it down.
constexpr int kSize = 256;

int Fail(const std::string& why) {
    std::fprintf(stderr, "app_icon: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    icons::Args args;
    if (!icons::ParseArgs("app_icon", argc, argv, args)) return 2;
    icons::Painter painter("app_icon", args.assets, kSize);
    if (!painter.ok()) return 1;

    std::string error;
    auto level = eng::Resources::TryLoadTemplate("Levels/Level1", error);
    if (!level) return Fail(error);
    const eng::Json* object = icons::Child(level->root, "Objects");
    if (!object) return Fail("Levels/Level1 has no \"Objects\"");
    auto cutter = eng::Resources::TryLoadTemplate("Cutting/Cutter", error);
    if (!cutter) return Fail(error);
    const eng::Json* rig = icons::Child(cutter->root, "Scissor");
    if (!rig || !rig->contains("children") || (*rig)["children"].empty())
        return Fail("Cutting/Cutter has no knife rig \"Scissor\"");
    const eng::Json* marker = icons::Child((*rig)["children"][0], "Marker");
    if (!marker) return Fail("the first knife of Cutting/Cutter has no \"Marker\"");

    // The knife lies across the front of the object, its blade on the bands, larger than in play
    // so that it still reads as a knife at menu sizes.
    eng::Json knife = {{"name", "Knife"},
                       {"position", {1.0, 3.0, -4.2}},
                       {"rotation", {0, 0, -35}},
                       {"scale", 2.0},
                       {"children", eng::Json::array({*marker})}};
    eng::Json icon = {{"name", "Twang"}, {"children", eng::Json::array({icons::LookOnly(*object), knife})}};
    eng::Template t{"Icons/Twang", level->file + " + " + cutter->file, icon};
    eng::SceneObject* o = eng::TryInstantiate(t, nullptr, nullptr, nullptr, error);
    if (!o) return Fail(error);
    // Nearly from the front, a little above: the apple's face, the bands' crossing and the blade.
    eng::PictureSettings view;
    view.viewDirection = {0.25f, -0.3f, 1};
    view.margin = 0.8f;
    std::filesystem::path file = args.out / "Icons" / "Twang.png";
    std::filesystem::create_directories(file.parent_path());
    if (!painter.Paint(o, view, file)) return 1;
    std::printf("app_icon: %s\n", file.string().c_str());
    return 0;
}
