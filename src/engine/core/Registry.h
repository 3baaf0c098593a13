#pragma once
// The component registry and field reflection.
//
// A component type registers once by class name (ENG_COMPONENT in its .cpp) and lists the fields
// content may set and the methods a control may call:
//
//   void Objects::Describe(eng::Describer& d) {
//       d.field("speed", speed);
//       d.method("Spin", &Objects::Spin);
//   }
//
// Loading validates everything: an unknown type, field or enum value, a value of the wrong kind
// or a reference that does not resolve stops the load with one message naming the file and the
// JSON path. Field kinds are extended by specialising FieldCodec<T> beside the type.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Thrown only inside loaders and caught at their boundary; never reaches game code.
struct ContentError {
    std::string message;
};

// What one file load knows: its name for messages, its root objects for references, and the
// reference fix-ups that run once every object of the file exists.
class LoadContext {
public:
    // What one load may build, templates it instantiates included: content past these would
    // exhaust the stack, the memory or the frame time long before it could be played.
    static constexpr int kMaxObjectDepth = 32;
    static constexpr int kMaxObjects = 20000;
    static constexpr int kMaxParticles = 100000;  // the sum of maxParticles over the load
    struct Budget {
        int objects = 0;
        int particles = 0;
    };

    std::string file;
    std::vector<SceneObject*> roots;
    std::vector<std::function<void()>> fixups;
    // Shared with the contexts of the templates this load instantiates (null: this one's own).
    Budget* budget = nullptr;
    int objectDepth = 0;
    Budget& Spent() { return budget ? *budget : ownBudget_; }

    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;
    // "Root/Child/Grandchild": the first name is a root object of this file.
    SceneObject* Resolve(std::string_view path, const std::string& jsonPath) const;
    void RunFixups();

private:
    Budget ownBudget_;
};

enum class ArgKind { None, Bool, Int, Float, String };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const Json&)> call;
};

class Describer;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    void (*describe)(Component*, Describer&) = nullptr;
    const MethodInfo* FindMethod(std::string_view method) const;
    std::vector<std::string> FieldNames() const;

private:
    mutable bool methodsCollected_ = false;
    mutable std::vector<MethodInfo> methods_;
};

class Registry {
public:
    static Registry& Get();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    template <class T>
    static const TypeInfo& Add(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(T & t, Describer & d) { t.Describe(d); })
            info->describe = [](Component* c, Describer& d) { static_cast<T*>(c)->Describe(d); };
        return Get().Insert(std::move(info));
    }

private:
    const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

std::string ComponentTypeName(std::type_index t);

template <class T, class Enable = void>
struct FieldCodec;

class Describer {
public:
    enum class Mode { Read, Methods, Names };

    // Read mode: apply `src`'s keys to the described object.
    Describer(const Json& src, LoadContext& ctx, std::string jsonPath)
        : mode_(Mode::Read), src_(&src), ctx_(&ctx), path_(std::move(jsonPath)) {}
    explicit Describer(std::vector<MethodInfo>* methods) : mode_(Mode::Methods), methods_(methods) {}
    explicit Describer(std::vector<std::string>* names) : mode_(Mode::Names), names_(names) {}

    template <class T>
    void field(const char* name, T& value) {
        if (mode_ == Mode::Names) {
            names_->push_back(name);
            return;
        }
        if (mode_ != Mode::Read) return;
        seen_.push_back(name);
        auto it = src_->find(name);
        if (it == src_->end()) return;
        FieldCodec<T>::Read(*it, value, *ctx_, path_ + "." + name);
    }

    template <class C, class R>
    void method(const char* name, R (C::*m)()) {
        if (mode_ != Mode::Methods) return;
        MethodInfo mi;
        mi.name = name;
        mi.call = [m](Component* c, const Json&) { (static_cast<C*>(c)->*m)(); };
        methods_->push_back(std::move(mi));
    }
    template <class C, class R, class A>
    void method(const char* name, R (C::*m)(A)) {
        if (mode_ != Mode::Methods) return;
        using Arg = std::remove_cvref_t<A>;
        MethodInfo mi;
        mi.name = name;
        mi.arg = KindOf<Arg>();
        mi.call = [m](Component* c, const Json& a) { (static_cast<C*>(c)->*m)(a.get<Arg>()); };
        methods_->push_back(std::move(mi));
    }

    // A rule between fields read so far (one list as long as another, a referenced group that
    // holds what the type needs), checked once every reference of the file is resolved. A rule
    // that answers with a reason stops the load, naming the file and `field`.
    void require(const char* field, std::function<std::string()> rule) {
        if (mode_ != Mode::Read) return;
        LoadContext* ctx = ctx_;
        std::string path = path_ + "." + field;
        ctx->fixups.push_back([ctx, path, rule = std::move(rule)] {
            std::string why = rule();
            if (!why.empty()) ctx->Fail(path, why);
        });
    }

    // After a Read: every key of the source must have been a declared field.
    void CheckUnknown(std::initializer_list<std::string_view> reserved) const;
    Mode mode() const { return mode_; }
    // Read mode: a field whose value the type cannot live with stops the load, named.
    void Require(const char* name, bool ok, const std::string& message) const {
        if (mode_ == Mode::Read && !ok && src_->contains(name)) ctx_->Fail(path_ + "." + name, message);
    }
    // Read mode: stops the load at the described record.
    void FailHere(const std::string& message) const {
        if (mode_ == Mode::Read) ctx_->Fail(path_, message);
    }
    // Read mode: the load's context (its budgets); null otherwise.
    LoadContext* context() const { return mode_ == Mode::Read ? ctx_ : nullptr; }

private:
    template <class Arg>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<Arg, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_integral_v<Arg>)
            return ArgKind::Int;
        else if constexpr (std::is_floating_point_v<Arg>)
            return ArgKind::Float;
        else {
            static_assert(std::is_same_v<Arg, std::string>, "control arguments are bool, int, float or string");
            return ArgKind::String;
        }
    }

    Mode mode_;
    const Json* src_ = nullptr;
    LoadContext* ctx_ = nullptr;
    std::string path_;
    std::vector<std::string_view> seen_;
    std::vector<MethodInfo>* methods_ = nullptr;
    std::vector<std::string>* names_ = nullptr;
};

