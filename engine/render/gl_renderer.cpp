// GL drawing of sorted batches.
#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"
#include "engine/render/shader_library.h"

#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

// Turns a pass's sorted batches into GL draw calls. draw uploads the staging geometry into a
// stream of its own, then takes the batches in order: bind sets program, matrices, material,
// texture and blending, while mesh batches go through drawMesh and meshBuffers, which caches a GPU
// copy per mesh. fullScreen uses the same bind with a fixed quad. beginFrame must run before a
// frame's passes, since slot_ and passInFrame_ decide which stream draw writes. Construction,
// drawing, purging and destruction need a current GL context.
const int kColourId = Material::propertyId("_Color");
const int kMainTexId = Material::propertyId("_MainTex");
const int kMainTexStId = Material::propertyId("_MainTex_ST");
const glm::mat4 kIdentity(1.0f);

// Records the RenderVertex layout in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Colour bytes are normalised: 255 reaches the
// shader as 1.0.
void vertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, colour)));
}

// The texture's GL name (uploading it first if it waits), else the fallback's.
unsigned nameOr(const Texture* texture, const Texture& fallback) {
    const unsigned name = texture != nullptr ? texture->glName() : 0;
    return name != 0 ? name : fallback.glName();
}

// A vertex array over a new vertex and index buffer pair, in the vertex layout.
void makeVertexArray(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is part of the vertex array's state, so binding the array later
    // brings this buffer back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    vertexLayout();
}

const char* shaderName(const Material* material, BuiltinShader shader) {
    if (material != nullptr) return material->shader().c_str();
    return shader == BuiltinShader::Text ? Material::kTextShader : Material::kSpriteShader;
}

const std::vector<std::string> kNoKeywords;

}  // namespace

GlRenderer::GlRenderer(ShaderLibrary& shaders, std::shared_ptr<Texture> white)
    : shaders_(shaders), white_(std::move(white)) {
    const std::uint32_t white32 = 0xFFFFFFFFu;
    // Corners in clip space, in the zigzag order a triangle strip needs: bottom left, bottom
    // right, top left, top right.
    const RenderVertex quad[4] = {{{-1, -1, 0}, {0, 0}, white32},
                                  {{1, -1, 0}, {1, 0}, white32},
                                  {{-1, 1, 0}, {0, 1}, white32},
                                  {{1, 1, 0}, {1, 1}, white32}};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    vertexLayout();
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, b] : meshes_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    for (auto& slot : streams_) {
        for (StreamBuffers& b : slot) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ibo);
        }
    }
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
}

// Picks the frame's set of streams and starts again at its first pass. Slots wrap, so with two
// frames in flight slot 5 uses set 1. The slot must not be negative, as the result becomes an
// array index.
void GlRenderer::beginFrame(int slot) {
    slot_ = slot % kFramesInFlight;
    passInFrame_ = 0;
}

// Hands out the next stream of the current slot, creating one when the frame has more passes than
// the slot has streams. The reference holds until the next call, which may grow the vector.
GlRenderer::StreamBuffers& GlRenderer::nextStream() {
    std::vector<StreamBuffers>& slot = streams_[static_cast<std::size_t>(slot_)];
    if (passInFrame_ == slot.size()) {
        StreamBuffers b;
        makeVertexArray(b.vao, b.vbo, b.ibo);
        slot.push_back(b);
    }
    return slot[passInFrame_++];
}

void GlRenderer::setBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Colour is weighted by source alpha, but alpha itself is added whole, so drawing
            // alpha 0.5 over an opaque target leaves 0.5 + 1 * 0.5 = 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the weighted colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            // Colour becomes src * dst + dst * (1 - srcAlpha). With source 0.5 and alpha 1, a
            // target of 0.8 becomes 0.4; with source colour and alpha both 0 it stays 0.8.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
    }
}

