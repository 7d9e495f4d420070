// The frame loop of one run.
#include "app/session.h"

#include "app/engine_modules.h"
#include "app/frame_output.h"
#include "app/process_memory.h"
#include "app/runner_options.h"
#include "app/screenshot_name.h"
#include "app/skeleton_viewer.h"
#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kHeadlessDefaultSeconds = 10;  // a headless run with nothing to end it
constexpr double kScriptTimeLimit = 600;        // seconds, when no limit was asked for
constexpr double kMaxFrameSeconds = 0.1;        // a stalled window never jumps further
constexpr double kEpsilon = 1e-9;
constexpr const char* kWindowTitle = "Aventura en los Andes";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The scene to start with: the one asked for, the script's, the start scene,
// or (while the game has no start scene) the first there is.
std::string firstScene(const SessionPlan& plan, const eng::ScriptPlayer& player, eng::SceneManager& scenes) {
    if (plan.sceneGiven) return plan.scene;
    if (!player.scene().empty()) return player.scene();
    std::string wanted = plan.scene.empty() ? kDefaultScene : plan.scene;
    if (scenes.findScene(wanted)) return wanted;
    auto names = scenes.sceneNames();
    if (names.empty()) return wanted;
    eng::logWarning("runner: no scene '{}' yet; starting with '{}'", wanted, names.front());
    return names.front();
}

void addDefaultValues(SessionResult& r, eng::Engine& engine) {
    auto& registry = eng::ReportValues::of(engine);
    // Memory at the run's end: a soak compares a long run with a short one.
    registry.set("residentMegabytes", [] { return eng::ReportValue(residentMegabytes()); });
    registry.set("peakResidentMegabytes", [] { return eng::ReportValue(peakResidentMegabytes()); });
    r.values = registry.evaluate();
    for (const char* name : {"isWin", "isFail"})
        if (!registry.has(name)) r.values.emplace_back(name, false);
}

}  // namespace

class SessionRun::Loop {
public:
    Loop(const SessionPlan& plan, FrameOutput& output, eng::SdlInput* platform)
        : plan_(plan), output_(output), platform_(platform), engine_(plan.engine), player_(engine_) {}

    void setUp();
    bool limitReached() const;
    bool frameDue() const;
    void frame();
    void runToEnd();  // our own loop: frames, each followed by the target rate's wait
    SessionResult finish();

private:
    void pump(eng::Engine& e);
    bool loadFirstScene(const std::string& scene);
    void sleepForTargetRate() const;
    void periodicScreenshots();
    void takeQueuedScreenshots();
    void save(const std::filesystem::path& file);

    const SessionPlan& plan_;
    FrameOutput& output_;
    eng::SdlInput* platform_;
    eng::Engine engine_;
    eng::ScriptPlayer player_;
    SessionResult result_;
    bool hasScript_ = false;
    std::optional<double> secondsLimit_;
    std::vector<std::string> queuedShots_;
    double nextShotAt_ = 0;
    int shotIndex_ = 0;
    Clock::time_point wallStart_ = Clock::now();
    Clock::time_point lastFrame_ = Clock::now();
};

void SessionRun::Loop::setUp() {
    wallStart_ = Clock::now();
    eng::Engine::setCurrent(&engine_);
    output_.attach(engine_);
    if (platform_ && !output_.drawing()) platform_->openBareWindow(kWindowTitle, kWindowWidth, kWindowHeight);
    installModules(engine_, {plan_.noAudio});
    if (!plan_.script.empty() || !plan_.scriptText.empty()) {
        hasScript_ = true;
        result_.scriptRan = true;
        if (plan_.scriptText.empty())
            player_.loadFile(plan_.script);
        else
            player_.loadText(plan_.scriptText, plan_.script.empty() ? "script" : plan_.script.string());
        player_.setScreenshotHandler([this](const std::string& name) { queuedShots_.push_back(name); });
    }
    secondsLimit_ = plan_.seconds;
    if (!plan_.frames && !plan_.seconds) {
        // A script given as text is the monkey's: it plays all its events.
        if (hasScript_) {
            if (plan_.scriptText.empty()) player_.setTimeLimit(kScriptTimeLimit);
        } else if (!platform_) {
            secondsLimit_ = kHeadlessDefaultSeconds;
        }
    }
    if (!plan_.skeleton.empty()) {
        if (!loadSkeletonViewer(engine_, plan_.skeleton, plan_.animation)) result_.firstSceneFailed = true;
    } else if (std::string scene = firstScene(plan_, player_, engine_.scenes()); !loadFirstScene(scene)) {
        result_.firstSceneFailed = true;
        eng::logError("runner: the first scene '{}' could not be loaded; running on with an empty world", scene);
    }
    engine_.setEventPump([this](eng::Engine& e) { pump(e); });
    nextShotAt_ = plan_.every;
    lastFrame_ = Clock::now();  // loading is not the first frame's time
}

bool SessionRun::Loop::loadFirstScene(const std::string& scene) {
    eng::logInfo("runner: first scene '{}'", scene);
    return engine_.scenes().loadSceneNow(scene);
}

void SessionRun::Loop::pump(eng::Engine& e) {
    if (platform_) {
        platform_->pump(e);
        if (e.input().keyDownThisFrame("F11")) output_.toggleFullscreen();
    }
    player_.pump(e);
}

