/*
 * Keeps the list of component types by name and turns JSON values into typed fields. Loading has
 * two stages: the Read functions check and store plain values at once, but references to objects
 * are queued as fix-ups, and RunFixups() resolves them by path once the objects can be found. Any
 * problem goes through LoadContext::Fail(), which throws, so the code after a failed check relies
 * on never being reached. MethodBinding joins both halves: it looks up type and method while
 * reading, its target in a fix-up, and calls the method on Invoke().
 */
#include "engine/core/Registry.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

// Builds "file: path: message", with "$" for the path when the problem is not tied to one field.
void LoadContext::Fail(const std::string& jsonPath, const std::string& message) const {
    throw ContentError{file + ": " + (jsonPath.empty() ? std::string("$") : jsonPath) + ": " + message};
}

// Splits at the first slash: "Menu/Panel/Title" looks for a root named "Menu", then asks its
// transform for "Panel/Title". Several roots may share a name; one without the child is passed
// over and the search goes on. Never returns null, since a miss ends in Fail().
SceneObject* LoadContext::Resolve(std::string_view path, const std::string& jsonPath) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : roots) {
        if (r->name != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform.Find(path.substr(slash + 1))) return t->gameObject();
    }
    Fail(jsonPath, "no object at \"" + std::string(path) + "\"");
}

void LoadContext::RunFixups() {
    // Fix-ups may add more (a record inside a resolved reference); run until none is left.
    for (size_t i = 0; i < fixups.size(); ++i) {
        // Moved out before the call: a fix-up that adds another can make the vector reallocate,
        // which would destroy the function while it runs. The index and the size read afresh each
        // round serve the same purpose.
        auto f = std::move(fixups[i]);
        f();
    }
    fixups.clear();
}

Registry& Registry::Get() {
    static Registry r;
    return r;
}

// The first registration of a name wins and a later one is dropped. Each entry is held by pointer,
// so the TypeInfo addresses kept by components and bindings stay valid as the list grows.
const TypeInfo& Registry::Insert(std::unique_ptr<TypeInfo> info) {
    for (auto& t : types_)
        if (t->name == info->name) return *t;  // registered twice from one translation unit
    types_.push_back(std::move(info));
    return *types_.back();
}

const TypeInfo* Registry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    for (auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

std::unique_ptr<Component> Registry::Create(std::string_view name) const {
    const TypeInfo* t = Find(name);
    if (!t) return nullptr;
    auto c = t->create();
    // MethodBinding recognises a component by this pointer, so it has to be the registry's own
    // entry.
    c->typeInfo = t;
    return c;
}

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    // Sorted so that the result does not depend on the order of registration.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

std::string ComponentTypeName(std::type_index t) {
    if (const TypeInfo* info = Registry::Get().Find(t)) return info->name;
    // An unregistered type gets the compiler's own name for it, which differs between compilers.
    return t.name();
}

// The method list is gathered on the first call and then kept. Bindings hold pointers into
// methods_, so nothing may be added to it afterwards.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    if (!methodsCollected_) {
        methodsCollected_ = true;
        if (describe) {
            // Component constructors only set defaults, so a throw-away instance is safe here.
            auto tmp = create();
            Describer d(&methods_);
            describe(tmp.get(), d);
        }
    }
    for (auto& m : methods_)
        if (m.name == method) return &m;
    return nullptr;
}

std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> names;
    if (describe) {
        // The instance only gives describe() something to walk; the Describer collects names from
        // it. Nothing is cached, so each call builds a new one.
        auto tmp = create();
        Describer d(&names);
        describe(tmp.get(), d);
    }
    return names;
}

// Has to run after the fields have been read: a key that is neither reserved nor in seen_ by then
// is reported as unknown, which catches misspelt names.
void Describer::CheckUnknown(std::initializer_list<std::string_view> reserved) const {
    if (mode_ != Mode::Read || !src_->is_object()) return;
    for (auto it = src_->begin(); it != src_->end(); ++it) {
        const std::string& k = it.key();
        if (std::find(reserved.begin(), reserved.end(), k) != reserved.end()) continue;
        if (std::find(seen_.begin(), seen_.end(), k) == seen_.end()) ctx_->Fail(path_ + "." + k, "unknown field");
    }
}

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "a record";
        case Json::value_t::number_float:
            return "a number";
        // Signed and unsigned integers are separate kinds in the library, and both arrive here.
        default:
            return "a whole number";
    }
}

float ReadFloat(const Json& j, LoadContext& ctx, const std::string& path) {
    float f = 0;
    FieldCodec<float>::Read(j, f, ctx, path);
    return f;
}

