// Issues the GL calls for batches, meshes and full-screen passes: buffers,
// vertex layout, shader and material binding, blending.
#pragma once

#include "engine/render/draw_queue.h"
#include "engine/render/render_config.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace eng {

class ShaderLibrary;
class ShaderProgram;

class GlRenderer final {
public:
    GlRenderer(ShaderLibrary& shaders, std::shared_ptr<Texture> white);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Frames in flight at most: the device waits for the frame before last
    // before it starts a new one, so each frame's stream buffers are free
    // again when their slot comes round.
    static constexpr int kFramesInFlight = 2;
    void beginFrame(int slot);

    void draw(const std::vector<Batch>& batches, const GeometryBuffer& staging, const glm::mat4& viewProjection,
              RenderStats& stats);
    // Draws a quad over the whole bound viewport, sampling source as _MainTex.
    void fullScreen(const Texture& source, const Material* material, int pass, RenderStats& stats);
    // Frees GPU copies of meshes nobody holds any more.
    void purgeMeshes();

private:
    struct MeshBuffers {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
    };
    // Vertex and index storage for one pass of a frame, kept from frame to
    // frame and grown when a pass needs more.
    struct StreamBuffers {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        std::size_t vboCapacity = 0;
        std::size_t iboCapacity = 0;
    };
    StreamBuffers& nextStream();
    const ShaderProgram& bind(const Material* material, BuiltinShader shader, const Texture* texture, int pass,
                              const glm::mat4& viewProjection, const glm::mat4& model);
    void applyMaterial(const ShaderProgram& program, const Material& material, int& nextUnit);
    void setBlend(BlendMode mode);
    MeshBuffers& meshBuffers(const std::shared_ptr<const Mesh>& mesh);
    void drawMesh(const Batch& batch, const glm::mat4& viewProjection, RenderStats& stats);

    ShaderLibrary& shaders_;
    std::shared_ptr<Texture> white_;
    std::array<std::vector<StreamBuffers>, kFramesInFlight> streams_;
    int slot_ = 0;
    std::size_t passInFrame_ = 0;
    unsigned quadVao_ = 0;
    unsigned quadVbo_ = 0;
    std::unordered_map<const Mesh*, MeshBuffers> meshes_;
};

}  // namespace eng
