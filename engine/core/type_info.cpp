// Type registry and the conversions from scene values into field types.
#include "engine/core/type_info.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cmath>
#include <limits>
#include <mutex>

namespace eng {

// Describes types by name, with their fields and operations, and turns loosely typed scene values
// into C++ values. TypeRegistry maps names to TypeInfo objects that it does not own. The convert
// functions return an empty string on success or a message on failure, and write their output only
// on success. The argAs functions serve operation arguments instead and report no error: a
// mismatch gives an empty value.
const FieldValue* FieldValue::member(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size() && i < list.size(); ++i)
        if (keys[i] == key) return &list[i];
    return nullptr;
}

std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "a boolean";
        case FieldKind::Int:
            return "a whole number";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vec2:
            return "a 2-vector";
        case FieldKind::Vec3:
            return "a 3-vector";
        case FieldKind::Vec4:
            return "a 4-vector";
        case FieldKind::Color:
            return "a colour";
        case FieldKind::Object:
            return "an object reference";
        case FieldKind::Component:
            return "a component reference";
        case FieldKind::Template:
            return "a template reference";
        case FieldKind::List:
            return "a list";
        case FieldKind::Record:
            return "a record";
    }
    // Reached only for a value outside the listed kinds.
    return "a value";
}

// Reads two hex digits per channel, with or without the leading '#'. "#FF8000" gives 255, 128 and
// 0, stored as 1, about 0.502 and 0. Six digits leave alpha at its initial 1; another length or a
// non-hex digit gives none.
std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = hex[i * 2 + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        ch[i] = float(v) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

namespace detail {
// Gives each C++ type a small index, its position in a list that only grows, so an index once
// handed out stays valid.
std::uint32_t lookupKeyOf(const std::type_info& type) {
    // Few types are ever looked for, and each is asked here once per library.
    static std::mutex mutex;
    static std::vector<const std::type_info*> known;
    std::lock_guard lock(mutex);
    // Compares the type_info objects by value and not by address, as one type may have several of
    // them across libraries.
    for (std::size_t i = 0; i < known.size(); ++i)
        if (*known[i] == type) return std::uint32_t(i);
    known.push_back(&type);
    return std::uint32_t(known.size() - 1);
}
}  // namespace detail

TypeInfo::TypeInfo(std::string name, Factory factory, const std::type_info* cppType)
    : name_(std::move(name)),
      factory_(std::move(factory)),
      cppType_(cppType),
      lookupKey_(cppType ? detail::lookupKeyOf(*cppType) : 0) {}

void TypeInfo::learnCast(std::uint32_t key, std::int32_t offset) const {
    // The table is indexed by lookup key and grows on demand. With two entries, key 5 resizes it
    // to six, and entries 2 to 4 stay kUnknown until they are learned.
    if (key >= casts_.size()) casts_.resize(key + 1, kUnknown);
    casts_[key] = offset;
}

// A linear search, so the first field added under a name wins; null when there is none.
const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view name) const {
    auto it = ops_.find(std::string(name));
    return it == ops_.end() ? nullptr : &it->second;
}

void TypeInfo::addField(FieldInfo f) { fields_.push_back(std::move(f)); }
void TypeInfo::addOp(OpInfo op) {
    auto name = op.name;
    // A later operation with the same name replaces the earlier one.
    ops_[name] = std::move(op);
}

