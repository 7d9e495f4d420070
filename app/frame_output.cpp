// The renderer hook-up. Builds without the render module compile the silent
// branch; with it, every frame is begun before the engine's step (whose
// render hooks submit and draw) and ended after it.
#include "app/frame_output.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

#if __has_include("engine/render/render_device.h")
#include "engine/render/render_device.h"
#define GAME_HAS_RENDERER 1
#else
#define GAME_HAS_RENDERER 0
#endif

namespace app {

namespace {
constexpr int kReferenceWidth = 1280;  // the screen the game is laid out for
constexpr int kReferenceHeight = 720;
constexpr const char* kWindowTitle = "Aventura en los Andes";
}  // namespace

struct FrameOutput::State {
#if GAME_HAS_RENDERER
    std::unique_ptr<eng::RenderDevice> device;
#endif
    bool warnedNoSave = false;
};

FrameOutput::FrameOutput(std::unique_ptr<State> state) : s_(std::move(state)) {}
FrameOutput::~FrameOutput() = default;

std::unique_ptr<FrameOutput> FrameOutput::open(bool headless, const std::filesystem::path& assets) {
    auto state = std::make_unique<State>();
#if GAME_HAS_RENDERER
    eng::RenderConfig config;
    config.headless = headless;
    config.width = kReferenceWidth;
    config.height = kReferenceHeight;
    config.title = kWindowTitle;
    config.assetFolder = assets.string();
    state->device = eng::RenderDevice::create(config);
#else
    (void)headless;
    (void)assets;
    eng::logInfo("render: this build has no renderer; frames are not drawn");
#endif
    return std::unique_ptr<FrameOutput>(new FrameOutput(std::move(state)));
}

bool FrameOutput::drawing() const {
#if GAME_HAS_RENDERER
    return s_->device && !s_->device->isNull();
#else
    return false;
#endif
}

void FrameOutput::attach(eng::Engine& engine) {
#if GAME_HAS_RENDERER
    if (!s_->device) return;
    glm::ivec2 size = s_->device->drawableSize();
    if (size.x > 0 && size.y > 0) {
        engine.input().setScreenSize(glm::vec2(size));
        engine.mainView().screenSize = glm::vec2(size);
    }
#else
    (void)engine;
#endif
}

void FrameOutput::beginFrame() {
#if GAME_HAS_RENDERER
    if (drawing()) s_->device->beginFrame();
#endif
}

void FrameOutput::endFrame() {
#if GAME_HAS_RENDERER
    if (drawing()) s_->device->endFrame();
#endif
}

void FrameOutput::present() {
#if GAME_HAS_RENDERER
    if (drawing()) s_->device->present();
#endif
}

bool FrameOutput::savePng(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
#if GAME_HAS_RENDERER
    if (drawing()) {
        bool ok = s_->device->savePng(file.string());
        if (ok) eng::logInfo("screenshot: {}", file.string());
        else eng::logError("screenshot: could not write {}", file.string());
        return ok;
    }
#endif
    if (!s_->warnedNoSave) eng::logWarning("screenshot: nothing is drawn in this run, so '{}' and later ones are skipped", file.string());
    s_->warnedNoSave = true;
    return false;
}

void FrameOutput::toggleFullscreen() {
#if GAME_HAS_RENDERER
    if (s_->device) s_->device->toggleFullscreen();
#endif
}

}  // namespace app
