// knife_icons: draws every knife's shop picture from its own model.
//
//   SDL_VIDEODRIVER=offscreen ./build/release/knife_icons [--assets DIR] [--out DIR]
//
// Reads the knife rig of Cutting/Cutter (every knife model, the bonus knife last), builds each
// model alone in front of a picture camera, and writes Icons/Knives/<Model>.png under the output
// folder (default: the asset folder). The pictures are committed with the content; run this
// after changing a knife's model in tools/content/gen_cutter.py.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IconPainter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Resources.h"

namespace {

constexpr int kSize = 256;

}  // namespace

int main(int argc, char** argv) {
    icons::Args args;
    if (!icons::ParseArgs("knife_icons", argc, argv, args)) return 2;
    const std::filesystem::path& out = args.out;
    icons::Painter painter("knife_icons", args.assets, kSize);
    if (!painter.ok()) return 1;

    std::string error;
    auto cutter = eng::Resources::TryLoadTemplate("Cutting/Cutter", error);
    if (!cutter) {
        std::fprintf(stderr, "knife_icons: %s\n", error.c_str());
        return 1;
    }
    const eng::Json* rig = icons::Child(cutter->root, "Scissor");
    if (!rig || !rig->contains("children")) {
        std::fprintf(stderr, "knife_icons: Cutting/Cutter has no knife rig \"Scissor\"\n");
        return 1;
    }
    // Guns are modelled barrel first into the screen; their pictures show them from the side.
    std::vector<std::string> types;
    if (const eng::Json* shop = icons::Child(cutter->root, "ShopManager"))
        for (const eng::Json& c : shop->value("components", eng::Json::array()))
            for (const eng::Json& k : c.value("Knifes", eng::Json::array()))
                types.push_back(k.value("knifeType", "Light"));
    std::filesystem::create_directories(out / "Icons" / "Knives");
    size_t index = 0;
    int written = 0;
    for (const eng::Json& model : (*rig)["children"]) {
        // The model alone: its look (the "Marker" branch), none of its effects or sounds.
        eng::Json node = eng::Json::object();
        std::string name = model.value("name", "Knife");
        node["name"] = name;
        if (const eng::Json* marker = icons::Child(model, "Marker")) node["children"] = eng::Json::array({*marker});
        eng::Template t{"Icons/" + name, cutter->file + " (" + name + ")", node};
        eng::SceneObject* o = eng::TryInstantiate(t, nullptr, nullptr, nullptr, error);
        if (!o) {
            std::fprintf(stderr, "knife_icons: %s\n", error.c_str());
            return 1;
        }
        eng::PictureSettings view;
        view.viewDirection = {-1, -0.2f, 0.3f};
        if (index < types.size() && types[index] == "Gun") view.viewDirection = {-0.35f, -0.25f, -1};
        ++index;
        if (!painter.Paint(o, view, out / "Icons" / "Knives" / (name + ".png"))) return 1;
        ++written;
    }
    std::printf("knife_icons: %d pictures in %s\n", written, (out / "Icons" / "Knives").string().c_str());
    return 0;
}
