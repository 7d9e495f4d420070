// Mesh renderer: one mesh draw a frame, when there is a mesh with triangles.
#include "engine/render/components/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/mesh_filter.h"
#include "engine/render/components/render_system.h"

namespace eng {

// Joins the mesh of the MeshFilter on the same object with this component's tint, sprite, sorting
// and material, and submits them as one MeshDraw per collection. Nothing is cached, so replacing
// the filter's mesh takes effect at the next collection.
ENG_REGISTER(MeshRenderer)

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("sprite", &MeshRenderer::sprite)
        .field("color", &MeshRenderer::color)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
    bindSortingLayer(b);
}

void MeshRenderer::collectDraws(DrawSink& sink) const {
    auto* filter = gameObject().getComponent<MeshFilter>();
    // A mesh with vertices but no indices counts as empty, which covers one that
    // MeshFilter::mesh() has just made.
    if (!filter || !filter->sharedMesh || filter->sharedMesh->indices.empty()) return;
    MeshDraw d;
    d.mesh = filter->sharedMesh;
    d.model = transform().localToWorld();
    if (!sprite.empty())
        if (auto* rs = engine().subsystem<RenderSystem>()) d.sprite = rs->device().sprite(sprite);
    d.colour = color.vec();
    d.sort = {sortingLayer.value, sortingOrder};
    d.material = material;
    sink.drawMesh(d);
}

}  // namespace eng
