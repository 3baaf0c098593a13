/*
 * Keeps one table of animatable properties and carries values between it and scene objects as up
 * to four floats. A caller turns a name into a property with Find, pairs it with an object through
 * Resolve, then reads or writes that pair with Get and Set. Built-in properties act on the object
 * through plain function pointers; the others go through bindings, one per component type, which
 * the header's Register templates hand to AddBinding. All calls share the single table behind T(),
 * and nothing here removes an entry from it.
 */
#include "engine/anim/AnimTargets.h"

#include "engine/core/Log.h"

namespace eng {

namespace {

void GetPos(SceneObject* o, AnimValue& v) {
    Vec3 p = o->transform.localPosition();
    v.v[0] = p.x;
    v.v[1] = p.y;
    v.v[2] = p.z;
}
void SetPos(SceneObject* o, const AnimValue& v) { o->transform.SetLocalPosition({v.v[0], v.v[1], v.v[2]}); }
void GetRot(SceneObject* o, AnimValue& v) {
    Vec3 e = o->transform.localEulerAngles();
    // Euler angles read back in [0, 360); present them around 0 so a tween from "-10" does not
    // take the long way round through 350.
    for (int i = 0; i < 3; ++i) {
        // 350 becomes -10 and 190 becomes -170, while exactly 180 stays as it is.
        float a = e[i];
        v.v[i] = a > 180.0f ? a - 360.0f : a;
    }
}
void SetRot(SceneObject* o, const AnimValue& v) { o->transform.SetLocalEulerAngles({v.v[0], v.v[1], v.v[2]}); }
void GetScale(SceneObject* o, AnimValue& v) {
    Vec3 s = o->transform.localScale();
    v.v[0] = s.x;
    v.v[1] = s.y;
    v.v[2] = s.z;
}
void SetScale(SceneObject* o, const AnimValue& v) { o->transform.SetLocalScale({v.v[0], v.v[1], v.v[2]}); }
void GetActive(SceneObject* o, AnimValue& v) { v.v[0] = o->activeSelf() ? 1.0f : 0.0f; }
void SetActive(SceneObject* o, const AnimValue& v) {
    // A blended value flips the flag at one half. A track writes on every frame, so only a real
    // change is passed on to SetActive.
    bool on = v.v[0] >= 0.5f;
    if (o->activeSelf() != on) o->SetActive(on);
}

struct Table {
    // Stable addresses: tracks keep pointers to properties.
    std::vector<std::unique_ptr<AnimProperty>> props;
    // These four exist before the first registration can look at the table, so AddBinding refuses
    // their names.
    Table() {
        Builtin("localPosition", AnimValueKind::Vec3, GetPos, SetPos);
        Builtin("localRotation", AnimValueKind::Vec3, GetRot, SetRot);
        Builtin("localScale", AnimValueKind::Vec3, GetScale, SetScale);
        Builtin("active", AnimValueKind::Bool, GetActive, SetActive);
    }
    void Builtin(const char* name, AnimValueKind kind, void (*g)(SceneObject*, AnimValue&),
                 void (*s)(SceneObject*, const AnimValue&)) {
        auto p = std::make_unique<AnimProperty>();
        p->name = name;
        p->kind = kind;
        p->objectGet = g;
        p->objectSet = s;
        props.push_back(std::move(p));
    }
    AnimProperty* Get(std::string_view name) {
        for (auto& p : props)
            if (p->name == name) return p.get();
        return nullptr;
    }
};

// Built on the first call, so registrations made while other translation units initialise their
// statics still find it ready.
Table& T() {
    static Table t;
    return t;
}

// One step only, from alias to table name. AddBinding skips this step, so components must register
// under the final name: an entry called "color" would be out of reach, as Find asks for "colour".
std::string_view Canonical(std::string_view name) {
    struct Alias {
        std::string_view from, to;
    };
    static constexpr Alias kAliases[] = {
        {"position", "localPosition"}, {"rotation", "localRotation"}, {"localEulerAngles", "localRotation"},
        {"scale", "localScale"},       {"color", "colour"},           {"fillAmount", "fill"},
    };
    for (const Alias& a : kAliases)
        if (a.from == name) return a.to;
    return name;
}

}  // namespace

int ComponentsOf(AnimValueKind kind) {
    switch (kind) {
        case AnimValueKind::Float:
        case AnimValueKind::Bool:
            return 1;
        case AnimValueKind::Vec2:
            return 2;
        case AnimValueKind::Vec3:
            return 3;
        case AnimValueKind::Color:
            return 4;
    }
    return 1;
}

// Null for an unknown name.
const AnimProperty* AnimTargets::Find(std::string_view name) { return T().Get(Canonical(name)); }

std::vector<std::string> AnimTargets::Names() {
    std::vector<std::string> out;
    for (auto& p : T().props) out.push_back(p->name);
    return out;
}

// The first registration creates the property and fixes its kind; later ones must agree with it.
// The order of bindings is the order in which Resolve tries them.
void AnimTargets::AddBinding(const char* property, AnimValueKind kind, AnimBinding b) {
    Table& t = T();
    AnimProperty* p = t.Get(property);
    if (!p) {
        t.props.push_back(std::make_unique<AnimProperty>());
        p = t.props.back().get();
        p->name = property;
        p->kind = kind;
    } else if (p->kind != kind || p->builtIn()) {
        log::Error("animation property \"{}\" registered twice with different kinds", property);
        return;
    }
    for (auto& existing : p->bindings)
        if (existing.typeName == b.typeName) return;  // one translation unit registered twice
    p->bindings.push_back(std::move(b));
}

// A built-in property has no component, so "localScale" with type "Text" gives false.
bool AnimTargets::HasBinding(const AnimProperty& prop, std::string_view typeName) {
    if (prop.builtIn()) return typeName.empty();
    if (typeName.empty()) return !prop.bindings.empty();
    for (auto& b : prop.bindings)
        if (b.typeName == typeName) return true;
    return false;
}

AnimTarget AnimTargets::Resolve(const AnimProperty& prop, SceneObject* obj, std::string_view typeName) {
    AnimTarget t;
    if (!obj) return t;
    if (prop.builtIn()) {
        t.object = obj;
        return t;
    }
    // With no type named, the earliest registered type present on the object wins.
    for (auto& b : prop.bindings) {
        if (!typeName.empty() && b.typeName != typeName) continue;
        if (Component* c = b.find(obj)) {
            t.object = obj;
            t.component = c;
            // Points into the bindings vector, which a later registration may reallocate, so a
            // target should not be kept across one.
            t.binding = &b;
            return t;
        }
    }
    return t;
}

// An empty target leaves `out` untouched, so the caller's starting value survives.
void AnimTargets::Get(const AnimProperty& prop, const AnimTarget& t, AnimValue& out) {
    if (!t.object) return;
    if (prop.builtIn())
        prop.objectGet(t.object, out);
    else if (t.binding)
        t.binding->get(t.component, out);
}

// `prop` must be the property that `t` was resolved with: the binding casts the component without
// checking its type.
void AnimTargets::Set(const AnimProperty& prop, const AnimTarget& t, const AnimValue& v) {
    if (!t.object) return;
    if (prop.builtIn())
        prop.objectSet(t.object, v);
    else if (t.binding)
        t.binding->set(t.component, v);
}

}  // namespace eng
