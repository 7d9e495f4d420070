// The type registry: every component type binds, once, in its own .cpp, the
// names that scenes and messages use (its fields and its operations). Scene
// files, messages by name, UI bindings and tween completions all go through it.
#pragma once

#include "engine/core/color.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Engine;
class TemplateData;

// A reference to an object template ("#CANNON" in scene files).
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name, std::shared_ptr<const TemplateData> data)
        : name_(std::move(name)), data_(std::move(data)) {}
    const std::string& name() const { return name_; }
    const std::shared_ptr<const TemplateData>& data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::string name_;
    std::shared_ptr<const TemplateData> data_;
};

// A value read from scene data, already converted to one of the kinds a field
// can hold. References are resolved before a field ever sees them.
struct FieldValue {
    enum class Kind { Null, Bool, Number, String, Vector, Object, Component, Template, List, Record };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    glm::vec4 vec{0};
    int vecSize = 0;
    GameObject* object = nullptr;
    Component* component = nullptr;
    TemplateRef templ;
    std::vector<FieldValue> list;
    // A record's member names, one per entry of `list` (its values).
    std::vector<std::string> keys;
    // A record's member by name, or none.
    const FieldValue* member(std::string_view key) const;
};

// What a field expects; the scene loader uses it to parse and to explain errors.
// A record is a small plain struct written as a JSON object of strings,
// numbers and booleans ({"m_Text": "Hola", "m_Audio": "va/hola"}).
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Object, Component, Template, List, Record };

struct FieldType {
    FieldKind kind = FieldKind::Float;
    FieldKind element = FieldKind::Float;  // for lists
};

std::string_view fieldKindName(FieldKind kind);

// The argument of an operation called by name.
using Arg = std::variant<std::monostate, GameObject*, std::string, double, bool>;

struct FieldInfo {
    std::string name;
    FieldType type;
    // Returns an error text, or an empty string when the value was taken.
    std::function<std::string(Component&, const FieldValue&)> set;
};

enum class ArgKind { None, Object, String, Number, Bool };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

namespace detail {
// The number component lookups know a C++ type by: small, dense, and the same
// in every shared library of the process. It is handed out by type_info
// equality (which falls back to comparing names), once per type and library,
// never per lookup: a template static alone could differ between libraries.
std::uint32_t lookupKeyOf(const std::type_info& type);
template <class T>
std::uint32_t lookupKey() {
    static const std::uint32_t key = lookupKeyOf(typeid(T));
    return key;
}
}  // namespace detail

// Which per-frame hooks a component type overrides: the frame calls only
// those. A type whose record cannot be trusted for a component is taken to
// override all three.
struct FrameHooks {
    bool update = true;
    bool fixedUpdate = true;
    bool lateUpdate = true;
};

namespace detail {
// Deduces the class that declares the hook found by name from a component
// type: Component itself unless the type (or a base between) overrides it.
template <class Base, class Declaring>
constexpr bool declaredBelow(void (Declaring::*)()) {
    return !std::is_same_v<Declaring, Base>;
}
}  // namespace detail

class TypeInfo {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    // The C++ type is what lets lookups trust this record for a component;
    // without it, components of this type are looked up by dynamic_cast.
    TypeInfo(std::string name, Factory factory, const std::type_info* cppType = nullptr);

