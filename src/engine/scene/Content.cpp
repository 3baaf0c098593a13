/*
 * Turns parsed JSON nodes into trees of scene objects. BuildNode is the recursive core: it creates
 * one object, or builds a whole template in its place, then applies the node's keys, components,
 * children and overrides. A LoadContext travels along and collects the roots and the references,
 * which RunFixups resolves once the tree stands. Bad content throws ContentError through ctx.Fail;
 * the scene build, the template check and TryInstantiate each catch it and destroy the roots
 * collected so far. Only TryInstantiate activates what it built; a scene's roots go to the caller
 * still staged.
 */
#include "engine/scene/Content.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Counts templates inside templates, not object levels: children pass the depth on unchanged, a
// template's root gets one more. Starting from depth 0, 16 nested templates load (met at depths 0
// to 15) and a 17th, met at depth 16, fails.
constexpr int kMaxTemplateDepth = 16;

// An absent key leaves the object as it is. The root of a template instance comes through here
// twice, first with the template's node and then with the placing node, so the placing file's
// values win and the rest stay the template's.
void ApplyObjectKeys(const Json& node, SceneObject* o, LoadContext& ctx, const std::string& jp) {
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) ctx.Fail(jp + ".name", "expected a string");
        o->name = it->get<std::string>();
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) ctx.Fail(jp + ".tag", "expected a string");
        o->tag = it->get<std::string>();
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // Checked at 64 bits before the cast to int; cast first, 4294967296 would shrink to layer
        // 0 and pass.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
            ctx.Fail(jp + ".layer", "expected a layer number 0..31");
        o->layer = static_cast<int>(it->get<int64_t>());
    }
    if (auto it = node.find("position"); it != node.end()) {
        Vec3 p;
        FieldCodec<Vec3>::Read(*it, p, ctx, jp + ".position");
        o->transform.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        Quat q;
        FieldCodec<Quat>::Read(*it, q, ctx, jp + ".rotation");
        o->transform.SetLocalRotation(q);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        Vec3 s;
        if (it->is_number()) {
            float f = ReadFloat(*it, ctx, jp + ".scale");
            s = {f, f, f};
        } else {
            FieldCodec<Vec3>::Read(*it, s, ctx, jp + ".scale");
        }
        o->transform.SetLocalScale(s);
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) ctx.Fail(jp + ".active", "expected true or false");
        o->SetActive(it->get<bool>());
    }
}

void AddComponentsAndChildren(World& world, const Json& node, SceneObject* o, LoadContext& ctx, const std::string& jp,
                              int depth) {
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) ctx.Fail(jp + ".components", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& cj = (*it)[i];
            std::string cp = jp + ".components[" + std::to_string(i) + "]";
            if (!cj.is_object()) ctx.Fail(cp, "expected a record");
            auto tit = cj.find("type");
            if (tit == cj.end() || !tit->is_string()) ctx.Fail(cp + ".type", "missing component type");
            std::string typeName = tit->get<std::string>();
            auto c = Registry::Get().Create(typeName);
            if (!c) ctx.Fail(cp + ".type", "unknown component type \"" + typeName + "\"");
            Component* raw = o->AttachComponent(std::move(c));
            if (auto eit = cj.find("enabled"); eit != cj.end()) {
                if (!eit->is_boolean()) ctx.Fail(cp + ".enabled", "expected true or false");
                raw->SetEnabled(eit->get<bool>());
            }
            // The fields are read from the same record as "type" and "enabled", so those two,
            // handled above, are named to CheckUnknown as known keys.
            Describer d(cj, ctx, cp);
            if (raw->typeInfo->describe) raw->typeInfo->describe(raw, d);
            d.CheckUnknown({"type", "enabled"});
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) ctx.Fail(jp + ".children", "expected a list");
        // Checked before a child is made. Roots are level 0, so with a limit of N the deepest
        // object sits at level N-1, and a "children" key on that one fails even if its list is
        // empty.
        if (ctx.objectDepth + 1 >= LoadContext::kMaxObjectDepth)
            ctx.Fail(jp + ".children", "objects nest deeper than " + std::to_string(LoadContext::kMaxObjectDepth) +
                                           " levels (the object depth limit)");
        ++ctx.objectDepth;
        for (size_t i = 0; i < it->size(); ++i)
            BuildNode(world, (*it)[i], &o->transform, ctx, jp + ".children[" + std::to_string(i) + "]", depth);
        --ctx.objectDepth;
    }
}

