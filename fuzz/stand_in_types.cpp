// Stand-in component types learned from the shipped scenes and templates.
#include "fuzz/stand_in_types.h"

#include "engine/core/component.h"
#include "engine/core/type_info.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <string>

namespace fuzz {
namespace {

using eng::FieldKind;
using eng::FieldType;
using eng::FieldValue;
using json = nlohmann::json;

// Learns component types from the JSON files under the asset folder and registers a do-nothing
// component for each name the engine does not know. collect() walks every file and hands component
// data to noteFields(), which guesses a kind per field with kindOf() and merges differing guesses
// with widen(). registerStandInTypes() then turns the table into TypeInfo objects whose setters
// run convertAs() and store nothing, so loading goes through the real conversions without the real
// components. Each StandIn refers to its TypeInfo, which must outlive it.
class StandIn final : public eng::Component {
public:
    explicit StandIn(const eng::TypeInfo& type) : type_(type) {}
    const eng::TypeInfo& typeInfo() const override { return type_; }

private:
    const eng::TypeInfo& type_;
};

// The registry keeps pointers: the types must not move.
std::deque<eng::TypeInfo>& types() {
    // A deque leaves existing elements in place when it grows at the end, which a vector would
    // not.
    static std::deque<eng::TypeInfo> all;
    return all;
}

// Checks the length and the digits from the second character on. "#ff8800" passes, while "#button"
// has the right length but fails at the 'u' and so becomes a Template in kindOf().
bool isHexColour(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return false;
    return s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// What a value in a shipped file says about its field; false when it says nothing.
bool kindOf(const json& v, FieldType& out) {
    if (v.is_boolean())
        out.kind = FieldKind::Bool;
    else if (v.is_number_integer())
        out.kind = FieldKind::Int;
    else if (v.is_number())
        out.kind = FieldKind::Float;
    else if (v.is_string()) {
        const auto s = v.get<std::string>();
        // The order of these tests matters: a colour also starts with '#', so it must be tried
        // before Template. "@door:Lock" gives Component and "@door" gives Object.
        if (s.starts_with("@"))
            out.kind = s.find(':') != std::string::npos ? FieldKind::Component : FieldKind::Object;
        else if (isHexColour(s))
            out.kind = FieldKind::Color;
        else if (s.starts_with("#"))
            out.kind = FieldKind::Template;
        else
            out.kind = FieldKind::String;
    } else if (v.is_array()) {
        bool numbers = !v.empty() && v.size() <= 4;
        for (const auto& e : v) numbers = numbers && e.is_number();
        // Two to four numbers make a vector, so [1, 2, 3] is Vec3, while [5] and five numbers are
        // lists of Int.
        if (numbers && v.size() >= 2) {
            out.kind = v.size() == 2 ? FieldKind::Vec2 : v.size() == 3 ? FieldKind::Vec3 : FieldKind::Vec4;
        } else {
            FieldType element;
            out.kind = FieldKind::List;
            // The first item decides for the whole list, so [[1, 2], [3, 4]] is a list of Vec2. An
            // empty list, or a first item that is an object, null or itself a list, falls back to
            // String.
            out.element = !v.empty() && kindOf(v[0], element) && element.kind != FieldKind::List ? element.kind
                                                                                                 : FieldKind::String;
        }
    } else {
        // Null and plain objects end here, and noteFields() then leaves the field out.
        return false;
    }
    return true;
}

// Runs the engine's own conversion for the field's kind, as a real field would.
std::string convertAs(FieldKind kind, FieldKind element, const FieldValue& v) {
    namespace c = eng::convert;
    // The converted value is thrown away; only the error text matters, and an empty one means
    // success.
    switch (kind) {
        case FieldKind::Bool: {
            bool x{};
            return c::to(v, x);
        }
        case FieldKind::Int: {
            int x{};
            return c::to(v, x);
        }
        case FieldKind::Float: {
            float x{};
            return c::to(v, x);
        }
        case FieldKind::String: {
            std::string x;
            return c::to(v, x);
        }
        case FieldKind::Vec2: {
            glm::vec2 x{};
            return c::to(v, x);
        }
        case FieldKind::Vec3: {
            glm::vec3 x{};
            return c::to(v, x);
        }
        case FieldKind::Vec4: {
            glm::vec4 x{};
            return c::to(v, x);
        }
        case FieldKind::Color: {
            eng::Color x{};
            return c::to(v, x);
        }
        case FieldKind::Object: {
            eng::Handle<eng::GameObject> x;
            return c::to(v, x);
        }
        case FieldKind::Component: {
            eng::Component* x = nullptr;
            return c::componentTo(v, x);
        }
        case FieldKind::Template: {
            eng::TemplateRef x;
            return c::to(v, x);
        }
        case FieldKind::List: {
            if (v.kind != FieldValue::Kind::List) return "expected a list";
            // Stops at the first item that fails and returns its error. Element kinds are never
            // List here, as kindOf() rules that out, so the Float passed on is just a filler.
            for (const auto& item : v.list)
                if (auto err = convertAs(element, FieldKind::Float, item); !err.empty()) return err;
            return {};
        }
        case FieldKind::Record:
            return v.kind == FieldValue::Kind::Record ? "" : "expected a record";
    }
    return "unknown field kind";
}

using FieldTable = std::map<std::string, FieldType>;

bool isVector(FieldKind k) { return k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Vec4; }

// Two files may give one field different forms: keep the kind that takes both.
FieldType widen(FieldType seen, FieldType now) {
    const auto a = seen.kind, b = now.kind;
    if (a == b) return seen;
    // A field seen as 1 in one file and 1.5 in another becomes Float, whichever comes first.
    if ((a == FieldKind::Int && b == FieldKind::Float) || (a == FieldKind::Float && b == FieldKind::Int))
        return {FieldKind::Float, seen.element};
    // std::min compares enum values, so this choice depends on the order in which FieldKind
    // declares the vector kinds.
    if (isVector(a) && isVector(b)) return {std::min(a, b), seen.element};
    if ((a == FieldKind::Color && isVector(b)) || (isVector(a) && b == FieldKind::Color))
        return {FieldKind::Color, seen.element};
    // Other mismatches keep the kind seen first, so the result can depend on the order in which
    // files are read.
    return seen;
}

void noteFields(std::map<std::string, FieldTable>& found, const std::string& type, const json& fields) {
    // Creates the entry even when no field is usable, so a type without fields is still
    // registered.
    auto& table = found[type];
    for (const auto& [key, value] : fields.items()) {
        FieldType t;
        if (key == "type" || key == "enabled" || !kindOf(value, t)) continue;
        auto it = table.find(key);
        if (it == table.end())
            table.emplace(key, t);
        else
            it->second = widen(it->second, t);
    }
}

// Walks any JSON for component lists and template overrides.
void collect(std::map<std::string, FieldTable>& found, const json& j) {
    // Components come in two shapes: an array of objects that each name their "type", or an object
    // keyed by type name. Both feed the same table.
    if (j.is_object()) {
        if (auto it = j.find("components"); it != j.end()) {
            if (it->is_array()) {
                for (const auto& c : *it)
                    if (c.is_object() && c.contains("type") && c["type"].is_string())
                        noteFields(found, c["type"].get<std::string>(), c);
            } else if (it->is_object()) {
                for (const auto& [type, fields] : it->items())
                    if (fields.is_object()) noteFields(found, type, fields);
            }
        }
        // Goes into every value whatever its key, so component data is found at any depth.
        for (const auto& [key, value] : j.items()) collect(found, value);
    } else if (j.is_array()) {
        for (const auto& e : j) collect(found, e);
    }
}

}  // namespace

int registerStandInTypes(const std::filesystem::path& assetDir) {
    std::map<std::string, FieldTable> found;
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code ec;
        // With the error code, a missing folder gives an empty range instead of an exception.
        for (const auto& e : std::filesystem::recursive_directory_iterator(assetDir / folder, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            auto j = json::parse(in, nullptr, /*allow_exceptions=*/false);
            // Text that does not parse comes back as a discarded value, and the file is skipped.
            if (!j.is_discarded()) collect(found, j);
        }
    }
    int added = 0;
    auto& registry = eng::TypeRegistry::get();
    for (const auto& [name, fields] : found) {
        // Real engine types keep their own fields and behaviour. It also makes a second call add
        // nothing and return 0.
        if (registry.find(name)) continue;
        // Taken before emplace_back, so it is the position the new type will have: 0 for the
        // first. The factory looks the type up by this index because the object does not exist yet
        // when the lambda is made.
        const std::size_t index = types().size();
        auto& info = types().emplace_back(
            name, [index] { return std::unique_ptr<eng::Component>(new StandIn(types()[index])); });
        for (const auto& [field, type] : fields)
            info.addField({field, type, [t = type](eng::Component&, const FieldValue& v) {
                               return convertAs(t.kind, t.element, v);
                           }});
        // Added last, once all its fields are in place.
        registry.add(&info);
        ++added;
    }
    return added;
}

}  // namespace fuzz
