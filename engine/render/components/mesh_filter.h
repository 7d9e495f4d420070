// Holds the mesh its object shows; meshes are built in code and may be
// shared by several filters.
#pragma once

#include "engine/core/component.h"
#include "engine/render/mesh.h"

#include <memory>

namespace eng {

class MeshFilter final : public Component {
    ENG_COMPONENT(MeshFilter)
public:
    std::shared_ptr<Mesh> sharedMesh;

    // The mesh, made empty on first use so that code can fill it in place.
    Mesh& mesh();
};

}  // namespace eng
