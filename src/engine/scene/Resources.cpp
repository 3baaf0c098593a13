/*
 * Maps resource names to files under one asset root and keeps parsed templates in a shared cache.
 * A name passes ValidateName and then FileFor, which resolves links, before a file is read.
 * TryLoadTemplate asks the cache first and stores only what parsed well; UnloadUnused drops what
 * nobody else holds. Root, cache and hooks are shared without a lock, so calls must not overlap
 * across threads.
 */
#include "engine/scene/Resources.h"

#include <cctype>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace eng {

namespace {
// Relative until SetRoot runs. FileFor compares resolved paths with it, so SetRoot has to come
// first.
std::filesystem::path gRoot = "assets";
std::unordered_map<std::string, std::shared_ptr<const Template>> gTemplates;
std::vector<std::function<void()>> gUnloadHooks;
}  // namespace

// The root is stored resolved so that FileFor can compare like with like. The cache is emptied
// because the same name may now mean another file.
void Resources::SetRoot(std::filesystem::path root) {
    std::error_code ec;
    auto abs = std::filesystem::weakly_canonical(root, ec);
    gRoot = ec ? root : abs;
    gTemplates.clear();
}

const std::filesystem::path& Resources::Root() { return gRoot; }

std::string Resources::ValidateName(std::string_view name) {
    if (name.empty()) return "empty resource name";
    if (name.size() > 200) return "resource name too long";
    if (name.front() == '/' || name.front() == '.') return "resource name must be relative";
    size_t start = 0;
    // Runs up to and including the end, so "a/" yields a last, empty part and is refused just like
    // "a//b".
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return "resource name has an empty, '.' or '..' part";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char can hold.
        unsigned char u = static_cast<unsigned char>(c);
        bool ok = std::isalnum(u) || c == '_' || c == '-' || c == ' ' || c == '/' || c == '.' || c == '(' || c == ')';
        if (!ok) return "resource name has a character that is not allowed";
    }
    return {};
}

std::filesystem::path Resources::FileFor(std::string_view name, std::string_view ext) {
    if (!ValidateName(name).empty()) return {};
    std::filesystem::path p = gRoot / std::filesystem::path(std::string(name) + std::string(ext));
    // Belt and braces: a link inside the asset folder must not lead outside it either.
    std::error_code ec;
    // Weakly, because the file need not exist: Exists asks about missing ones too.
    auto canon = std::filesystem::weakly_canonical(p, ec);
    if (ec) return {};
    // Compare whole path parts so "assets2/x" never passes for a file under "assets".
    auto rel = canon.lexically_relative(gRoot);
    if (rel.empty() || *rel.begin() == "..") return {};
    return canon;
}

bool Resources::Exists(std::string_view name, std::string_view ext) {
    auto f = FileFor(name, ext);
    return !f.empty() && platform::FileExists(f);
}

bool Resources::ReadText(std::string_view name, std::string_view ext, std::string& out) {
    std::string why = ValidateName(name);
    if (!why.empty()) {
        log::Error("resource \"{}\": {}", name, why);
        return false;
    }
    auto f = FileFor(name, ext);
    if (f.empty() || !platform::ReadFile(f, out)) {
        log::Error("resource \"{}{}\" not found under {}", name, ext, gRoot.string());
        return false;
    }
    return true;
}

// A cache hit skips the name check, since only names that passed it are stored. Failures are not
// cached, so the next call reads the file again.
std::shared_ptr<const Template> Resources::TryLoadTemplate(std::string_view path, std::string& error) {
    std::string key(path);
    if (auto it = gTemplates.find(key); it != gTemplates.end()) return it->second;
    std::string why = ValidateName(path);
    if (!why.empty()) {
        error = "resource \"" + key + "\": " + why;
        return nullptr;
    }
    auto f = FileFor(path, ".json");
    std::string text;
    if (f.empty() || !platform::ReadFile(f, text)) {
        error = "resource \"" + key + "\" not found";
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->path = key;
    t->file = key + ".json";
    if (std::string why; !ReadJson(text, t->root, why)) {
        error = t->file + ": " + why;
        return nullptr;
    }
    if (!t->root.is_object()) {
        error = t->file + ": $: expected an object";
        return nullptr;
    }
    gTemplates[key] = t;
    return t;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    std::string error;
    auto t = TryLoadTemplate(path, error);
    if (!t) log::Error("{}", error);
    return t;
}

void Resources::UnloadUnused() {
    for (auto it = gTemplates.begin(); it != gTemplates.end();) {
        // A count of one means the cache is the only owner.
        if (it->second.use_count() == 1)
            it = gTemplates.erase(it);
        else
            ++it;
    }
    for (auto& h : gUnloadHooks) h();
}

void Resources::AddUnloadHook(std::function<void()> hook) { gUnloadHooks.push_back(std::move(hook)); }
// Drops templates still in use as well, and runs no unload hooks. Holders keep their copy, but the
// next load makes a new one, and ObjectPool, which compares Template pointers, will not reuse old
// instances for it.
void Resources::ClearAll() { gTemplates.clear(); }
size_t Resources::CachedTemplates() { return gTemplates.size(); }

}  // namespace eng
