#pragma once
// Building object trees from content.
//
// A node: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//          "components": [{"type": "Name", "enabled": bool, <fields>...}], "children": [nodes],
//          "template": "Folder/Name"}
// With "template" the node is an instance of that template: its own keys rename, move, show or
// hide the instance's root and add components and children to it, and its "set" list gives fields
// of components inside the instance: [{"object": "Path/Below/Root", "type": "Name", <fields>...}]
// ("" is the root). Those fields belong to the placing file: their references resolve there.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/scene/Resources.h"

namespace eng {

// A template named in content, loaded when the content is.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> asset;
    explicit operator bool() const { return static_cast<bool>(asset); }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& out, LoadContext& ctx, const std::string& path);
};

// Builds a node and its subtree as staged objects (outside the lifecycle). Throws ContentError.
SceneObject* BuildNode(World& world, const Json& node, Transform* parent, LoadContext& ctx, const std::string& jsonPath,
                       int depth = 0);

// Builds every root of a scene file staged; on an error nothing is left behind.
bool BuildStagedScene(World& world, const Json& doc, const std::string& file, int sceneId,
                      std::vector<SceneObject*>& roots, std::string& error);

// Builds a template out of sight and throws it away again: false, with the loader's one-line
// message, when it would not load (the content checker runs every template through this).
bool CheckTemplate(const Template& t, std::string& error);
// Every template under the asset root (any JSON file shaped as an object tree outside scenes/
// and locale/), checked as above; one message per template that fails.
std::vector<std::string> CheckAllTemplates();

// Instantiates a template as a live object. Null (with one log line) if the content is bad.
SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
// Same, reporting the problem instead of logging it.
SceneObject* TryInstantiate(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation,
                            std::string& error);

}  // namespace eng