namespace {
// `out` needs room for maxN values. Entries past the end of a shorter list keep what the caller
// put there, which is how a colour without alpha stays opaque.
void ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, const std::string& path) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN)
        ctx.Fail(path, "expected a list of " + std::to_string(minN) +
                           (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) out[i] = ReadFloat(j[i], ctx, path + "[" + std::to_string(i) + "]");
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<Vec2>::Read(const Json& j, Vec2& out, LoadContext& ctx, const std::string& path) {
    float v[2];
    ReadFloats(j, v, 2, 2, ctx, path);
    out = {v[0], v[1]};
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& out, LoadContext& ctx, const std::string& path) {
    float v[3];
    ReadFloats(j, v, 3, 3, ctx, path);
    out = {v[0], v[1], v[2]};
}

// Content gives rotations as three Euler angles in degrees, not as four quaternion components.
void FieldCodec<Quat>::Read(const Json& j, Quat& out, LoadContext& ctx, const std::string& path) {
    float v[3];
    ReadFloats(j, v, 3, 3, ctx, path);
    out = Quat::Euler(v[0], v[1], v[2]);
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // i + 1 and i + 2 are the two digits of a channel, with '#' at 0. "#FF8000" runs for i
            // = 0, 2, 4 and gives 1, 128 / 255 = 0.502 and 0; alpha keeps its 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) {
                    ok = false;
                    break;
                }
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        // Reached for a wrong length, a missing '#' or a bad digit; `out` is still untouched.
        ctx.Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    }
    float v[4] = {1, 1, 1, 1};
    ReadFloats(j, v, 3, 4, ctx, path);
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<SceneObject*>::Read(const Json& j, SceneObject*& out, LoadContext& ctx, const std::string& path) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail(path, "expected an object path, found " + JsonKindName(j));
    std::string ref = j.get<std::string>();
    SceneObject** slot = &out;
    // The path may name an object that is not loaded yet, so the lookup waits. The fix-up writes
    // through the address of the field, so the field must not move, and ctx must live, until
    // RunFixups() has run.
    ctx.fixups.push_back([slot, ref, path, &ctx] { *slot = ctx.Resolve(ref, path); });
}

void FieldCodec<Transform*>::Read(const Json& j, Transform*& out, LoadContext& ctx, const std::string& path) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail(path, "expected an object path, found " + JsonKindName(j));
    std::string ref = j.get<std::string>();
    Transform** slot = &out;
    // Same delay and same lifetime rule as for SceneObject*; the transform is a member of the
    // object, so its address is taken directly.
    ctx.fixups.push_back([slot, ref, path, &ctx] { *slot = &ctx.Resolve(ref, path)->transform; });
}

void FieldCodec<MethodBinding>::Read(const Json& j, MethodBinding& out, LoadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected {\"target\", \"component\", \"method\"(, \"arg\")}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
            ctx.Fail(path + "." + it.key(), "unknown field");
    if (!j.contains("target") || !j["target"].is_string()) ctx.Fail(path + ".target", "expected an object path");
    if (!j.contains("component") || !j["component"].is_string())
        ctx.Fail(path + ".component", "expected a component type");
    if (!j.contains("method") || !j["method"].is_string()) ctx.Fail(path + ".method", "expected a method name");
    std::string typeName = j["component"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) ctx.Fail(path + ".component", "unknown component type \"" + typeName + "\"");
    std::string methodName = j["method"].get<std::string>();
    const MethodInfo* m = type->FindMethod(methodName);
    if (!m) ctx.Fail(path + ".method", typeName + " has no method \"" + methodName + "\"");
    // A missing "arg" becomes null, so a method without an argument accepts both a missing one and
    // an explicit null.
    Json arg = j.contains("arg") ? j["arg"] : Json();
    bool argOk = false;
    switch (m->arg) {
        case ArgKind::None:
            argOk = arg.is_null();
            break;
        case ArgKind::Bool:
            argOk = arg.is_boolean();
            break;
        case ArgKind::Int:
            // 2.0 is refused here because it is stored as a float, while a Float method accepts
            // both 2 and 2.5.
            argOk = arg.is_number_integer();
            break;
        case ArgKind::Float:
            argOk = arg.is_number();
            break;
        case ArgKind::String:
            argOk = arg.is_string();
            break;
    }
    if (!argOk) ctx.Fail(path + ".arg", "argument does not fit " + typeName + "." + methodName);
    out.type = type;
    out.method = m;
    out.arg = arg;
    std::string ref = j["target"].get<std::string>();
    MethodBinding* slot = &out;
    // Only the target has to wait for the other objects. Type, method and argument are already
    // set, and the target is stored only after the component has been found on it.
    ctx.fixups.push_back([slot, ref, path, &ctx, typeName] {
        SceneObject* o = ctx.Resolve(ref, path + ".target");
        bool has = false;
        // Compares the exact registered type, so a component of a derived type does not count.
        for (auto& c : o->components()) has |= c->typeInfo == slot->type;
        if (!has) ctx.Fail(path + ".target", "\"" + ref + "\" has no " + typeName);
        slot->target = o;
    });
}

// Does nothing while the binding is unset or once its target is destroyed. With several components
// of the type, the first live one gets the call.
void MethodBinding::Invoke() const {
    if (!target || !method || target->destroyed()) return;
    for (auto& c : target->components())
        if (c->typeInfo == type && !c->destroyed()) {
            method->call(c.get(), arg);
            // Leaving at once also keeps the loop off the component list, which the call may have
            // changed.
            return;
        }
}

// Gives "path:Type.method" with "?" for each part not set, so it also works on a binding whose
// target is still unresolved.
std::string MethodBinding::Describe() const {
    return (target ? target->Path() : std::string("?")) + ":" + (type ? type->name : "?") + "." +
           (method ? method->name : "?");
}

}  // namespace eng
