// Star mesh builder.
#include "engine/render/components/star_mesh.h"

#include "engine/core/game_object.h"
#include "engine/render/components/mesh_filter.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

// Builds a flat star from the bound fields on awake, and again whenever rebuild is called. The
// mesh is cleared, refilled and then marked dirty, so changing a field does nothing until the next
// rebuild.
ENG_REGISTER(StarMesh)

void StarMesh::bind(Binder<StarMesh>& b) {
    b.field("points", &StarMesh::points)
        .field("outerRadius", &StarMesh::outerRadius)
        .field("innerRadius", &StarMesh::innerRadius)
        .field("centerColor", &StarMesh::centerColor)
        .field("tipColor", &StarMesh::tipColor)
        .op("rebuild", &StarMesh::rebuild);
}

void StarMesh::rebuild() {
    auto* filter = gameObject().getComponent<MeshFilter>();
    if (!filter) filter = gameObject().addComponent<MeshFilter>();
    Mesh& m = filter->mesh();
    m.clear();
    // Fewer than three points are raised to three; the field itself keeps its value.
    const int n = std::max(points, kMinPoints);
    const glm::vec4 inner = lerp(centerColor, tipColor, 0.5f).vec();
    m.vertices.push_back({0, 0, 0});
    m.colours.push_back(centerColor.vec());
    // Corners alternate tip and notch, from twelve o'clock going clockwise.
    for (int i = 0; i < 2 * n; ++i) {
        // Half a turn divided by n is the step between corners: with n = 5, tips and notches are
        // 36 degrees apart, at 90, 54, 18 and so on.
        const float angle = glm::half_pi<float>() - glm::pi<float>() * float(i) / float(n);
        const bool tip = i % 2 == 0;
        const float r = tip ? outerRadius : innerRadius;
        m.vertices.push_back({r * std::cos(angle), r * std::sin(angle), 0});
        m.colours.push_back(tip ? tipColor.vec() : inner);
    }
    const auto corners = static_cast<std::uint32_t>(2 * n);
    // Vertex 0 is the centre, so corner i sits at 1 + i. The modulo closes the fan: with ten
    // corners the last triangle is 0, 10, 1.
    for (std::uint32_t i = 0; i < corners; ++i) m.indices.insert(m.indices.end(), {0, 1 + i, 1 + (i + 1) % corners});
    m.markDirty();
}

}  // namespace eng
