// The renderer as the rest of the engine sees it: a window (or an offscreen
// image), resources by name, draw submission, camera passes, post-processing
// passes and screenshots. It takes plain data only; the scene components sit
// on top of it.
//
// A frame: beginFrame(); draw...(); renderPass(camera) per camera (each pass
// sorts and flushes what was submitted since the last one); endFrame();
// readPixels() or savePng() if wanted; present().
//
// When no GL context can be made, create() logs one line and gives a null
// device: resources still resolve (sprite sizes, text measures) and every
// drawing call does nothing, so the game runs on.
#pragma once

#include "engine/render/camera_view.h"
#include "engine/render/draw_commands.h"
#include "engine/render/image.h"
#include "engine/render/render_config.h"
#include "engine/render/render_target.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class RenderDevice final {
public:
    static std::unique_ptr<RenderDevice> create(const RenderConfig& config);
    // A device that draws nothing, as create() gives when GL is unavailable.
    static std::unique_ptr<RenderDevice> createNull(const RenderConfig& config);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool isNull() const;
    bool isGles() const;
    bool headless() const;
    // Headless with RenderConfig::drawOnDemand: frames are drawn only when asked for.
    bool drawsOnDemand() const;
    std::string description() const;

    // Window.
    void toggleFullscreen();
    bool fullscreen() const;
    glm::ivec2 drawableSize() const;
    glm::ivec2 targetSize(const RenderTarget* target) const;  // null: the screen
    float viewportAspect(const CameraView& view) const;

    // Frame.
    void beginFrame(std::optional<glm::vec4> clearColour = glm::vec4(0, 0, 0, 1));
    void endFrame();
    void present();
    // Waits until the GPU has finished everything submitted (benchmarks time whole frames).
    void finish();
    // The screen (or a target) as RGBA, top row first. Read before present().
    Image readPixels(const RenderTarget* target = nullptr);
    bool savePng(const std::string& path);

    // Resources. Names may use "\\" between folders.
    const Sprite* sprite(std::string_view name);
    const Sprite* whiteSprite();
    std::shared_ptr<Texture> texture(const std::string& path);
    void addShaderSource(const std::string& name, std::string source);
    int shaderPassCount(const std::string& shader);
    bool shaderExists(const std::string& shader);

    // Submission: queued until the next renderPass.
    void drawSprite(const SpriteDraw& draw);
    void drawLine(const LineDraw& draw);
    void drawMesh(const MeshDraw& draw);
    void drawText(const TextDraw& draw);
    glm::vec2 measureText(const TextDraw& draw);  // pixels

    // Sorts and draws everything queued, as seen by this camera.
    void renderPass(const CameraView& view);

    // Render targets and post-processing.
    // In low quality, a temporary asked for at more than half the screen in
    // either direction comes at half that size.
    RenderTarget* acquireTemporary(int width, int height, TargetFormat format = TargetFormat::Rgba8,
                                   bool depth = false);
    void releaseTemporary(RenderTarget* target);
    // Draws one full-screen pass of the material (plain copy when null) with
    // source as _MainTex, into dest (null: the screen), replacing its pixels.
    void blit(const Texture& source, RenderTarget* dest, const Material* material = nullptr, int pass = 0);
    // The screen's image as a texture (resolved), for effects that read it.
    std::shared_ptr<Texture> screenTexture();

    // Quality: low turns off antialiasing, post-processing and large temporaries.
    void setHighQuality(bool high);
    bool highQuality() const;
    bool postProcessingEnabled() const;

    const RenderStats& lastFrameStats() const;
    const RenderStats& frameStats() const;

private:
    struct State;
    explicit RenderDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace eng
