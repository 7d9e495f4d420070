// The render device: owns the context, the resource caches and the draw
// queue, and runs camera passes and full-screen passes.
#include "engine/render/render_device.h"

#include "engine/core/log.h"
#include "engine/render/draw_queue.h"
#include "engine/render/font_library.h"
#include "engine/render/gl_api.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/line_geometry.h"
#include "engine/render/render_target_pool.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_geometry.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_cache.h"

#include <array>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Turns draw calls into queued geometry and plays the queue into an offscreen screen image or a
// given target, one camera pass at a time. The draw methods append items; renderPass() has the
// queue build batches, passes them to the renderer and empties the queue, so a draw belongs to the
// next pass. Everything is kept in one State, whose live() tells whether a renderer exists:
// without one, drawing returns early while sprite lookup and text measuring go on. beginFrame()
// waits for a frame slot, endFrame() fences it, and present() copies the screen image to the
// window.
constexpr float kLowQualityTemporaryFraction = 0.5f;

// Turns a viewport given in fractions of the target into whole pixels: {0.5, 0, 0.5, 1} on
// 1280x720 gives {640, 0, 640, 720}. Width and height are held at one pixel or more.
glm::ivec4 pixelViewport(glm::vec4 viewport, glm::ivec2 size) {
    const auto px = [](float f, int n) { return static_cast<int>(std::lround(f * static_cast<float>(n))); };
    return {px(viewport.x, size.x), px(viewport.y, size.y), std::max(px(viewport.z, size.x), 1),
            std::max(px(viewport.w, size.y), 1)};
}

}  // namespace

// What the device owns. makeResources() fills the caches with or without a context, while shaders,
// renderer and screen are made in openContext() and stay null on a null device.
struct RenderDevice::State {
    RenderConfig config;
    // Declared first so that it goes last: everything below frees GL objects.
    std::unique_ptr<GlWindow> window;
    // Lives as long as the context may: textures hold it weakly.
    std::shared_ptr<ContextLife> context;
    // An on-demand headless device opens its context for the first frame drawn.
    bool contextPending = false;
    // Shader sources given while the context is pending; openContext() hands them to the new
    // library in the order they came.
    std::vector<std::pair<std::string, std::string>> pendingShaderSources;
    // One fence per frame slot, null while the slot has no earlier frame to wait for. frameSlot is
    // the slot of the current frame.
    std::array<GLsync, GlRenderer::kFramesInFlight> fences{};
    int frameSlot = 0;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<SpriteAtlas> sprites;
    std::unique_ptr<ShaderLibrary> shaders;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<GlyphAtlas> glyphs;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<RenderTargetPool> pool;
    std::unique_ptr<RenderTarget> screen;
    DrawQueue queue;
    std::vector<Batch> batches;
    GeometryBuffer staging;
    // Counts for the frame in progress. endFrame() copies them to last, which stays readable after
    // beginFrame() zeroes these.
    RenderStats frame;
    RenderStats last;
    // Starts from the config and is changed by setHighQuality(), so read this rather than
    // config.highQuality.
    bool highQuality = true;
    Sprite white;

    bool live() const { return renderer != nullptr; }
    Texture::ContextToken token() const { return context; }
    // Sample count for the screen: 0 in low quality, without a renderer or when at most one sample
    // is asked for, else the request capped by the driver. Asking for 8 where the limit is 4 gives
    // 4. live() is tested before the GL query, which needs a context.
    int samples() const {
        if (!highQuality || !live() || config.msaaSamples <= 1) return 0;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        return std::min(config.msaaSamples, static_cast<int>(maxSamples));
    }
    // Rebuilds the screen when the drawable size or sample count has changed; this is how a window
    // resize or a quality switch takes effect. The old pixels are not carried over. Needs an open
    // window.
    void ensureScreen() {
        const glm::ivec2 size = window->drawableSize();
        const int wanted = samples();
        if (screen && screen->width() == size.x && screen->height() == size.y && screen->samples() == wanted) return;
        // No depth: 2D draws sort by layer and order, and nothing turns the
        // depth test on; at 4x MSAA it was 15 MB cleared every frame for nothing.
        screen = std::make_unique<RenderTarget>(size.x, size.y, TargetFormat::Rgba8, false, wanted, token());
    }
    bool openContext();
    void waitForSlot();
    void fenceFrame();
    // Order matters: the sprite atlas is built on the texture cache and the glyph atlas on the
    // fonts, so each comes after what it uses. On a null device the token handed out here has
    // already expired.
    void makeResources() {
        const std::string& assets = config.assetFolder;
        textures = std::make_unique<TextureCache>(assets, token());
        sprites = std::make_unique<SpriteAtlas>(*textures);
        sprites->loadManifest(assets + "/textures/sprites.json");
        fonts = std::make_unique<FontLibrary>(assets);
        glyphs = std::make_unique<GlyphAtlas>(*fonts, token());
        pool = std::make_unique<RenderTargetPool>(token());
        white.name = "<white>";
        white.texture = textures->white();
        white.pixelSize = {1, 1};
        white.pixelsPerUnit = 1;
        white.density = 1;
    }
};