TypeRegistry& TypeRegistry::get() {
    // Built on first use, so types can register from static initializers in whatever order those
    // run.
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(const TypeInfo* info) {
    // emplace keeps the first entry. Adding the same TypeInfo again is silent, while a different
    // one under a taken name is logged and not stored.
    auto [it, fresh] = types_.emplace(info->name(), info);
    if (!fresh && it->second != info) logError("type registry: '{}' is registered twice", info->name());
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> v;
    for (auto& [n, t] : types_) v.push_back(t);
    return v;
}

namespace convert {
using K = FieldValue::Kind;

// Numbers are accepted as well, with anything but zero as true.
std::string to(const FieldValue& v, bool& out) {
    if (v.kind == K::Bool)
        out = v.boolean;
    else if (v.kind == K::Number)
        out = v.number != 0;
    else
        return "expected a boolean";
    return {};
}
std::string to(const FieldValue& v, int& out) {
    if (v.kind == K::Bool) {
        out = v.boolean ? 1 : 0;
        return {};
    }
    // 3.0 passes and 2.5 does not. NaN fails here because it never equals itself; infinity equals
    // its own floor and is stopped by the range check below.
    if (v.kind != K::Number || v.number != std::floor(v.number)) return "expected a whole number";
    // Converting a number past an int's range is undefined, not just wrong.
    if (v.number < double(std::numeric_limits<int>::min()) || v.number > double(std::numeric_limits<int>::max()))
        return "expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
               std::to_string(std::numeric_limits<int>::max());
    out = int(v.number);
    return {};
}
std::string to(const FieldValue& v, float& out) {
    if (v.kind != K::Number) return "expected a number";
    // Narrows from double, so digits beyond a float's precision are lost without a message.
    out = float(v.number);
    return {};
}
std::string to(const FieldValue& v, double& out) {
    if (v.kind != K::Number) return "expected a number";
    out = v.number;
    return {};
}
std::string to(const FieldValue& v, std::string& out) {
    if (v.kind != K::String) return "expected a string";
    out = v.text;
    return {};
}
// Accepts a vector with at least n numbers; the callers ignore the extra ones, so a 3-vector can
// fill a vec2.
static std::string toVec(const FieldValue& v, int n, glm::vec4& out) {
    if (v.kind != K::Vector || v.vecSize < n) return "expected a list of " + std::to_string(n) + " numbers";
    out = v.vec;
    return {};
}
std::string to(const FieldValue& v, glm::vec2& out) {
    // Goes through a temporary so that out keeps its old value when the conversion fails.
    glm::vec4 t;
    auto e = toVec(v, 2, t);
    if (e.empty()) out = {t.x, t.y};
    return e;
}
std::string to(const FieldValue& v, glm::vec3& out) {
    glm::vec4 t;
    auto e = toVec(v, 3, t);
    if (e.empty()) out = {t.x, t.y, t.z};
    return e;
}
std::string to(const FieldValue& v, glm::vec4& out) { return toVec(v, 4, out); }
std::string to(const FieldValue& v, Color& out) {
    if (v.kind == K::String) {
        auto c = Color::fromHex(v.text);
        if (!c) return "expected a colour like \"#RRGGBB\" or [r, g, b, a]";
        out = *c;
        return {};
    }
    if (v.kind == K::Vector && v.vecSize >= 3) {
        // Alpha is read only from a 4-vector; with three numbers the colour is opaque.
        out = {v.vec.x, v.vec.y, v.vec.z, v.vecSize == 4 ? v.vec.w : 1.0f};
        return {};
    }
    return "expected a colour like \"#RRGGBB\" or [r, g, b, a]";
}
std::string to(const FieldValue& v, TemplateRef& out) {
    // An explicit null clears the reference and is not an error.
    if (v.kind == K::Null) {
        out = {};
        return {};
    }
    if (v.kind != K::Template) return "expected a template reference like \"#NAME\"";
    out = v.templ;
    return {};
}
// A component reference is accepted too and resolves to the object that holds it.
std::string to(const FieldValue& v, Handle<GameObject>& out) {
    if (v.kind == K::Null)
        out = nullptr;
    else if (v.kind == K::Object)
        out = v.object;
    else if (v.kind == K::Component)
        out = v.component ? &v.component->gameObject() : nullptr;
    else
        return "expected an object reference like \"@Path/To/Object\"";
    return {};
}
// Checks only that the value refers to a component, not which type of component it is.
std::string componentTo(const FieldValue& v, Component*& out) {
    if (v.kind == K::Null)
        out = nullptr;
    else if (v.kind == K::Component)
        out = v.component;
    else
        return "expected a component reference like \"@Path/To/Object:Type\"";
    return {};
}
}  // namespace convert

namespace detail {
template <>
GameObject* argAs<GameObject*>(const Arg& a) {
    // get_if gives null when the argument holds another type, so a mismatch ends as a null object.
    if (auto p = std::get_if<GameObject*>(&a)) return *p;
    return nullptr;
}
template <>
std::string argAs<std::string>(const Arg& a) {
    if (auto p = std::get_if<std::string>(&a)) return *p;
    // An object passed where text is wanted gives its name, and a null object gives an empty
    // string.
    if (auto p = std::get_if<GameObject*>(&a)) return *p ? (*p)->name() : std::string();
    return {};
}
template <>
double argAs<double>(const Arg& a) {
    if (auto p = std::get_if<double>(&a)) return *p;
    // A boolean counts as 1 or 0; other non-numbers fall through to 0.
    if (auto p = std::get_if<bool>(&a)) return *p ? 1 : 0;
    return 0;
}
template <>
float argAs<float>(const Arg& a) {
    // Uses the double version, so booleans and mismatches follow the same rules.
    return float(argAs<double>(a));
}
template <>
int argAs<int>(const Arg& a) {
    // Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3, whereas the
    // scene conversion to int rejects fractions.
    return int(std::lround(argAs<double>(a)));
}
template <>
bool argAs<bool>(const Arg& a) {
    if (auto p = std::get_if<bool>(&a)) return *p;
    // The reverse of the number case: any nonzero number is true, and text or an object gives
    // false.
    if (auto p = std::get_if<double>(&a)) return *p != 0;
    return false;
}
}  // namespace detail

}  // namespace eng
