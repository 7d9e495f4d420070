// The renderer hook-up: each session's engine gets its own render system,
// which draws and presents in the frame's render hook; headless, it draws
// only the frames that are saved, unless every frame is asked for. Without a
// GL context the device is a null one, and screenshots are skipped with one
// warning.
#include "app/frame_output.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/components/render_system.h"

namespace app {

namespace {
constexpr const char* kWindowTitle = "Aventura en los Andes";
}  // namespace

// Outlives the sessions: the settings are fixed by open(), while engine changes with each attach()
// and detach().
struct FrameOutput::State {
    bool headless = true;
    bool drawEveryFrame = false;
    int width = 1280;
    int height = 720;
    std::filesystem::path assets;
    // Borrowed from the session and null between sessions, so detach() must come before that
    // engine is destroyed.
    eng::Engine* engine = nullptr;
    bool warnedNoSave = false;

    eng::RenderConfig config() const {
        eng::RenderConfig c;
        c.headless = headless;
        // A window never draws on demand; headless does unless drawEveryFrame is set.
        c.drawOnDemand = headless && !drawEveryFrame;
        c.width = width;
        c.height = height;
        c.title = kWindowTitle;
        c.assetFolder = assets.string();
        return c;
    }
    // Looked up at each call and null when no engine is attached. The callers below rely on this
    // to do nothing between sessions.
    eng::RenderSystem* system() const { return engine ? engine->subsystem<eng::RenderSystem>() : nullptr; }
    eng::RenderDevice* device() const {
        auto* rs = system();
        return rs ? &rs->device() : nullptr;
    }
};

FrameOutput::FrameOutput(std::unique_ptr<State> state) : s_(std::move(state)) {}
// Defined here, where State is complete, as unique_ptr needs in order to delete it.
FrameOutput::~FrameOutput() = default;

// Only stores the settings. The rendering itself is installed by attach(), once per engine.
std::unique_ptr<FrameOutput> FrameOutput::open(bool headless, const std::filesystem::path& assets, bool drawEveryFrame,
                                               int width, int height) {
    auto state = std::make_unique<State>();
    state->headless = headless;
    state->drawEveryFrame = drawEveryFrame;
    state->width = width;
    state->height = height;
    state->assets = assets;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<FrameOutput>(new FrameOutput(std::move(state)));
}

void FrameOutput::attach(eng::Engine& engine) {
    // Set first, since device() below finds the render system through it.
    s_->engine = &engine;
    eng::installRendering(engine, s_->config());
    glm::ivec2 size = s_->device()->drawableSize();
    // A zero size leaves the input and the view as they were. Otherwise both get the same size, so
    // that pointer positions and drawing agree.
    if (size.x > 0 && size.y > 0) {
        engine.input().setScreenSize(glm::vec2(size));
        engine.mainView().screenSize = glm::vec2(size);
    }
}

void FrameOutput::detach() { s_->engine = nullptr; }

// Also false while no engine is attached.
bool FrameOutput::drawing() const { return s_->device() && !s_->device()->isNull(); }

bool FrameOutput::savePng(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (drawing()) {
        // Needs the attached engine, so the closing screenshot must be taken before detach().
        bool ok = s_->system()->screenshot(*s_->engine, file.string());
        if (ok) eng::logInfo("screenshot: {}", file.string());
        return ok;
    }
    if (!s_->warnedNoSave)
        eng::logWarning("screenshot: nothing is drawn in this run, so '{}' and later ones are skipped", file.string());
    // Kept in State rather than per session, so a demo of many walkthroughs warns once in all.
    s_->warnedNoSave = true;
    return false;
}

void FrameOutput::finish() {
    if (auto* d = s_->device()) d->finish();
}

void FrameOutput::toggleFullscreen() {
    if (auto* d = s_->device()) d->toggleFullscreen();
}

}  // namespace app