    const std::string& name() const { return name_; }
    std::unique_ptr<Component> create() const { return factory_(); }
    const FieldInfo* field(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::type_info* cppType() const { return cppType_; }
    // The lookup key of cppType(); meaningful only when there is one.
    std::uint32_t lookupKey() const { return lookupKey_; }
    const FrameHooks& frameHooks() const { return hooks_; }
    void setFrameHooks(FrameHooks hooks) { hooks_ = hooks; }

    void addField(FieldInfo f);
    void addOp(OpInfo op);

    // Where a looked-for type (by lookup key) sits inside a component of this
    // type: a byte offset from its Component base, or kNotA. Learnt from one
    // dynamic_cast the first time each pair is asked, the same for every
    // component whose most derived type this is. Like the rest of the object
    // model, read and written only from the thread that runs the frame.
    static constexpr std::int32_t kNotA = INT32_MIN;
    static constexpr std::int32_t kUnknown = INT32_MIN + 1;
    std::int32_t castOffset(std::uint32_t key) const { return key < casts_.size() ? casts_[key] : kUnknown; }
    void learnCast(std::uint32_t key, std::int32_t offset) const;

private:
    std::string name_;
    Factory factory_;
    const std::type_info* cppType_ = nullptr;
    std::uint32_t lookupKey_ = 0;
    FrameHooks hooks_;
    std::vector<FieldInfo> fields_;
    std::unordered_map<std::string, OpInfo> ops_;
    mutable std::vector<std::int32_t> casts_;
};

// Conversions from scene values into field types. Each returns an error text
// or an empty string.
namespace convert {
std::string to(const FieldValue& v, bool& out);
std::string to(const FieldValue& v, int& out);
std::string to(const FieldValue& v, float& out);
std::string to(const FieldValue& v, double& out);
std::string to(const FieldValue& v, std::string& out);
std::string to(const FieldValue& v, glm::vec2& out);
std::string to(const FieldValue& v, glm::vec3& out);
std::string to(const FieldValue& v, glm::vec4& out);
std::string to(const FieldValue& v, Color& out);
std::string to(const FieldValue& v, TemplateRef& out);
std::string to(const FieldValue& v, Handle<GameObject>& out);
std::string componentTo(const FieldValue& v, Component*& out);

template <class T>
std::string to(const FieldValue& v, Handle<T>& out) {
    Component* c = nullptr;
    if (auto err = componentTo(v, c); !err.empty()) return err;
    if (!c) {
        out = nullptr;
        return {};
    }
    auto* typed = dynamic_cast<T*>(c);
    if (!typed) return "the component referenced has another type";
    out = typed;
    return {};
}

// A record type converts itself: `static std::string fromRecord(const FieldValue&, T&)`.
template <class T>
concept RecordType = requires(const FieldValue& v, T& t) {
    { T::fromRecord(v, t) } -> std::same_as<std::string>;
};
template <RecordType T>
std::string to(const FieldValue& v, T& out) {
    if (v.kind != FieldValue::Kind::Record) return "expected a record";
    return T::fromRecord(v, out);
}

template <class T>
std::string to(const FieldValue& v, std::vector<T>& out) {
    if (v.kind != FieldValue::Kind::List) return "expected a list";
    std::vector<T> result(v.list.size());
    for (std::size_t i = 0; i < v.list.size(); ++i)
        if (auto err = to(v.list[i], result[i]); !err.empty()) return "item " + std::to_string(i) + ": " + err;
    out = std::move(result);
    return {};
}
}  // namespace convert

template <class T>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<double> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<glm::vec4> {
    static constexpr FieldKind kind = FieldKind::Vec4;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::Template;
};
template <>
struct FieldTraits<Handle<GameObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
};
template <class T>
struct FieldTraits<Handle<T>> {
    static constexpr FieldKind kind = FieldKind::Component;
};
template <convert::RecordType T>
struct FieldTraits<T> {
    static constexpr FieldKind kind = FieldKind::Record;
};
template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static constexpr FieldKind element = FieldTraits<T>::kind;
};

namespace detail {
template <class T>
T argAs(const Arg& a);
template <>
GameObject* argAs<GameObject*>(const Arg& a);
template <>
std::string argAs<std::string>(const Arg& a);
template <>
double argAs<double>(const Arg& a);
template <>
float argAs<float>(const Arg& a);
template <>
int argAs<int>(const Arg& a);
template <>
bool argAs<bool>(const Arg& a);
template <class T>
constexpr ArgKind argKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, GameObject*>)
        return ArgKind::Object;
    else if constexpr (std::is_same_v<U, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<U, bool>)
        return ArgKind::Bool;
    else
        return ArgKind::Number;
}
}  // namespace detail