bool SessionRun::Loop::limitReached() const {
    if (engine_.quitRequested() || stopSignal() != 0) return true;
    if (plan_.frames && std::int64_t(engine_.time().frameCount) >= *plan_.frames) return true;
    if (secondsLimit_ && engine_.time().unscaledTime + kEpsilon >= *secondsLimit_) return true;
    // With no limit asked for, a script's end is the run's end.
    return hasScript_ && !plan_.frames && !plan_.seconds && player_.finished();
}

// A host that calls back at the display's rate (the browser) skips a call
// that comes early for the target frame rate instead of sleeping, by as much
// slack as a display frame's jitter.
bool SessionRun::Loop::frameDue() const {
    if (!platform_ || engine_.time().targetFrameRate <= 0) return true;
    constexpr double kSlackSeconds = 0.004;
    return since(lastFrame_) + kSlackSeconds >= 1.0 / engine_.time().targetFrameRate;
}

void SessionRun::Loop::frame() {
    double dt = 1.0 / plan_.fps;
    if (platform_) {
        dt = std::min(kMaxFrameSeconds, since(lastFrame_));
        lastFrame_ = Clock::now();
    }
    engine_.step(float(dt));  // the render system draws and presents in the frame
    takeQueuedScreenshots();
    periodicScreenshots();
}

// Honours the target frame rate in a loop of our own; vsync may already have
// waited.
void SessionRun::Loop::sleepForTargetRate() const {
    if (!platform_ || engine_.time().targetFrameRate <= 0) return;
    auto budget = std::chrono::duration<double>(1.0 / engine_.time().targetFrameRate);
    auto left = budget - (Clock::now() - lastFrame_);
    if (left.count() > 0) std::this_thread::sleep_for(left);
}

// A screenshot that cannot be written fails the run; one skipped because
// nothing is drawn (no GL context) does not: the frame output warns once.
void SessionRun::Loop::save(const std::filesystem::path& file) {
    if (!output_.savePng(file) && output_.drawing()) ++result_.failedWrites;
}

void SessionRun::Loop::takeQueuedScreenshots() {
    for (const auto& name : queuedShots_) {
        if (!isPlainFileName(name)) {
            eng::logError(
                "runner: the script's screenshot name '{}' is refused: it must be a plain file name, "
                "without path separators or '..'",
                name);
            ++result_.failedWrites;
        } else if (plan_.screenshots.empty()) {
            eng::logInfo("runner: the script's screenshot '{}' is skipped (no --screenshots folder)", name);
        } else {
            save(plan_.screenshots / (plan_.scriptShotPrefix + name + ".png"));
        }
    }
    queuedShots_.clear();
}

void SessionRun::Loop::periodicScreenshots() {
    if (plan_.screenshots.empty() || plan_.every <= 0) return;
    while (engine_.time().unscaledTime + kEpsilon >= nextShotAt_) {
        char name[32];
        std::snprintf(name, sizeof name, "_%04d.png", ++shotIndex_);
        save(plan_.screenshots / (plan_.shotPrefix + name));
        nextShotAt_ += plan_.every;
    }
}

SessionResult SessionRun::Loop::finish() {
    if (int signal = stopSignal()) {
        result_.stopSignal = signal;
        eng::logWarning("runner: stopped by signal {} after {} frames; saving the store", signal,
                        engine_.time().frameCount);
        engine_.store().save();
    }
    if (!plan_.screenshot.empty()) save(plan_.screenshot);
    if (hasScript_ && player_.status() == eng::ScriptStatus::Running)
        eng::logWarning("runner: the run ended before the script did");
    engine_.setEventPump(nullptr);
    output_.finish();  // the wall time includes what the GPU still had queued
    output_.detach();

    result_.scene = engine_.scenes().activeSceneName();
    result_.frames = engine_.time().frameCount;
    result_.seconds = engine_.time().unscaledTime;
    result_.wallSeconds = since(wallStart_);
    result_.scriptStatus = player_.status();
    result_.scriptMessage = player_.message();
    addDefaultValues(result_, engine_);
    result_.logLines = eng::Log::get().lineCount();
    return result_;
}

int SessionResult::exitCode() const {
    if (stopSignal) return kExitSignalBase + stopSignal;
    if (firstSceneFailed) return kExitSceneFailed;
    if (scriptRan && scriptStatus == eng::ScriptStatus::Failed) return kExitScriptFailed;
    if (failedWrites > 0) return kExitOutputFailed;
    return kExitOk;
}

SessionRun::SessionRun(const SessionPlan& plan, FrameOutput& output, eng::SdlInput* platform)
    : loop_(std::make_unique<Loop>(plan, output, platform)) {
    loop_->setUp();
}

// The engine goes after it has stopped being the current one, as it always
// has; its store makes its last commit then.
SessionRun::~SessionRun() {
    eng::Engine::setCurrent(nullptr);
    loop_.reset();
}

bool SessionRun::ended() const { return !loop_ || loop_->limitReached(); }

bool SessionRun::frameDue() const { return loop_ && loop_->frameDue(); }

void SessionRun::frame() {
    if (loop_) loop_->frame();
}

SessionResult SessionRun::finish() {
    if (!loop_) return {};
    SessionResult r = loop_->finish();
    eng::Engine::setCurrent(nullptr);
    loop_.reset();
    return r;
}

void SessionRun::Loop::runToEnd() {
    while (!limitReached()) {
        frame();
        sleepForTargetRate();
    }
}

SessionResult runSession(const SessionPlan& plan, FrameOutput& output, eng::SdlInput* platform) {
    SessionRun run(plan, output, platform);
    run.loop_->runToEnd();
    return run.finish();
}

}  // namespace app