// Writes each material property that the program has a uniform for and skips the rest. The
// uniform's type, not the property's, decides which getter is read. The program must already be in
// use, because the glUniform calls act on the current one.
void GlRenderer::applyMaterial(const ShaderProgram& program, const Material& material, int& nextUnit) {
    for (const Material::Property& p : material.properties()) {
        const ShaderProgram::Uniform* u = program.uniform(p.id);
        if (u == nullptr) continue;
        switch (u->type) {
            case GL_FLOAT:
                glUniform1f(u->location, material.getFloat(p.id));
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u->location, material.getInt(p.id));
                break;
            case GL_FLOAT_VEC2:
                glUniform2fv(u->location, 1, glm::value_ptr(material.getVector(p.id)));
                break;
            case GL_FLOAT_VEC3:
                glUniform3fv(u->location, 1, glm::value_ptr(material.getVector(p.id)));
                break;
            case GL_FLOAT_VEC4:
                glUniform4fv(u->location, 1, glm::value_ptr(material.getVector(p.id)));
                break;
            case GL_SAMPLER_2D: {
                if (p.id == kMainTexId) break;  // unit 0 is bound by the caller
                auto texture = material.getTexture(p.id);
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u->textureUnit));
                glBindTexture(GL_TEXTURE_2D, nameOr(texture.get(), *white_));
                ++nextUnit;
                break;
            }
            default:
                break;
        }
    }
}