// Binds a component type's fields and operations; used in each type's bind().
template <class C>
class Binder {
public:
    explicit Binder(TypeInfo& info) : info_(info) {}

    template <class T>
    Binder& field(std::string name, T C::*member) {
        FieldType type{FieldTraits<T>::kind, FieldKind::Float};
        if constexpr (FieldTraits<T>::kind == FieldKind::List) type.element = FieldTraits<T>::element;
        info_.addField({std::move(name), type, [member](Component& c, const FieldValue& v) {
                            return convert::to(v, static_cast<C&>(c).*member);
                        }});
        return *this;
    }

    // A field set through a function (for values that need work when set).
    template <class T>
    Binder& property(std::string name, void (C::*setter)(T)) {
        using U = std::remove_cvref_t<T>;
        FieldType type{FieldTraits<U>::kind, FieldKind::Float};
        if constexpr (FieldTraits<U>::kind == FieldKind::List) type.element = FieldTraits<U>::element;
        info_.addField({std::move(name), type, [setter](Component& c, const FieldValue& v) {
                            U value{};
                            auto err = convert::to(v, value);
                            if (err.empty()) (static_cast<C&>(c).*setter)(value);
                            return err;
                        }});
        return *this;
    }

    // A field with its own conversion from scene data, for values a scene may
    // give in more than one form (a body type by name or by number).
    Binder& custom(std::string name, FieldType type, std::function<std::string(C&, const FieldValue&)> set) {
        info_.addField({std::move(name), type, [set = std::move(set)](Component& c, const FieldValue& v) {
                            return set(static_cast<C&>(c), v);
                        }});
        return *this;
    }

    Binder& op(std::string name, void (C::*fn)()) {
        info_.addOp({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class A>
    Binder& op(std::string name, void (C::*fn)(A)) {
        using U = std::remove_cvref_t<A>;
        info_.addOp({name, detail::argKindOf<U>(),
                     [fn](Component& c, const Arg& a) { (static_cast<C&>(c).*fn)(detail::argAs<U>(a)); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

// Every registered component type, by name.
class TypeRegistry {
public:
    static TypeRegistry& get();
    void add(const TypeInfo* info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::unordered_map<std::string, const TypeInfo*> types_;
};

}  // namespace eng

// In a component's class body: declares its type information.
#define ENG_COMPONENT(Class)                                                         \
public:                                                                              \
    static const ::eng::TypeInfo& staticType();                                      \
    const ::eng::TypeInfo& typeInfo() const override { return Class::staticType(); } \
    static void bind(::eng::Binder<Class>& binder);                                  \
                                                                                     \
private:

// In the component's .cpp: defines its type information and registers it.
#define ENG_REGISTER(Class)                                                                             \
    const ::eng::TypeInfo& Class::staticType() {                                                        \
        static ::eng::TypeInfo info = [] {                                                              \
            ::eng::TypeInfo t(                                                                          \
                #Class, [] { return std::unique_ptr<::eng::Component>(new Class()); }, &typeid(Class)); \
            t.setFrameHooks({::eng::detail::declaredBelow<::eng::Component>(&Class::update),            \
                             ::eng::detail::declaredBelow<::eng::Component>(&Class::fixedUpdate),       \
                             ::eng::detail::declaredBelow<::eng::Component>(&Class::lateUpdate)});      \
            ::eng::Binder<Class> b(t);                                                                  \
            Class::bind(b);                                                                             \
            return t;                                                                                   \
        }();                                                                                            \
        return info;                                                                                    \
    }                                                                                                   \
    namespace {                                                                                         \
    [[maybe_unused]] const bool registered_##Class = [] {                                               \
        ::eng::TypeRegistry::get().add(&Class::staticType());                                           \
        return true;                                                                                    \
    }();                                                                                                \
    }