RenderDevice::RenderDevice(std::unique_ptr<State> state) : s_(std::move(state)) {}

// Frees GL objects while the window's context still exists: fences and targets, then the renderer
// before the shaders it was built on, then the caches. Closing the window earlier would leave
// these deletions without a context.
RenderDevice::~RenderDevice() {
    if (!s_) return;
    s_->queue.clear();
    if (s_->live()) {
        for (GLsync& f : s_->fences)
            if (f != nullptr) glDeleteSync(f);
    }
    s_->screen.reset();
    s_->pool.reset();
    s_->renderer.reset();
    s_->glyphs.reset();
    s_->shaders.reset();
    s_->sprites.reset();
    s_->textures.reset();
    // Textures still held elsewhere see the token gone and skip GL.
    s_->context.reset();
    s_->window.reset();
}

// Leaves context null, so render targets made with its token are inert but keep their size.
std::unique_ptr<RenderDevice> RenderDevice::createNull(const RenderConfig& config) {
    auto state = std::make_unique<State>();
    state->config = config;
    state->highQuality = config.highQuality;
    state->makeResources();
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(state)));
}

bool RenderDevice::State::openContext() {
    // Cleared before the attempt, so that a failure is not retried at each frame; isNull() is true
    // from then on.
    contextPending = false;
    std::string error;
    window = GlWindow::open(config, error);
    if (!window) {
        logError("render: no OpenGL context could be made ({}); the game runs without drawing", error);
        // Expires the tokens the caches already hold, so that targets made later come out inert
        // instead of calling GL.
        context.reset();
        return false;
    }
    context->open = true;
    shaders = std::make_unique<ShaderLibrary>(config.assetFolder, window->gles());
    for (auto& [name, source] : pendingShaderSources) shaders->addSource(name, source);
    pendingShaderSources.clear();
    // The renderer must come before the screen: samples() gives 0 until live() is true, so the
    // other order would build the first screen without antialiasing.
    renderer = std::make_unique<GlRenderer>(*shaders, textures->white());
    ensureScreen();
    logInfo("render: {}", window->description());
    return true;
}

