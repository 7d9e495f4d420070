// Mesh filter: the mesh of its object.
#include "engine/render/components/mesh_filter.h"

namespace eng {

ENG_REGISTER(MeshFilter)

void MeshFilter::bind(Binder<MeshFilter>&) {}

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return *sharedMesh;
}

}  // namespace eng
