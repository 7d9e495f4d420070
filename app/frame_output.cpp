// The renderer hook-up. With the render subsystem, each engine gets its own
// (it draws and presents in the frame's render hook); with only the device,
// one device is shared and the runner begins and ends its frames; with
// neither, frames go nowhere and screenshots are skipped with one warning.
#include "app/frame_output.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

#if __has_include("engine/render/components/render_system.h")
#include "engine/render/components/render_system.h"
#define GAME_RENDER_SYSTEM 1
#elif __has_include("engine/render/render_device.h")
#include "engine/render/render_device.h"
#define GAME_RENDER_DEVICE 1
#endif

namespace app {

namespace {
constexpr int kReferenceWidth = 1280;  // the screen the game is laid out for
constexpr int kReferenceHeight = 720;
constexpr const char* kWindowTitle = "Aventura en los Andes";
}  // namespace

struct FrameOutput::State {
    bool headless = true;
    std::filesystem::path assets;
    eng::Engine* engine = nullptr;
    bool warnedNoSave = false;
#if defined(GAME_RENDER_SYSTEM) || defined(GAME_RENDER_DEVICE)
    eng::RenderConfig config() const {
        eng::RenderConfig c;
        c.headless = headless;
        c.width = kReferenceWidth;
        c.height = kReferenceHeight;
        c.title = kWindowTitle;
        c.assetFolder = assets.string();
        return c;
    }
#endif
#ifdef GAME_RENDER_SYSTEM
    eng::RenderSystem* system() const { return engine ? engine->subsystem<eng::RenderSystem>() : nullptr; }
    eng::RenderDevice* device() const {
        auto* rs = system();
        return rs ? &rs->device() : nullptr;
    }
#elif defined(GAME_RENDER_DEVICE)
    std::unique_ptr<eng::RenderDevice> shared;
    eng::RenderDevice* device() const { return shared.get(); }
#else
    void* device() const { return nullptr; }
#endif
};

FrameOutput::FrameOutput(std::unique_ptr<State> state) : s_(std::move(state)) {}
FrameOutput::~FrameOutput() = default;

std::unique_ptr<FrameOutput> FrameOutput::open(bool headless, const std::filesystem::path& assets) {
    auto state = std::make_unique<State>();
    state->headless = headless;
    state->assets = assets;
#ifdef GAME_RENDER_DEVICE
    state->shared = eng::RenderDevice::create(state->config());
#elif !defined(GAME_RENDER_SYSTEM)
    eng::logInfo("render: this build has no renderer; frames are not drawn");
#endif
    return std::unique_ptr<FrameOutput>(new FrameOutput(std::move(state)));
}

void FrameOutput::attach(eng::Engine& engine) {
    s_->engine = &engine;
#ifdef GAME_RENDER_SYSTEM
    eng::installRendering(engine, s_->config());
#endif
#if defined(GAME_RENDER_SYSTEM) || defined(GAME_RENDER_DEVICE)
    glm::ivec2 size = s_->device()->drawableSize();
    if (size.x > 0 && size.y > 0) {
        engine.input().setScreenSize(glm::vec2(size));
        engine.mainView().screenSize = glm::vec2(size);
    }
#endif
}

void FrameOutput::detach() { s_->engine = nullptr; }

bool FrameOutput::drawing() const {
#if defined(GAME_RENDER_SYSTEM) || defined(GAME_RENDER_DEVICE)
    return s_->device() && !s_->device()->isNull();
#else
    return false;
#endif
}

void FrameOutput::beginFrame() {
#ifdef GAME_RENDER_DEVICE
    if (drawing()) s_->device()->beginFrame();
#endif
}

void FrameOutput::endFrame() {
#ifdef GAME_RENDER_DEVICE
    if (drawing()) s_->device()->endFrame();
#endif
}

void FrameOutput::present() {
#ifdef GAME_RENDER_DEVICE
    if (drawing()) s_->device()->present();
#endif
}

bool FrameOutput::savePng(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (drawing()) {
        bool ok = false;
#ifdef GAME_RENDER_SYSTEM
        ok = s_->system()->screenshot(*s_->engine, file.string());
#elif defined(GAME_RENDER_DEVICE)
        ok = s_->device()->savePng(file.string());
#endif
        if (ok) eng::logInfo("screenshot: {}", file.string());
        return ok;
    }
    if (!s_->warnedNoSave)
        eng::logWarning("screenshot: nothing is drawn in this run, so '{}' and later ones are skipped", file.string());
    s_->warnedNoSave = true;
    return false;
}

void FrameOutput::toggleFullscreen() {
#if defined(GAME_RENDER_SYSTEM) || defined(GAME_RENDER_DEVICE)
    if (s_->device()) s_->device()->toggleFullscreen();
#endif
}

}  // namespace app