// At most kFramesInFlight frames are queued: without a wait, a software
// rasteriser falls behind a headless loop and its queue grows without bound.
// The browser paces frames itself (one per animation frame, and a read-back
// waits for its drawing), and WebGL2 allows no client wait longer than zero,
// so there the frame takes no fence.
void RenderDevice::State::waitForSlot() {
#ifndef __EMSCRIPTEN__
    // Left by the last frame that used this slot.
    GLsync& fence = fences[static_cast<std::size_t>(frameSlot)];
    if (fence == nullptr) return;
    constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
    // Each wait lasts up to a second and is repeated on a timeout; any other result, a failed wait
    // included, ends the loop. The flush bit gets the fence itself to the GPU, as an unsent one
    // might never signal.
    while (glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(fence);
    fence = nullptr;
#endif
}

// Marks the end of the frame's commands in its slot, then steps to the next slot, wrapping at
// kFramesInFlight. The next beginFrame() therefore waits on the oldest fence.
void RenderDevice::State::fenceFrame() {
#ifndef __EMSCRIPTEN__
    fences[static_cast<std::size_t>(frameSlot)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    frameSlot = (frameSlot + 1) % GlRenderer::kFramesInFlight;
#endif
}

// An on-demand headless device only notes that its context is pending. Otherwise the context opens
// at once, and if that fails this state is dropped and a fresh null device is built from the same
// config.
std::unique_ptr<RenderDevice> RenderDevice::create(const RenderConfig& config) {
    auto state = std::make_unique<State>();
    state->config = config;
    state->highQuality = config.highQuality;
    state->context = std::make_shared<ContextLife>();
    state->makeResources();
    if (config.headless && config.drawOnDemand) {
        state->contextPending = true;
    } else if (!state->openContext()) {
        return createNull(config);
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(state)));
}

// A pending context is not null: it may still open at the first frame.
bool RenderDevice::isNull() const { return !s_->live() && !s_->contextPending; }
bool RenderDevice::isGles() const { return s_->window && s_->window->gles(); }
// Having no window counts as headless, which covers both a null device and a pending context.
bool RenderDevice::headless() const { return !s_->window || s_->window->headless(); }
bool RenderDevice::drawsOnDemand() const { return s_->config.drawOnDemand && headless(); }
std::string RenderDevice::description() const {
    if (s_->window) return s_->window->description();
    return s_->contextPending ? "headless, on demand (no GL context until a frame is drawn)" : "null renderer";
}

void RenderDevice::toggleFullscreen() {
    if (s_->window) s_->window->setFullscreen(!s_->window->fullscreen());
}
bool RenderDevice::fullscreen() const { return s_->window && s_->window->fullscreen(); }

// Without a window the configured size stands in, so aspect ratios and temporary sizes can be
// worked out before a context exists.
glm::ivec2 RenderDevice::drawableSize() const {
    return s_->window ? s_->window->drawableSize() : glm::ivec2(s_->config.width, s_->config.height);
}

glm::ivec2 RenderDevice::targetSize(const RenderTarget* target) const {
    return target != nullptr ? glm::ivec2(target->width(), target->height()) : drawableSize();
}

// Works in pixels: a full view of 1280x720 gives about 1.78, and half its width about 0.89.
// Holding the height at one pixel or more avoids dividing by zero.
float RenderDevice::viewportAspect(const CameraView& view) const {
    const glm::vec2 size(targetSize(view.target));
    const float h = std::max(view.viewport.w * size.y, 1.0f);
    return view.viewport.z * size.x / h;
}

// The order counts: a pending context opens first, the slot's fence is waited for before the
// renderer starts on that slot, and the screen is fitted to the window before it is bound. Without
// a clear colour, the pixels of a screen that was not rebuilt stay.
void RenderDevice::beginFrame(std::optional<glm::vec4> clearColour) {
    s_->frame = {};
    if (s_->contextPending) s_->openContext();
    if (!s_->live()) return;
    s_->waitForSlot();
    s_->renderer->beginFrame(s_->frameSlot);
    s_->ensureScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, s_->screen->drawFramebuffer());
    glViewport(0, 0, s_->screen->width(), s_->screen->height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear() obeys the scissor box, so a test left on would confine the clear below to part of
    // the screen.
    glDisable(GL_SCISSOR_TEST);
    if (clearColour) {
        glClearColor(clearColour->r, clearColour->g, clearColour->b, clearColour->a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void RenderDevice::endFrame() {
    if (s_->queue.size() > 0) {
        logOnce(LogLevel::Warning, "render: draws submitted after the last camera pass of a frame are dropped");
        s_->queue.clear();
    }
    s_->last = s_->frame;
    if (!s_->live()) return;
    s_->pool->endFrame();
    s_->renderer->purgeMeshes();
    // Comes last, so that the fence covers the GL commands issued before it in this frame.
    s_->fenceFrame();
}

// Does nothing without a visible window. The screen is resolved first, so that the blit reads a
// single-sampled image, and linear filtering covers a window whose size has changed since
// beginFrame().
void RenderDevice::present() {
    if (!s_->live() || s_->window->headless()) return;
    s_->screen->resolve();
    const glm::ivec2 size = s_->window->drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->screen->resolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s_->screen->width(), s_->screen->height(), 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s_->window->swap();
}

void RenderDevice::finish() {
    if (s_->live()) glFinish();
}

// Gives an empty image when there is no renderer or the target is inert. Pixels come from the
// resolved framebuffer, because glReadPixels() cannot read a multisampled one.
Image RenderDevice::readPixels(const RenderTarget* target) {
    if (!s_->live()) return {};
    const RenderTarget& t = target != nullptr ? *target : *s_->screen;
    if (!t.live()) return {};
    t.resolve();
    Image image(t.width(), t.height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.resolvedFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image.pixels.size());
    glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, t.drawFramebuffer());
    // GL's first row is the bottom one.
    const std::size_t stride = static_cast<std::size_t>(t.width()) * 4;
    // Flips the rows: at a height of 720, output row 0 comes from GL row 719.
    for (int y = 0; y < t.height(); ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(t.height() - 1 - y) * stride], stride);
    }
    return image;
}

bool RenderDevice::savePng(const std::string& path) {
    Image image = readPixels();
    if (image.empty()) {
        logWarning("render: nothing to save to '{}' (no renderer)", path);
        return false;
    }
    return image.savePng(path);
}

const Sprite* RenderDevice::sprite(std::string_view name) { return s_->sprites->find(name); }
const Sprite* RenderDevice::whiteSprite() { return &s_->white; }
std::shared_ptr<Texture> RenderDevice::texture(const std::string& path) { return s_->textures->load(path); }
// With a library the source goes straight in; with a pending context it waits for openContext();
// on a null device it is dropped.
void RenderDevice::addShaderSource(const std::string& name, std::string source) {
    if (s_->shaders)
        s_->shaders->addSource(name, source);
    else if (s_->contextPending)
        s_->pendingShaderSources.emplace_back(name, std::move(source));
}
int RenderDevice::shaderPassCount(const std::string& shader) {
    return s_->shaders ? s_->shaders->passCount(shader) : 1;
}
bool RenderDevice::shaderExists(const std::string& shader) { return s_->shaders && s_->shaders->exists(shader); }

// A sprite given directly wins over a name, and a name that finds nothing draws nothing.
void RenderDevice::drawSprite(const SpriteDraw& draw) {
    if (!s_->live()) return;
    const Sprite* sprite = draw.sprite;
    if (sprite == nullptr && !draw.spriteName.empty()) sprite = s_->sprites->find(draw.spriteName);
    if (sprite == nullptr) return;
    // The builder appends to the queue's own buffer between beginGeometry() and endGeometry(),
    // which then records the sort key, texture, material and shader for what was added.
    GeometryBuffer& g = s_->queue.beginGeometry();
    const int quads = buildSpriteGeometry(*sprite, draw, g);
    s_->queue.endGeometry(draw.sort, sprite->texture.get(), draw.material, BuiltinShader::Sprite, quads);
}

void RenderDevice::drawLine(const LineDraw& draw) {
    if (!s_->live()) return;
    GeometryBuffer& g = s_->queue.beginGeometry();
    const int segments = buildLineGeometry(draw, g);
    s_->queue.endGeometry(draw.sort, s_->textures->white().get(), draw.material, BuiltinShader::Sprite, segments);
}

void RenderDevice::drawMesh(const MeshDraw& draw) {
    if (s_->live()) s_->queue.addMesh(draw);
}

void RenderDevice::drawText(const TextDraw& draw) {
    if (!s_->live() || draw.text.empty()) return;
    const TextLayoutResult layout = layoutText(draw, *s_->fonts, *s_->glyphs);
    GeometryBuffer& g = s_->queue.beginGeometry();
    const float k = draw.unitsPerPixel;
    const std::size_t itemStart = g.vertices.size();
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const std::uint32_t colour = packColour(glyph.colour);
        const float x0 = glyph.topLeft.x * k;
        const float x1 = (glyph.topLeft.x + glyph.size.x) * k;
        // Layout runs y downward and model space runs it upward, hence the minus: at 0.01 units
        // per pixel, a glyph top at 20 pixels lands at -0.2.
        const float y0 = -glyph.topLeft.y * k;
        const float y1 = -(glyph.topLeft.y + glyph.size.y) * k;
        const glm::vec4& uv = glyph.uvRect;
        auto at = [&](float x, float y) { return glm::vec3(draw.model * glm::vec4(x, y, 0, 1)); };
        // Counts from this item's first vertex, not from the start of the buffer. The second glyph
        // has base 4 and adds the triangles 4, 5, 7 and 4, 7, 6.
        const auto base = static_cast<std::uint32_t>(g.vertices.size() - itemStart);
        g.vertices.push_back({at(x0, y0), {uv.x, uv.y}, colour});
        g.vertices.push_back({at(x1, y0), {uv.z, uv.y}, colour});
        g.vertices.push_back({at(x0, y1), {uv.x, uv.w}, colour});
        g.vertices.push_back({at(x1, y1), {uv.z, uv.w}, colour});
        g.indices.insert(g.indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    s_->queue.endGeometry(draw.sort, s_->glyphs->texture().get(), draw.material, BuiltinShader::Text,
                          static_cast<int>(layout.glyphs.size()));
}

// Has no live() test, so text can be measured on a null device too.
glm::vec2 RenderDevice::measureText(const TextDraw& draw) { return layoutText(draw, *s_->fonts, *s_->glyphs).size; }

void RenderDevice::renderPass(const CameraView& view) {
    if (!s_->live()) {
        s_->queue.clear();
        return;
    }
    const RenderTarget& target = view.target != nullptr ? *view.target : *s_->screen;
    const glm::ivec4 vp = pixelViewport(view.viewport, {target.width(), target.height()});
    glBindFramebuffer(GL_FRAMEBUFFER, target.drawFramebuffer());
    glViewport(vp.x, vp.y, vp.z, vp.w);
    if (view.clearColour) {
        // glViewport() does not limit glClear(), so the scissor box does. Without it, one camera
        // of a split screen would wipe the other's half.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glClearColor(view.clearColour->r, view.clearColour->g, view.clearColour->b, view.clearColour->a);
        glClear(GL_COLOR_BUFFER_BIT | (target.hasDepth() ? GL_DEPTH_BUFFER_BIT : 0));
        glDisable(GL_SCISSOR_TEST);
    }
    s_->queue.build(s_->batches, s_->staging);
    s_->renderer->draw(s_->batches, s_->staging, view.viewProjection, s_->frame);
    // The next camera starts with an empty queue, so what two cameras should both show must be
    // submitted before each pass.
    s_->queue.clear();
    s_->batches.clear();
    ++s_->frame.passes;
}

// In low quality on a 1280x720 screen, 800x300 is wider than 640 and comes back as 400x150, while
// 640x360 is not over half and keeps its size. Callers should read the size from the target they
// get.
RenderTarget* RenderDevice::acquireTemporary(int width, int height, TargetFormat format, bool depth) {
    const glm::ivec2 screen = drawableSize();
    if (!s_->highQuality &&
        (width > screen.x * kLowQualityTemporaryFraction || height > screen.y * kLowQualityTemporaryFraction)) {
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return s_->pool->acquire(std::max(width, 1), std::max(height, 1), format, depth);
}

void RenderDevice::releaseTemporary(RenderTarget* target) { s_->pool->release(target); }

void RenderDevice::blit(const Texture& source, RenderTarget* dest, const Material* material, int pass) {
    if (!s_->live()) return;
    const RenderTarget& target = dest != nullptr ? *dest : *s_->screen;
    // Sampling a texture while drawing into it is undefined in GL, so the pass is refused. An
    // effect on the screen has to go through a temporary and back.
    if (target.colour().get() == &source) {
        logOnce(LogLevel::Error, "render: a full-screen pass cannot read the target it draws into");
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.drawFramebuffer());
    glViewport(0, 0, target.width(), target.height());
    s_->renderer->fullScreen(source, material, pass, s_->frame);
}

// With a multisampled screen this is a snapshot: later draws reach the texture at the next
// resolve. Resolving leaves framebuffer 0 bound, so drawing afterwards must bind its own, as
// renderPass() and blit() do.
std::shared_ptr<Texture> RenderDevice::screenTexture() {
    if (!s_->live()) return s_->textures->white();
    s_->screen->resolve();
    return s_->screen->colour();
}

// Best called between frames, since a changed sample count rebuilds the screen at once.
void RenderDevice::setHighQuality(bool high) {
    s_->highQuality = high;
    if (s_->live()) s_->ensureScreen();
}
bool RenderDevice::highQuality() const { return s_->highQuality; }
bool RenderDevice::postProcessingEnabled() const { return s_->live() && s_->highQuality; }

const RenderStats& RenderDevice::lastFrameStats() const { return s_->last; }
const RenderStats& RenderDevice::frameStats() const { return s_->frame; }

}  // namespace eng
