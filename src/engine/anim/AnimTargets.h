#pragma once
// What an animation track or a tween can drive, by property name. The transform properties and
// the active flag are built in; modules that own coloured or filled things (renderers, interface
// widgets) register their components here, so animation never depends on them:
//
//   AnimTargets::RegisterColor<Image>("Image", [](Image& i) { return i.color; },
//                                     [](Image& i, Color c) { i.color = c; });
//
// A property may have several registered component types ("colour" on a renderer, an image, a
// text); a track picks the first one found on its object, or the one it names.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace eng {

enum class AnimValueKind : unsigned char { Float, Bool, Vec2, Vec3, Color };

// Up to four floats; a bool is 0 or 1, a colour r g b a, a rotation Euler degrees.
struct AnimValue {
    float v[4] = {0, 0, 0, 0};
};

int ComponentsOf(AnimValueKind kind);

struct AnimBinding {
    std::string typeName;
    std::function<Component*(SceneObject*)> find;
    std::function<void(Component*, AnimValue&)> get;
    std::function<void(Component*, const AnimValue&)> set;
};

struct AnimProperty {
    std::string name;
    AnimValueKind kind = AnimValueKind::Float;
    // Built-in properties act on the object itself.
    void (*objectGet)(SceneObject*, AnimValue&) = nullptr;
    void (*objectSet)(SceneObject*, const AnimValue&) = nullptr;
    std::vector<AnimBinding> bindings;

    bool builtIn() const { return objectSet != nullptr; }
};

// The thing one track drives this frame.
struct AnimTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    const AnimBinding* binding = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

class AnimTargets {
public:
    // By name or alias ("position" for "localPosition", "color" for "colour", "fillAmount" for "fill").
    static const AnimProperty* Find(std::string_view name);
    static std::vector<std::string> Names();

    // Finds what `prop` drives on `obj`; `typeName` (may be empty) picks one registered type.
    static AnimTarget Resolve(const AnimProperty& prop, SceneObject* obj, std::string_view typeName);
    // Whether `typeName` is registered for `prop` (empty: any).
    static bool HasBinding(const AnimProperty& prop, std::string_view typeName);
    static void Get(const AnimProperty& prop, const AnimTarget& t, AnimValue& out);
    static void Set(const AnimProperty& prop, const AnimTarget& t, const AnimValue& v);

    template <class T>
    static void RegisterColor(const char* typeName, Color (*get)(T&), void (*set)(T&, Color)) {
        Add<T>(
            "colour", AnimValueKind::Color, typeName,
            [get](Component* c, AnimValue& out) {
                Color k = get(*static_cast<T*>(c));
                out.v[0] = k.r;
                out.v[1] = k.g;
                out.v[2] = k.b;
                out.v[3] = k.a;
            },
            [set](Component* c, const AnimValue& v) {
                set(*static_cast<T*>(c), Color{v.v[0], v.v[1], v.v[2], v.v[3]});
            });
    }
    template <class T>
    static void RegisterFloat(const char* property, const char* typeName, float (*get)(T&), void (*set)(T&, float)) {
        Add<T>(
            property, AnimValueKind::Float, typeName,
            [get](Component* c, AnimValue& out) { out.v[0] = get(*static_cast<T*>(c)); },
            [set](Component* c, const AnimValue& v) { set(*static_cast<T*>(c), v.v[0]); });
    }
    template <class T>
    static void RegisterFill(const char* typeName, float (*get)(T&), void (*set)(T&, float)) {
        RegisterFloat<T>("fill", typeName, get, set);
    }
    template <class T>
    static void RegisterVec2(const char* property, const char* typeName, Vec2 (*get)(T&), void (*set)(T&, Vec2)) {
        Add<T>(
            property, AnimValueKind::Vec2, typeName,
            [get](Component* c, AnimValue& out) {
                Vec2 p = get(*static_cast<T*>(c));
                out.v[0] = p.x;
                out.v[1] = p.y;
            },
            [set](Component* c, const AnimValue& v) {
                set(*static_cast<T*>(c), Vec2{v.v[0], v.v[1]});
            });
    }
    template <class T>
    static void RegisterVec3(const char* property, const char* typeName, Vec3 (*get)(T&), void (*set)(T&, Vec3)) {
        Add<T>(
            property, AnimValueKind::Vec3, typeName,
            [get](Component* c, AnimValue& out) {
                Vec3 p = get(*static_cast<T*>(c));
                out.v[0] = p.x;
                out.v[1] = p.y;
                out.v[2] = p.z;
            },
            [set](Component* c, const AnimValue& v) {
                set(*static_cast<T*>(c), Vec3{v.v[0], v.v[1], v.v[2]});
            });
    }

private:
    template <class T>
    static void Add(const char* property, AnimValueKind kind, const char* typeName,
                    std::function<void(Component*, AnimValue&)> get,
                    std::function<void(Component*, const AnimValue&)> set) {
        AnimBinding b;
        b.typeName = typeName;
        b.find = [](SceneObject* o) -> Component* { return o->GetComponent<T>(); };
        b.get = std::move(get);
        b.set = std::move(set);
        AddBinding(property, kind, std::move(b));
    }
    static void AddBinding(const char* property, AnimValueKind kind, AnimBinding b);
};

}  // namespace eng