// Runs before an object is created, and a misspelled key stops the load instead of being ignored.
// "set" passes here even on a plain node; ApplyInstanceOverrides turns it down later.
void CheckNodeKeys(const Json& node, LoadContext& ctx, const std::string& jp) {
    static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                  "scale", "components", "children", "template", "set",      "comment"};
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known |= it.key() == k;
        if (!known) ctx.Fail(jp + "." + it.key(), "unknown key");
    }
}
// "set" on a template instance: fields of components inside the instance, written by the file
// that places it. The template stays self-contained (its own references resolve inside it); these
// values belong to the placing file, so their references resolve there, like its own components'.
void ApplyInstanceOverrides(const Json& node, SceneObject* root, LoadContext& ctx, const std::string& jp) {
    auto it = node.find("set");
    if (it == node.end()) return;
    if (!node.contains("template")) ctx.Fail(jp + ".set", "only a template instance takes \"set\"");
    if (!it->is_array()) ctx.Fail(jp + ".set", "expected a list of {\"object\", \"type\", fields...}");
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& oj = (*it)[i];
        std::string op = jp + ".set[" + std::to_string(i) + "]";
        if (!oj.is_object()) ctx.Fail(op, "expected a record");
        auto pit = oj.find("object");
        auto tit = oj.find("type");
        if (pit == oj.end() || !pit->is_string())
            ctx.Fail(op + ".object", "expected the path of an object below the instance (\"\" for its root)");
        if (tit == oj.end() || !tit->is_string()) ctx.Fail(op + ".type", "missing component type");
        std::string rel = pit->get<std::string>();
        SceneObject* target = root;
        if (!rel.empty()) {
            Transform* t = root->transform.Find(rel);
            if (!t) ctx.Fail(op + ".object", "no object \"" + rel + "\" below \"" + root->name + "\"");
            target = t->gameObject();
        }
        const TypeInfo* info = Registry::Get().Find(tit->get<std::string>());
        if (!info) ctx.Fail(op + ".type", "unknown component type \"" + tit->get<std::string>() + "\"");
        Component* c = nullptr;
        // Takes the first component with this very TypeInfo; if the object has two of the type,
        // "set" cannot reach the second.
        for (const auto& owned : target->components())
            if (owned->typeInfo == info) {
                c = owned.get();
                break;
            }
        if (!c) ctx.Fail(op + ".type", "\"" + target->name + "\" has no " + tit->get<std::string>());
        Describer d(oj, ctx, op);
        if (info->describe) info->describe(c, d);
        d.CheckUnknown({"object", "type"});
    }
}
}  // namespace

// Loading here makes a wrong path fail the file that names it, not a later spawn. The template is
// only parsed, not built, so a template may name itself in such a field without recursing. A JSON
// null gives an empty reference.
void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, LoadContext& ctx, const std::string& path) {
    out = {};
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail(path, "expected a template path, found " + JsonKindName(j));
    out.path = j.get<std::string>();
    std::string error;
    out.asset = Resources::TryLoadTemplate(out.path, error);
    if (!out.asset) ctx.Fail(path, error);
}

// This file's references are still open on return; the caller runs the fixups when its whole tree
// is built. A null parent makes a root, which must land in ctx.roots, the list the callers destroy
// on an error. A "template" node is not counted as an object itself; the root its template creates
// is.
SceneObject* BuildNode(World& world, const Json& node, Transform* parent, LoadContext& ctx, const std::string& jp,
                       int depth) {
    if (!node.is_object()) ctx.Fail(jp, "expected an object record");
    CheckNodeKeys(node, ctx, jp);

    SceneObject* o = nullptr;
    if (auto tit = node.find("template"); tit != node.end()) {
        if (!tit->is_string()) ctx.Fail(jp + ".template", "expected a template path");
        if (depth >= kMaxTemplateDepth)
            ctx.Fail(jp + ".template", "templates nest too deep (a template includes itself?)");
        std::string error;
        auto t = Resources::TryLoadTemplate(tit->get<std::string>(), error);
        if (!t) ctx.Fail(jp + ".template", error);
        // The template's own references resolve inside the template.
        LoadContext inner;
        inner.file = t->file;
        // Budget and object level carry on from the outer load, so wrapping content in templates
        // resets neither limit.
        inner.budget = &ctx.Spent();
        inner.objectDepth = ctx.objectDepth;
        try {
            o = BuildNode(world, t->root, parent, inner, "$", depth + 1);
            // Below a parent, BuildNode registers no root, so the list is set here for the
            // references to be looked up from.
            inner.roots = {o};
            // Must come before the placing node's keys are applied: those may rename the root or
            // add children, and the template's references should see only its own names and
            // objects.
            inner.RunFixups();
        } catch (const ContentError&) {
            // Keep the half-built root where the outer load can clean it up.
            if (!parent && !inner.roots.empty()) ctx.roots.push_back(inner.roots.front());
            throw;
        }
        if (!parent) ctx.roots.push_back(o);
        // Kept parsed while the instance lives: the scene's next load (a level reload) finds the
        // template in the cache instead of reading and parsing it again.
        o->KeepSource(t);
    } else {
        if (!node.contains("name")) ctx.Fail(jp + ".name", "missing object name");
        // Counted before it is built: a few small templates that include each other many times
        // over fan out to millions of objects.
        if (++ctx.Spent().objects > LoadContext::kMaxObjects)
            ctx.Fail(jp, "more than " + std::to_string(LoadContext::kMaxObjects) +
                             " objects in one load, templates included (the total objects limit)");
        o = world.Create("", parent, true);
        if (!parent) ctx.roots.push_back(o);  // references name roots; cleanup finds them here
    }
    // For a template instance these steps change the finished copy. Overrides come last, so their
    // paths can also lead to children the placing node has just added.
    ApplyObjectKeys(node, o, ctx, jp);
    AddComponentsAndChildren(world, node, o, ctx, jp, depth);
    ApplyInstanceOverrides(node, o, ctx, jp);
    return o;
}

