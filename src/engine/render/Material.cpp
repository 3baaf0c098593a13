/*
 * Turns JSON into materials, either shared ones loaded by name or separate ones written inline,
 * and converts colours between sRGB and linear light. A string in content goes through Load, which
 * answers from a cache or reads, parses and describes the file; an object is described straight
 * into a new material that is not cached. Load reports failure through its error text, and the
 * codec passes that on with the JSON path.
 */
#include "engine/render/Material.h"

#include <unordered_map>

#include "engine/core/JsonReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {
// Strong references keyed by resolved file path: an entry outlives its users until the unload hook
// finds the cache as sole owner.
std::unordered_map<std::string, std::shared_ptr<Material>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}

void HookUnload() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // Named materials are kept while content refers to them; unloading drops the rest.
    Resources::AddUnloadHook([] { std::erase_if(Cache(), [](const auto& e) { return e.second.use_count() == 1; }); });
}
}  // namespace

void Material::Describe(Describer& d) {
    d.field("name", name);
    d.field("color", color);
    d.field("texture", mainTexture);
    d.field("emission", emission);
    d.field("shininess", shininess);
    d.field("specular", specular);
    d.field("transparent", transparent);
    d.field("doubleSided", doubleSided);
    d.field("unlit", unlit);
    d.field("rim", rim);
    d.field("pattern", pattern);
    d.field("patternStrength", patternStrength);
    d.field("patternScale", patternScale);
}

std::shared_ptr<Material> Material::Load(std::string_view name, std::string& error) {
    std::string res = "materials/" + std::string(name);
    std::string why = Resources::ValidateName(res);
    if (!why.empty()) {
        error = "material \"" + std::string(name) + "\": " + why;
        return nullptr;
    }
    auto file = Resources::FileFor(res, ".json");
    if (file.empty()) {
        error = "material \"" + std::string(name) + "\": outside the asset folder";
        return nullptr;
    }
    auto& cache = Cache();
    // A hit skips the disk, so edits to the file stay unseen while its entry lives.
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    std::string text;
    if (!platform::ReadFile(file, text)) {
        error = "material \"" + std::string(name) + "\" not found (" + res + ".json)";
        return nullptr;
    }
    Json doc;
    LoadContext ctx;
    ctx.file = res + ".json";
    if (std::string why; !ReadJson(text, doc, why)) {
        error = ctx.file + ": " + why;
        return nullptr;
    }
    if (!doc.is_object()) {
        error = ctx.file + ": $: expected a JSON object";
        return nullptr;
    }
    // "fruit/Red" gives "Red"; a name without a slash is taken whole.
    auto mat = std::make_shared<Material>();
    // A material is known by its file name unless the file names it otherwise.
    std::string_view base = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    mat->name = std::string(base);
    try {
        Describer d(doc, ctx, "$");
        mat->Describe(d);
        d.CheckUnknown({});
    } catch (const ContentError& e) {
        error = e.message;
        return nullptr;
    }
    // Reached only after the whole file was accepted, so a broken file is never cached and the
    // next Load reads it again.
    HookUnload();
    cache[file.string()] = mat;
    return mat;
}

// One object serves every caller, so a change made through it shows wherever the default is used.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Default-Material", Color{0.86f, 0.86f, 0.88f, 1});
        return d;
    }();
    return m;
}

std::shared_ptr<Material> Material::Share(Material* m) {
    if (!m) return nullptr;
    // The lock comes back empty for a material no shared_ptr owns, such as one on the stack. The
    // copy below is then independent: later changes to `m` do not reach it.
    if (auto s = m->weak_from_this().lock()) return s;
    return std::make_shared<Material>(*m);
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx,
                                                 const std::string& path) {
    // Cleared first, so a JSON null means no material, whatever `out` held before.
    out.reset();
    if (j.is_null()) return;
    if (j.is_string()) {
        std::string error;
        out = Material::Load(j.get<std::string>(), error);
        if (!out) ctx.Fail(path, error);
        return;
    }
    if (!j.is_object()) ctx.Fail(path, "expected a material name or record, found " + JsonKindName(j));
    auto m = std::make_shared<Material>();
    Describer d(j, ctx, path);
    m->Describe(d);
    d.CheckUnknown({});
    out = std::move(m);
}

// Straight line near black, power curve above: 0.5 becomes (0.555 / 1.055)^2.4, about 0.214.
// Negative input takes the line, so pow never gets a negative base.
float SrgbToLinear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The cut-off is the other one carried over: 0.04045 / 12.92 is about 0.00313.
float LinearToSrgb(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Alpha is coverage, not light, so it passes through unconverted.
Color SrgbToLinear(Color c) { return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a}; }

}  // namespace eng