// A control's click (or any content-bound call): a method of a component on an object.
struct MethodBinding {
    SceneObject* target = nullptr;
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    Json arg;
    void Invoke() const;
    std::string Describe() const;
};

// ---- Field codecs ---------------------------------------------------------------------------

std::string JsonKindName(const Json& j);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_boolean()) ctx.Fail(path, "expected true or false, found " + JsonKindName(j));
        out = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
        using Lim = std::numeric_limits<T>;
        auto outOfRange = [&] {
            ctx.Fail(path, "out of range: a whole number from " + std::to_string(Lim::min()) + " to " +
                               std::to_string(Lim::max()) + " was expected");
        };
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(Lim::max())) outOfRange();
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(Lim::max())) outOfRange();
            } else {
                if (v < static_cast<int64_t>(Lim::min()) || v > static_cast<int64_t>(Lim::max())) outOfRange();
            }
            out = static_cast<T>(v);
            return;
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // Compared as doubles before any conversion: converting one outside the target's
            // range is undefined.
            if (!std::isfinite(d) || d < static_cast<double>(Lim::min()) || d > static_cast<double>(Lim::max()))
                outOfRange();
            if (d == std::trunc(d)) {
                out = static_cast<T>(d);
                return;
            }
        }
        ctx.Fail(path, "expected a whole number, found " + JsonKindName(j));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_number()) ctx.Fail(path, "expected a number, found " + JsonKindName(j));
        double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            ctx.Fail(path, "out of range for a number");
        out = static_cast<T>(d);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_string()) ctx.Fail(path, "expected a string, found " + JsonKindName(j));
        out = j.get<std::string>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path) {
        const EnumInfo& info = DescribeEnum(T{});
        if (!j.is_string()) ctx.Fail(path, "expected one of " + info.Joined());
        int v = info.Find(j.get<std::string>());
        if (v < 0) ctx.Fail(path, "unknown value \"" + j.get<std::string>() + "\" (one of " + info.Joined() + ")");
        out = static_cast<T>(v);
    }
};

float ReadFloat(const Json& j, LoadContext& ctx, const std::string& path);

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& out, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& out, LoadContext& ctx, const std::string& path);
};
// Colours: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, LoadContext& ctx, const std::string& path);
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& j, Quat& out, LoadContext& ctx, const std::string& path);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx, const std::string& path) {
        if (!j.is_array()) ctx.Fail(path, "expected a list, found " + JsonKindName(j));
        out.clear();
        out.resize(j.size());  // sized once: reference fix-ups keep pointers into it
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Read(j[i], out[i], ctx, path + "[" + std::to_string(i) + "]");
    }
};

// Records: plain structs with a Describe method.
template <class T>
    struct FieldCodec < T,
    std::enable_if_t < std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(T & t, Describer& d) {
    t.Describe(d);
} >> {static void Read(const Json& j, T& out, LoadContext& ctx, const std::string& path){
         if (!j.is_object()) ctx.Fail(path, "expected a record, found " + JsonKindName(j));
Describer d(j, ctx, path);
out.Describe(d);
d.CheckUnknown({});
}  // namespace eng
}
;

// References to objects and components, by path inside the same file; null for none.
template <>
struct FieldCodec<SceneObject*> {
    static void Read(const Json& j, SceneObject*& out, LoadContext& ctx, const std::string& path);
};
template <>
struct FieldCodec<Transform*> {
    static void Read(const Json& j, Transform*& out, LoadContext& ctx, const std::string& path);
};
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const Json& j, T*& out, LoadContext& ctx, const std::string& path) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail(path, "expected an object path, found " + JsonKindName(j));
        std::string ref = j.get<std::string>();
        T** slot = &out;
        ctx.fixups.push_back([slot, ref, path, &ctx] {
            SceneObject* o = ctx.Resolve(ref, path);
            T* c = o->GetComponent<T>();
            if (!c) ctx.Fail(path, "\"" + ref + "\" has no " + ComponentTypeName(typeid(T)));
            *slot = c;
        });
    }
};

// Self-clearing references (engine/core/Ref.h), read like the plain ones.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx, const std::string& path) {
        out.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail(path, "expected an object path, found " + JsonKindName(j));
        std::string ref = j.get<std::string>();
        Ref<T>* slot = &out;
        ctx.fixups.push_back([slot, ref, path, &ctx] {
            SceneObject* o = ctx.Resolve(ref, path);
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = o;
            } else {
                T* c = o->GetComponent<T>();
                if (!c) ctx.Fail(path, "\"" + ref + "\" has no " + ComponentTypeName(typeid(T)));
                *slot = c;
            }
        });
    }
};

template <>
struct FieldCodec<MethodBinding> {
    static void Read(const Json& j, MethodBinding& out, LoadContext& ctx, const std::string& path);
};

}  // namespace eng

#define ENG_COMPONENT(T) [[maybe_unused]] static const ::eng::TypeInfo& eng_registered_##T = ::eng::Registry::Add<T>(#T)
