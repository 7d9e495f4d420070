// A sorting layer as scenes give it: a name from the layer table or a plain
// number. The layer table is fixed: "Background" below "Default" below
// "Foreground" below "Overlay"; numbers place a draw between them.
//
// The conversion from scene data is declared before the type registry's
// header on purpose: its field binder looks up conversions where it is
// defined, so this header must come first in the .cpp files that bind a
// sorting layer field (a wrong order fails to compile; it cannot go wrong
// silently).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct FieldValue;

struct SortingLayer {
    int value = 0;
    bool operator==(const SortingLayer&) const = default;
};

namespace convert {
std::string to(const FieldValue& v, SortingLayer& out);
}  // namespace convert

// The layer's number for a name (case-sensitive); none for an unknown name.
std::optional<int> sortingLayerFromName(std::string_view name);

}  // namespace eng

#include "engine/core/component.h"  // brings in the type registry

namespace eng {
template <>
struct FieldTraits<SortingLayer> {
    static constexpr FieldKind kind = FieldKind::Int;
};
}  // namespace eng
