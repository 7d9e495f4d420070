// The draws of one camera pass: kept in submission order, then sorted by
// layer and order (stably) and merged into batches of consecutive draws that
// share texture, material and shader.
#pragma once

#include "engine/render/draw_commands.h"
#include "engine/render/geometry_buffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

enum class BuiltinShader { Sprite, Text };

struct Batch {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    BuiltinShader shader = BuiltinShader::Sprite;
    std::uint32_t firstIndex = 0;  // into the staging indices
    std::uint32_t indexCount = 0;
    const MeshDraw* mesh = nullptr;  // set: one mesh draw, no staging geometry
    int quads = 0;
};

class DrawQueue final {
public:
    // Geometry for the next item goes into the returned buffer; then call
    // endGeometry. Indices are relative to the item's first vertex.
    GeometryBuffer& beginGeometry();
    void endGeometry(SortKey key, const Texture* texture, std::shared_ptr<const Material> material,
                     BuiltinShader shader, int quads);
    void addMesh(const MeshDraw& draw);

    // Sorts and merges; staging receives the geometry in draw order.
    void build(std::vector<Batch>& batches, GeometryBuffer& staging);
    void clear();
    std::size_t size() const { return items_.size(); }

private:
    struct Item {
        SortKey key;
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        const Texture* texture;
        const Material* material;
        BuiltinShader shader;
        int mesh;  // index into meshes_, or -1
        int quads;
    };
    GeometryBuffer geometry_;
    std::uint32_t pendingVertex_ = 0;
    std::uint32_t pendingIndex_ = 0;
    std::vector<Item> items_;
    std::vector<std::unique_ptr<MeshDraw>> meshes_;
    std::vector<std::shared_ptr<const Material>> heldMaterials_;
    std::vector<std::uint32_t> order_;
};

}  // namespace eng
