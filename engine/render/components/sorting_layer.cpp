// Sorting layers by name or number.
#include "engine/render/components/sorting_layer.h"

#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {
// Wide gaps so that numbered layers can sit between the named ones.
constexpr std::array<std::pair<std::string_view, int>, 4> kLayers{{
    {"Background", -100},
    {"Default", 0},
    {"Foreground", 100},
    {"Overlay", 200},
}};
}  // namespace

// Turns scene data into a layer number: a string goes through an exact search of the fixed table,
// a number is taken directly if whole. The reader writes its output only on success, so a rejected
// value leaves the earlier layer in place.
std::optional<int> sortingLayerFromName(std::string_view name) {
    for (const auto& [layerName, value] : kLayers)
        if (layerName == name) return value;
    return std::nullopt;
}

std::string readSortingLayer(const FieldValue& v, SortingLayer& out) {
    using K = FieldValue::Kind;
    if (v.kind == K::String) {
        auto value = sortingLayerFromName(v.text);
        if (!value)
            return "unknown sorting layer '" + v.text + "' (Background, Default, Foreground, Overlay or a number)";
        out.value = *value;
        return {};
    }
    // Comparing with the floor accepts 50.0 and -50.0 but turns down 2.5, which falls through to
    // the error text.
    if (v.kind == K::Number && v.number == std::floor(v.number)) {
        out.value = static_cast<int>(v.number);
        return {};
    }
    return "expected a sorting layer name or a whole number";
}

}  // namespace eng
