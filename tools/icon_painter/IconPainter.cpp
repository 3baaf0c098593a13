/*
 * Holds what the picture tools have in common: reading their options, cutting content JSON down to
 * what draws, and painting objects into PNG files. Painter's constructor builds an engine, gives
 * it a window and then a renderer, and sets render_ last, so ok() has to be checked before Paint,
 * which dereferences it. Paint uses up the object it is given, which lets one painter draw many
 * objects in turn.
 */
#include "IconPainter.h"

#include <cstdio>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace icons {

bool ParseArgs(const char* tool, int argc, char** argv, Args& args) {
    args.assets = std::filesystem::path(TWANG_SOURCE_DIR) / "assets";
    // Options go in pairs: with "--assets X --out", i = 3 has no value after it, so the usage is
    // printed. A repeated option keeps its last value.
    for (int i = 1; i < argc; i += 2) {
        std::string a = argv[i];
        if (i + 1 < argc && a == "--assets") {
            args.assets = argv[i + 1];
        } else if (i + 1 < argc && a == "--out") {
            args.out = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--assets DIR] [--out DIR]\n", tool);
            return false;
        }
    }
    // Waits for the whole loop, so --assets also moves the output folder.
    if (args.out.empty()) args.out = args.assets;
    return true;
}

// The result points into `node`, so it lives only as long as that node. The first match wins.
const eng::Json* Child(const eng::Json& node, const std::string& name) {
    auto it = node.find("children");
    if (it == node.end()) return nullptr;
    for (const eng::Json& c : *it)
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

eng::Json LookOnly(const eng::Json& node) {
    eng::Json out = eng::Json::object();
    for (const char* key : {"name", "position", "rotation", "scale", "active"})
        if (node.contains(key)) out[key] = node[key];
    eng::Json comps = eng::Json::array();
    for (const eng::Json& c : node.value("components", eng::Json::array())) {
        std::string type = c.value("type", "");
        if (type == "MeshFilter" || type == "MeshRenderer") comps.push_back(c);
    }
    if (!comps.empty()) out["components"] = comps;
    eng::Json children = eng::Json::array();
    for (const eng::Json& c : node.value("children", eng::Json::array()))
        // A template placed in the level (the floating knife) is no part of the level's own look.
        if (!c.contains("template")) children.push_back(LookOnly(c));
    if (!children.empty()) out["children"] = children;
    return out;
}

// Keeps the `tool` pointer without copying the text, so the string must outlive the painter.
Painter::Painter(const char* tool, const std::filesystem::path& assets, int size) : tool_(tool) {
    eng::EngineConfig cfg;
    cfg.headless = false;
    cfg.assets = assets.string();
    engine_ = std::make_unique<eng::Engine>(cfg);
    eng::WindowConfig wc;
    wc.width = size;
    wc.height = size;
    auto window = std::make_unique<eng::Window>(wc);
    if (!window->ok()) {
        std::fprintf(stderr, "%s: no GL window (SDL_VIDEODRIVER=offscreen works without a display)\n", tool_);
        return;
    }
    engine_->AddSystem(std::move(window));
    eng::RenderSystem* render = eng::InstallRender(*engine_);
    if (!render->drawing()) {
        std::fprintf(stderr, "%s: the renderer cannot draw here\n", tool_);
        return;
    }
    render_ = render;
}

// Defined here because the header only forward-declares Engine, and unique_ptr needs the full type
// to delete it.
Painter::~Painter() = default;

bool Painter::Paint(eng::SceneObject* o, const eng::PictureSettings& view, const std::filesystem::path& file) {
    engine_->Frame();  // the object's first frame: starts, poses
    eng::Screenshot picture;
    bool drawn = eng::RenderObjectPicture(*render_, *o, view, picture);
    // Copied now because the error message needs it after the object is gone.
    std::string name = o->name;
    // Comes before the check so that a failed drawing leaves no object in the world either.
    eng::World::Current()->DestroyImmediate(o);
    if (!drawn) {
        std::fprintf(stderr, "%s: %s could not be drawn\n", tool_, name.c_str());
        return false;
    }
    std::string error;
    if (!picture.SavePng(file.string(), error)) {
        std::fprintf(stderr, "%s: %s\n", tool_, error.c_str());
        return false;
    }
    return true;
}

}  // namespace icons