// On success `roots` gains one staged object per entry, in file order. On failure it is emptied,
// including anything the caller had in it before, and `error` holds the message.
bool BuildStagedScene(World& world, const Json& doc, const std::string& file, int sceneId,
                      std::vector<SceneObject*>& roots, std::string& error) {
    LoadContext ctx;
    ctx.file = file;
    try {
        if (!doc.is_object()) ctx.Fail("$", "expected a scene record");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "comment") ctx.Fail("$." + it.key(), "unknown key");
        auto objs = doc.find("objects");
        if (objs == doc.end() || !objs->is_array()) ctx.Fail("$.objects", "expected a list of objects");
        for (size_t i = 0; i < objs->size(); ++i) {
            SceneObject* r = BuildNode(world, (*objs)[i], nullptr, ctx, "$.objects[" + std::to_string(i) + "]");
            world.AssignScene(r, sceneId);
            roots.push_back(r);
        }
        // Waits for the last root, so an object can refer to one that comes later in the list.
        ctx.RunFixups();
        return true;
    } catch (const ContentError& e) {
        error = e.message;
    }
    // Goes over ctx.roots, not `roots`: a root whose build threw was never returned and is known
    // only to the context.
    for (SceneObject* r : ctx.roots) world.DestroyImmediate(r);
    roots.clear();
    return false;
}

bool CheckTemplate(const Template& t, std::string& error) {
    World* world = World::Current();
    LoadContext ctx;
    ctx.file = t.file;
    // The result is read off this string, so text left in it by the caller would count as a
    // failure.
    error.clear();
    try {
        BuildNode(*world, t.root, nullptr, ctx, "$");
        ctx.RunFixups();
    } catch (const ContentError& e) {
        error = e.message;
    }
    for (SceneObject* r : ctx.roots) world->DestroyImmediate(r);
    return error.empty();
}

std::vector<std::string> CheckAllTemplates() {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path& root = Resources::Root();
    // Trouble is reported through `ec` instead of thrown: a missing root gives no files, and an
    // error midway ends the walk with those found so far.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        fs::path rel = f.lexically_relative(root);
        std::string top = rel.begin()->string();
        if (top == "scenes" || top == "locale" || rel.has_parent_path() == false) continue;
        Json doc;
        std::string error;
        if (!ReadJsonFile(f, doc, error)) {
            errors.push_back(rel.generic_string() + ": " + error.substr(error.find(": ") + 2));
            continue;
        }
        // Only object trees are templates; materials, clips and catalogues have loaders of their own.
        if (!doc.is_object() || !(doc.contains("name") || doc.contains("template"))) continue;
        bool tree = true;
        for (auto k = doc.begin(); k != doc.end(); ++k) {
            static const char* kKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                          "scale", "components", "children", "template", "comment"};
            bool known = false;
            for (const char* key : kKeys) known |= k.key() == key;
            tree &= known;
        }
        if (!tree) continue;
        // "Props/Crate.json" becomes "Props/Crate", since TryLoadTemplate adds the extension
        // itself.
        std::string path = rel.replace_extension().generic_string();
        // Loaded by resource name, so a file whose name breaks the naming rules is reported too.
        auto t = Resources::TryLoadTemplate(path, error);
        if (!t || !CheckTemplate(*t, error)) errors.push_back(error);
    }
    return errors;
}

// On failure returns null with `error` set. A null position or rotation keeps the one stored on
// the template's root.
SceneObject* TryInstantiate(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation,
                            std::string& error) {
    World* world = World::Current();
    LoadContext ctx;
    ctx.file = t.file;
    SceneObject* root = nullptr;
    try {
        // Built as a root so a failure leaves nothing behind; moved under the parent after.
        root = BuildNode(*world, t.root, nullptr, ctx, "$");
        ctx.RunFixups();
    } catch (const ContentError& e) {
        error = e.message;
        for (SceneObject* r : ctx.roots) world->DestroyImmediate(r);
        return nullptr;
    }
    if (parent) root->transform.SetParent(parent, false);
    if (position) root->transform.SetPosition(*position);
    if (rotation) root->transform.SetRotation(*rotation);
    // Comes last, so the components enter the lifecycle with parent and placement already set.
    world->ActivateStaged(root);
    return root;
}

SceneObject* Instantiate(const Template& t, Transform* parent) {
    std::string error;
    SceneObject* o = TryInstantiate(t, parent, nullptr, nullptr, error);
    if (!o) log::Error("{}", error);
    return o;
}

// Both pointers are given, so they replace the template root's own position and rotation; its
// scale stays.
SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    std::string error;
    SceneObject* o = TryInstantiate(t, parent, &position, &rotation, error);
    if (!o) log::Error("{}", error);
    return o;
}

}  // namespace eng