// Makes everything but the vertex array current for one draw and returns the program, so the
// caller can still replace uniforms. Without a material it uses the built-in shader, no keywords
// and alpha blending.
const ShaderProgram& GlRenderer::bind(const Material* material, BuiltinShader shader, const Texture* texture, int pass,
                                      const glm::mat4& viewProjection, const glm::mat4& model) {
    const ShaderProgram& program =
        shaders_.program(shaderName(material, shader), material != nullptr ? material->keywords() : kNoKeywords, pass);
    glUseProgram(program.id());
    glUniformMatrix4fv(program.viewProjection(), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(program.model(), 1, GL_FALSE, glm::value_ptr(model));
    // A program keeps its uniform values between draws, so the defaults are written first, lest an
    // earlier draw's colour or tiling leak in. The material's own values then replace them.
    if (const auto* u = program.uniform(kColourId)) glUniform4f(u->location, 1, 1, 1, 1);
    if (const auto* u = program.uniform(kMainTexStId)) glUniform4f(u->location, 1, 1, 0, 0);
    int nextUnit = 1;
    if (material != nullptr) applyMaterial(program, *material, nextUnit);
    // A draw without a texture of its own samples the material's main texture.
    if (texture == nullptr && material != nullptr) {
        auto own = material->getTexture(kMainTexId);
        texture = own ? own.get() : nullptr;
    }
    // applyMaterial may have left another unit active, so unit 0 is selected again for the main
    // texture.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, nameOr(texture, *white_));
    setBlend(material != nullptr ? material->blend() : BlendMode::Alpha);
    return program;
}

void GlRenderer::draw(const std::vector<Batch>& batches, const GeometryBuffer& staging, const glm::mat4& viewProjection,
                      RenderStats& stats) {
    if (batches.empty()) return;
    // Each pass of a frame has buffers of its own, which no frame still in
    // flight reads: writing them never waits for the GPU, and nothing is
    // allocated once they have grown to the scene's size.
    StreamBuffers& stream = nextStream();
    // Must precede the index buffer calls below: GL_ELEMENT_ARRAY_BUFFER there means the buffer
    // recorded in this vertex array.
    glBindVertexArray(stream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    const std::size_t vbytes = staging.vertices.size() * sizeof(RenderVertex);
    const std::size_t ibytes = staging.indices.size() * sizeof(std::uint32_t);
    if (vbytes > stream.vboCapacity) {
        // Grows to the size needed or to double the old one, whichever is larger: 100 bytes asked
        // to hold 120 become 200. The old contents are lost, which does not matter as this pass's
        // data is written from the start.
        stream.vboCapacity = std::max(vbytes, stream.vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.vboCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (ibytes > stream.iboCapacity) {
        stream.iboCapacity = std::max(ibytes, stream.iboCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.iboCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (vbytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), staging.vertices.data());
    if (ibytes > 0)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), staging.indices.data());
    stats.vertices += static_cast<int>(staging.vertices.size());
    for (const Batch& b : batches) {
        if (b.mesh != nullptr) {
            drawMesh(b, viewProjection, stats);
            // drawMesh binds the mesh's own vertex array, so the stream's is put back for the
            // batches that follow.
            glBindVertexArray(stream.vao);
            continue;
        }
        bind(b.material, b.shader, b.texture, 0, viewProjection, kIdentity);
        // The last argument is a byte offset into the index buffer, so a firstIndex of 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.quads += b.quads;
    }
    glBindVertexArray(0);
}

// Returns the GPU copy of a mesh, filling it again when the mesh is new or its version has
// changed. A change to the mesh that leaves its version alone is not picked up.
GlRenderer::MeshBuffers& GlRenderer::meshBuffers(const std::shared_ptr<const Mesh>& mesh) {
    MeshBuffers& b = meshes_[mesh.get()];
    // A new mesh can be allocated at the address of a freed one, so the map key alone does not
    // identify it. The weak owner tells the two apart and forces a refill of the existing buffers.
    const bool sameOwner = !b.owner.expired() && b.owner.lock() == mesh;
    if (b.vao != 0 && sameOwner && b.version == mesh->version()) return b;
    if (b.vao == 0) {
        makeVertexArray(b.vao, b.vbo, b.ibo);
    }
    std::vector<RenderVertex> vertices(mesh->vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh->vertices[i];
        // The uv and colour lists may be shorter than the vertex list: missing uvs become zero and
        // missing colours white.
        vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
        vertices[i].colour = packColour(i < mesh->colours.size() ? mesh->colours[i] : glm::vec4(1));
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indices.size());
    // Leaves out an incomplete last triangle: 8 indices give two triangles and the last two
    // indices are ignored.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const std::uint32_t* tri = &mesh->indices[t];
        if (tri[0] < vertices.size() && tri[1] < vertices.size() && tri[2] < vertices.size())
            indices.insert(indices.end(), tri, tri + 3);
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    b.owner = mesh;
    b.version = mesh->version();
    b.indexCount = static_cast<int>(indices.size());
    return b;
}

void GlRenderer::drawMesh(const Batch& batch, const glm::mat4& viewProjection, RenderStats& stats) {
    const MeshDraw& d = *batch.mesh;
    MeshBuffers& buffers = meshBuffers(d.mesh);
    if (buffers.indexCount == 0) return;
    // A sprite takes precedence over the draw's texture even if it has none itself; bind then
    // tries the material's main texture and after that white.
    const Texture* texture = d.sprite != nullptr ? d.sprite->texture.get() : d.texture.get();
    const ShaderProgram& program = bind(d.material.get(), BuiltinShader::Sprite, texture, 0, viewProjection, d.model);
    // Runs after bind, replacing the colour written there with the material's colour times the
    // draw's: 0.5 and 0.5 give 0.25.
    if (const auto* u = program.uniform(kColourId)) {
        const glm::vec4 tint = (d.material ? d.material->colour() : glm::vec4(1)) * d.colour;
        glUniform4fv(u->location, 1, glm::value_ptr(tint));
    }
    glBindVertexArray(buffers.vao);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.vertices += static_cast<int>(d.mesh->vertices.size());
}

void GlRenderer::fullScreen(const Texture& source, const Material* material, int pass, RenderStats& stats) {
    bind(material, BuiltinShader::Sprite, &source, pass, kIdentity, kIdentity);
    // bind has just chosen alpha blending for the missing material; a plain copy must replace the
    // target, so it is turned off again.
    if (material == nullptr) setBlend(BlendMode::Opaque);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.passes;
}

void GlRenderer::purgeMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The cache holds only weak owners and so never keeps a mesh alive; an expired one means
        // its last shared pointer is gone.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the entry after the removed one, so only the other branch advances the
            // iterator.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
