// Sorting and batching of a pass's draws.
#include "engine/render/draw_queue.h"

#include <algorithm>
#include <numeric>

namespace eng {

// Collects a pass's draws into one shared geometry buffer and a list of items, then turns them
// into batches. A caller writes vertices and indices between beginGeometry and endGeometry, which
// measures what was added since the marks; addMesh copies a mesh draw instead. build sorts a list
// of item indices, leaving the items in place, and copies their geometry to staging in draw order.
// The batches hold raw pointers to meshes and materials kept alive here, so clear must wait until
// they are drawn.
GeometryBuffer& DrawQueue::beginGeometry() {
    pendingVertex_ = static_cast<std::uint32_t>(geometry_.vertices.size());
    pendingIndex_ = static_cast<std::uint32_t>(geometry_.indices.size());
    return geometry_;
}

void DrawQueue::endGeometry(SortKey key, const Texture* texture, std::shared_ptr<const Material> material,
                            BuiltinShader shader, int quads) {
    const auto vertexCount = static_cast<std::uint32_t>(geometry_.vertices.size()) - pendingVertex_;
    const auto indexCount = static_cast<std::uint32_t>(geometry_.indices.size()) - pendingIndex_;
    if (indexCount == 0) return;
    const Material* m = material.get();
    // Items keep a raw pointer, so the shared one is held until clear. Comparing with the last
    // held entry skips repeats within a run: A, A, B, A holds A, B, A.
    if (material && (heldMaterials_.empty() || heldMaterials_.back() != material))
        heldMaterials_.push_back(std::move(material));
    items_.push_back({key, pendingVertex_, vertexCount, pendingIndex_, indexCount, texture, m, shader, -1, quads});
}

void DrawQueue::addMesh(const MeshDraw& draw) {
    if (!draw.mesh || draw.mesh->indices.empty()) return;
    // Each copy has its own allocation, so the pointers build hands out survive growth of the
    // vector.
    meshes_.push_back(std::make_unique<MeshDraw>(draw));
    const int mesh = static_cast<int>(meshes_.size()) - 1;
    items_.push_back({draw.sort, 0, 0, 0, 0, nullptr, draw.material.get(), BuiltinShader::Sprite, mesh,
                      static_cast<int>(draw.mesh->indices.size() / 6)});
}

void DrawQueue::build(std::vector<Batch>& batches, GeometryBuffer& staging) {
    batches.clear();
    staging.clear();
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const SortKey& ka = items_[a].key;
        const SortKey& kb = items_[b].key;
        return ka.layer != kb.layer ? ka.layer < kb.layer : ka.order < kb.order;
    });
    for (std::uint32_t index : order_) {
        const Item& item = items_[index];
        if (item.mesh >= 0) {
            Batch b;
            b.mesh = meshes_[static_cast<std::size_t>(item.mesh)].get();
            b.material = item.material;
            b.quads = item.quads;
            batches.push_back(b);
            continue;
        }
        // Only the newest batch may take the item, since joining an earlier one would change the
        // draw order.
        const bool joins = !batches.empty() && batches.back().mesh == nullptr &&
                           batches.back().texture == item.texture && batches.back().material == item.material &&
                           batches.back().shader == item.shader;
        if (!joins) {
            Batch b;
            b.texture = item.texture;
            b.material = item.material;
            b.shader = item.shader;
            b.firstIndex = static_cast<std::uint32_t>(staging.indices.size());
            batches.push_back(b);
        }
        // Indices count from the item's first vertex, so with 8 vertices already staged, index 2
        // becomes 10.
        const auto base = static_cast<std::uint32_t>(staging.vertices.size());
        staging.vertices.insert(staging.vertices.end(), geometry_.vertices.begin() + item.firstVertex,
                                geometry_.vertices.begin() + item.firstVertex + item.vertexCount);
        for (std::uint32_t i = 0; i < item.indexCount; ++i)
            staging.indices.push_back(base + geometry_.indices[item.firstIndex + i]);
        batches.back().indexCount += item.indexCount;
        batches.back().quads += item.quads;
    }
}

void DrawQueue::clear() {
    geometry_.clear();
    items_.clear();
    meshes_.clear();
    heldMaterials_.clear();
}

}  // namespace eng
