#pragma once
// Content files under the asset root. Resource names come from content and from stored values,
// so every name is checked before it touches the file system: relative, no "..", no backslash,
// only plain name characters, and the resolved file stays under the asset root.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"

namespace eng {

// A template (prefab): a parsed object tree, instantiated any number of times.
struct Template {
    std::string path;  // resource path, e.g. "Levels/Level1"
    std::string file;  // file name for messages
    Json root;
};

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Empty when the name is fine, else why not.
    static std::string ValidateName(std::string_view name);
    // The file a resource name maps to (with `ext`), or empty on a bad name.
    static std::filesystem::path FileFor(std::string_view name, std::string_view ext);
    static bool Exists(std::string_view name, std::string_view ext = ".json");
    // Reads a whole file under the root; false (with a log line) on a bad name or a missing file.
    static bool ReadText(std::string_view name, std::string_view ext, std::string& out);

    // Loads and caches a template by resource path; null (with one log line) when it is missing
    // or not a valid object tree.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // Like LoadTemplate, but reports the problem in `error` instead of logging it.
    static std::shared_ptr<const Template> TryLoadTemplate(std::string_view path, std::string& error);

    // Drops cached content nobody holds any more; other caches (meshes, sounds) hook in here.
    static void UnloadUnused();
    static void AddUnloadHook(std::function<void()> hook);
    static void ClearAll();
    static size_t CachedTemplates();
};

}  // namespace eng
