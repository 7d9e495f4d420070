// A sorting layer as scenes give it: a name from the layer table or a plain
// number. The layer table is fixed: "Background" below "Default" below
// "Foreground" below "Overlay"; numbers place a draw between them.
#pragma once

#include "engine/core/component.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct SortingLayer {
    int value = 0;
    bool operator==(const SortingLayer&) const = default;
};

// The layer's number for a name (case-sensitive); none for an unknown name.
std::optional<int> sortingLayerFromName(std::string_view name);
// Reads a layer from scene data; gives an error text, or empty when taken.
std::string readSortingLayer(const FieldValue& v, SortingLayer& out);

// Binds a component's `sortingLayer` member as the scene field "sortingLayer".
template <class C>
void bindSortingLayer(Binder<C>& b) {
    b.custom("sortingLayer", FieldType{FieldKind::Int, FieldKind::Float},
             [](C& c, const FieldValue& v) { return readSortingLayer(v, c.sortingLayer); });
}

}  // namespace eng
