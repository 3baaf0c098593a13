#pragma once
// What the picture tools share: their command line, a window with a renderer, and drawing one
// object into a PNG. Each tool prints its own name before its errors.
#include <filesystem>
#include <memory>

#include "engine/core/Json.h"
#include "engine/render/ObjectPicture.h"

namespace eng {
class Engine;
class RenderSystem;
class SceneObject;
}  // namespace eng

namespace icons {

struct Args {
    std::filesystem::path assets;  // default: the source tree's asset folder
    std::filesystem::path out;     // default: the asset folder
};

// `--assets DIR` and `--out DIR`; anything else prints the usage and gives false.
bool ParseArgs(const char* tool, int argc, char** argv, Args& args);

// The child of a content node named `name`, or null.
const eng::Json* Child(const eng::Json& node, const std::string& name);
// The node with only what draws it (meshes and materials): a picture needs no colliders,
// turntable or band bookkeeping.
eng::Json LookOnly(const eng::Json& node);

class Painter {
public:
    Painter(const char* tool, const std::filesystem::path& assets, int size);
    ~Painter();
    // False (with the reason printed) when no window or renderer can draw here.
    bool ok() const { return render_ != nullptr; }
    // Runs the object's first frame, draws it from `view` into `file` and destroys it.
    bool Paint(eng::SceneObject* o, const eng::PictureSettings& view, const std::filesystem::path& file);
    const char* tool() const { return tool_; }

private:
    const char* tool_;
    std::unique_ptr<eng::Engine> engine_;
    eng::RenderSystem* render_ = nullptr;
};

}  // namespace icons
