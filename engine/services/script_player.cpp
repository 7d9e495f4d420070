// The script player: takes a parsed script, then advances one step per frame
// through a small state machine, injecting fingers, keys and tilt into Input.
#include "engine/services/script_player.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/script_parser.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace eng {

namespace {

using script::Kind;
using script::Step;
using script::Target;

// Script points are written for the 1280x720 reference screen.
constexpr glm::vec2 kReferenceScreen{1280, 720};
constexpr float kPinchStartGap = 200;      // pixels between the two fingers
constexpr float kPinchMinGap = 60;         // fingers never meet
constexpr double kShakeHalfPeriod = 0.05;  // seconds between direction changes
constexpr float kShakeG = 2.5f;            // a child's vigorous shake, in g
// Slack on time comparisons, so a step whose elapsed time falls a rounding error short of its
// length still ends on this frame instead of one frame late.
constexpr double kEpsilon = 1e-6;
const glm::vec3 kRestAcceleration{0, 0, -1};  // lying flat, face up

// What a step did with this frame.
enum class Outcome {
    Busy,           // still going: the next frame continues it
    DoneNextFrame,  // done, but it injected events this frame: the next step waits a frame
    Done,           // done without touching this frame: the next step starts now
};

}  // namespace

// One script run. load() fills the steps and resets progress, then each pump() moves on from
// current, stepBegun and phase. The sink holds a pointer to this object, so the destructor must
// remove it.
struct ScriptPlayer::Impl {
    Engine& engine;
    std::string source;
    std::string scene;
    std::vector<Step> steps;
    ScriptStatus status = ScriptStatus::Idle;
    std::string message;
    ScreenshotHandler screenshot;
    double timeLimit = 0;
    // Set by attach() alone. A player whose pump() is called by other code leaves the engine's
    // pump untouched when destroyed.
    bool attached = false;

    // Progress.
    bool begun = false;
    double scriptStart = 0;
    std::size_t current = 0;
    // False between steps. pump() then stamps stepStart, zeroes phase and resolves targets before
    // the first advance().
    bool stepBegun = false;
    double stepStart = 0;
    // Progress within a step: 0 means nothing injected yet, 1 means the finger, key or tilt is
    // applied, and 2 means a moving finger has reached its end and only the lift remains.
    int phase = 0;
    // Screen pixels, already resolved by begin(), unlike the targets in the step.
    glm::vec2 from{0}, to{0};
    glm::vec2 fingerA0{0}, fingerA1{0}, fingerB0{0}, fingerB1{0};
    glm::vec3 savedAcceleration = kRestAcceleration;

    // Every log line since the script was loaded, for "until".
    std::vector<std::string> lines;
    // Index of the first log line an "until" may still match. load() moves it past everything
    // logged so far, and a match moves it just past the matching line.
    std::size_t lineCursor = 0;
    int sink = 0;

    // Collecting begins with construction, before any script is loaded, and the lines are kept for
    // the life of the player.
    explicit Impl(Engine& e) : engine(e) {
        sink = Log::get().addSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~Impl() { Log::get().removeSink(sink); }

    // The status change is what stops the run: pump() checks it after each step, so a helper can
    // call this and return any outcome.
    void fail(std::string why) {
        status = ScriptStatus::Failed;
        message = std::move(why);
        logError("script: failed: {}", message);
    }

    std::string stepLabel() const { return "script step " + std::to_string(current + 1); }

    // Finds the screen position of a target. Names are tried as an active object, then as a path,
    // then among inactive objects, and the first hit wins. When no object matches, the run has
    // already failed by the time the empty result comes back, so callers just stop.
    std::optional<glm::vec2> resolve(const Target& t) {
        glm::vec2 screen = engine.input().screenSize();
        // Each axis scales on its own: point (640, 360) on a 2560x1440 screen becomes (1280, 720).
        if (t.isPoint) return t.point * (screen / kReferenceScreen);
        GameObject* o = engine.find(t.name);
        if (!o) o = engine.findByPath(t.name);
        if (!o) o = engine.findIncludingInactive(t.name);
        if (!o) {
            fail(stepLabel() + ": no object named '" + t.name + "'");
            return std::nullopt;
        }
        return engine.screenPointOf(*o);
    }

    // Lengths use the height ratio alone, so a diagonal swipe keeps its angle on a screen of
    // another shape. At 1440 high the default 300 becomes 600 pixels.
    float referenceScale() const { return engine.input().screenSize().y / kReferenceScreen.y; }

    // Resolves the step's targets as it starts, so objects made by earlier
    // steps are found. False when a target is missing (the run failed).
    bool begin(const Step& s) {
        switch (s.kind) {
            case Kind::Tap:
            case Kind::Hold: {
                auto p = resolve(s.from);
                if (!p) return false;
                from = to = *p;
                return true;
            }
            case Kind::Drag: {
                auto a = resolve(s.from);
                if (!a) return false;
                auto b = resolve(s.to);
                if (!b) return false;
                from = *a;
                to = *b;
                return true;
            }
            case Kind::Swipe: {
                auto a = resolve(s.from);
                if (!a) return false;
                from = *a;
                // The end is worked out from the start in screen pixels, so it moves with the
                // object the swipe begins on and may lie outside the screen.
                to = from + s.direction * s.distance * referenceScale();
                return true;
            }
            case Kind::Pinch:
                return beginPinch(s);
            default:
                return true;
        }
    }

    // Works out both fingers' start and end points around one centre, the middle of the screen
    // unless the step gives "at". A positive spread moves the fingers apart, a negative one
    // together.
    bool beginPinch(const Step& s) {
        glm::vec2 centre = engine.input().screenSize() * 0.5f;
        if (s.at) {
            auto p = resolve(*s.at);
            if (!p) return false;
            centre = *p;
        }
        // The start gap widens when a closing pinch needs the room. A spread of -300 starts at 360
        // and ends at 60, while -100 fits in the usual 200 and ends at 100, so the full spread is
        // played.
        float startGap = std::max(kPinchStartGap, -s.spread + kPinchMinGap);
        float endGap = std::max(kPinchMinGap, startGap + s.spread);
        glm::vec2 half0(startGap * 0.5f, 0), half1(endGap * 0.5f, 0);
        fingerA0 = centre - half0;
        fingerB0 = centre + half0;
        fingerA1 = centre - half1;
        fingerB1 = centre + half1;
        return true;
    }

    // Tap and hold differ only in downFor. The release comes at the earliest one frame after the
    // press, even for a length of 0, so the game sees the finger down for a frame.
    Outcome pressAndRelease(double t, double downFor) {
        Input& in = engine.input();
        if (phase == 0) {
            in.touchDown(0, from);
            phase = 1;
            return Outcome::Busy;
        }
        if (t + kEpsilon < downFor) return Outcome::Busy;
        in.touchUp(0, from);
        return Outcome::DoneNextFrame;
    }

    // Finger down, moved every frame along the line, lifted at the end.
    Outcome slide(double t, double length) {
        Input& in = engine.input();
        // With a length of 0.5 and frames at 0, 0.25 and 0.5, the finger lands at the start, moves
        // halfway, moves to the end, and is lifted on the fourth frame.
        if (phase == 0) {
            in.touchDown(0, from);
            phase = 1;
            return Outcome::Busy;
        }
        if (phase == 1) {
            // A length of 0 would divide by zero, so it jumps straight to the end.
            float f = length > 0 ? float(std::min(1.0, t / length)) : 1.0f;
            // Within the slack the fraction snaps to exactly 1. Otherwise the last move would stop
            // just short of the end.
            if (t + kEpsilon >= length) f = 1;
            in.touchMove(0, from + (to - from) * f);
            // The lift waits for another frame, so the final position is seen while the finger is
            // still down.
            if (f >= 1) phase = 2;
            return Outcome::Busy;
        }
        in.touchUp(0, to);
        return Outcome::DoneNextFrame;
    }

    // The same three phases as slide(), with fingers 0 and 1 moved together by one shared
    // fraction.
    Outcome pinch(double t, double length) {
        Input& in = engine.input();
        if (phase == 0) {
            in.touchDown(0, fingerA0);
            in.touchDown(1, fingerB0);
            phase = 1;
            return Outcome::Busy;
        }
        if (phase == 1) {
            float f = length > 0 ? float(std::min(1.0, t / length)) : 1.0f;
            if (t + kEpsilon >= length) f = 1;
            in.touchMove(0, fingerA0 + (fingerA1 - fingerA0) * f);
            in.touchMove(1, fingerB0 + (fingerB1 - fingerB0) * f);
            if (f >= 1) phase = 2;
            return Outcome::Busy;
        }
        in.touchUp(1, fingerB1);
        in.touchUp(0, fingerA1);
        return Outcome::DoneNextFrame;
    }

    // Serves tilt and shake. The reading found on the first frame is put back at the end. No
    // finger or key event is left pending, so the next step may start in the same frame.
    Outcome tilt(const Step& s, double t) {
        Input& in = engine.input();
        if (phase == 0) {
            savedAcceleration = in.acceleration();
            phase = 1;
        }
        if (t + kEpsilon >= s.seconds) {
            in.setAcceleration(savedAcceleration);
            return Outcome::Done;
        }
        if (s.kind == Kind::Tilt) {
            // The z part completes a vector of length 1: a tilt of (0.6, 0) gives 0.36 here and z
            // = -0.8. The cap keeps the square root from going negative when x and y alone are
            // longer than 1.
            float planar = std::min(1.0f, s.tilt.x * s.tilt.x + s.tilt.y * s.tilt.y);
            in.setAcceleration({s.tilt.x, s.tilt.y, -std::sqrt(1.0f - planar)});
        } else {
            // Counts half periods and alternates by parity, starting to the right: t = 0.07 falls
            // in half period 1, so it pushes left.
            bool right = int(t / kShakeHalfPeriod) % 2 == 0;
            in.setAcceleration({right ? kShakeG : -kShakeG, 0, -1});
        }
        return Outcome::Busy;
    }

    // The search starts at lineCursor, not at the step's start, so a line logged while an earlier
    // step ran also satisfies it.
    Outcome until(const Step& s, double t) {
        for (std::size_t i = lineCursor; i < lines.size(); ++i)
            if (lines[i].find(s.text) != std::string::npos) {
                lineCursor = i + 1;  // a second "until" of the same text waits for a new line
                return Outcome::Done;
            }
        // Checked after the search, so a line that arrives by the deadline frame still counts.
        // Here the step's seconds are a limit, not a length.
        if (t + kEpsilon >= s.seconds) {
            std::ostringstream os;
            os << stepLabel() << ": the log line '" << s.text << "' did not appear within " << s.seconds << " s";
            fail(os.str());
        }
        return Outcome::Busy;
    }

    Outcome advance(const Step& s, double t) {
        Input& in = engine.input();
        switch (s.kind) {
            case Kind::Wait:
                // A wait of 0 is done at once and costs no frame.
                return t + kEpsilon >= s.seconds ? Outcome::Done : Outcome::Busy;
            case Kind::Tap:
            case Kind::Hold:
                return pressAndRelease(t, s.seconds);
            case Kind::Drag:
            case Kind::Swipe:
                return slide(t, s.seconds);
            case Kind::Pinch:
                return pinch(t, s.seconds);
            case Kind::Tilt:
            case Kind::Shake:
                return tilt(s, t);
            case Kind::Key:
                // The key stays down from this pump to the next one, whatever the frame's length.
                if (phase == 0) {
                    in.keyDown(s.text);
                    phase = 1;
                    return Outcome::Busy;
                }
                in.keyUp(s.text);
                return Outcome::DoneNextFrame;
            case Kind::Until:
                return until(s, t);
            case Kind::Screenshot:
                if (screenshot)
                    screenshot(s.text);
                else
                    logInfo("script: screenshot '{}' skipped: nothing takes screenshots in this run", s.text);
                // Done with or without a handler, so a run that cannot take screenshots may still
                // pass.
                return Outcome::Done;
        }
        return Outcome::Done;
    }

    void pump() {
        // Idle and finished scripts do nothing here, so the owner can go on calling it every
        // frame.
        if (status != ScriptStatus::Running) return;
        // Read once, so steps that end and start within this call share the same moment.
        const double now = engine.time().unscaledTime;
        // The clock starts on the first pump, not in load(), so time spent between the two does
        // not count against the limit.
        if (!begun) {
            begun = true;
            scriptStart = now;
        }
        if (timeLimit > 0 && now - scriptStart > timeLimit + kEpsilon) {
            std::ostringstream os;
            os << stepLabel() << ": the script did not finish within " << timeLimit << " s";
            fail(os.str());
            return;
        }
        // Steps that end with Done chain within one frame: a screenshot followed by a tap takes
        // the picture and presses the finger in the same call. DoneNextFrame leaves the loop, so a
        // release and the next press never share a frame.
        while (status == ScriptStatus::Running) {
            // Also reached on the first pump of a script with no steps, which passes.
            if (current >= steps.size()) {
                status = ScriptStatus::Passed;
                message = fmt::format("{} steps in {:.2f} s", steps.size(), now - scriptStart);
                logInfo("script: passed ({})", message);
                return;
            }
            const Step& s = steps[current];
            if (!stepBegun) {
                stepBegun = true;
                stepStart = now;
                phase = 0;
                if (!begin(s)) return;
            }
            Outcome o = advance(s, now - stepStart);
            // The status test catches a step that failed inside advance().
            if (o == Outcome::Busy || status != ScriptStatus::Running) return;
            ++current;
            stepBegun = false;
            if (o == Outcome::DoneNextFrame) return;
        }
    }
    // Progress is cleared before parsing, so a refused script leaves no steps behind. The time
    // limit and the screenshot handler stay as they were set.
    bool load(std::string_view text, std::string_view src) {
        source = std::string(src);
        steps.clear();
        scene.clear();
        current = 0;
        begun = stepBegun = false;
        // Lines from before the load must not satisfy this script's "until" steps.
        lineCursor = lines.size();
        script::Script parsed;
        std::string error;
        const bool ok = script::parse(text, source, parsed, error);
        // A script refused after its "scene" still names that scene.
        scene = std::move(parsed.scene);
        if (!ok) {
            fail(error);
            return false;
        }
        steps = std::move(parsed.steps);
        status = ScriptStatus::Running;
        message.clear();
        return true;
    }
};

ScriptPlayer::ScriptPlayer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

ScriptPlayer::~ScriptPlayer() {
    if (impl_->attached) impl_->engine.setEventPump(nullptr);
}

bool ScriptPlayer::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        impl_->source = file.string();
        impl_->fail(file.string() + ": cannot read the script");
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return impl_->load(ss.str(), file.string());
}

bool ScriptPlayer::loadText(std::string_view text, std::string_view source) { return impl_->load(text, source); }

const std::string& ScriptPlayer::scene() const { return impl_->scene; }
std::size_t ScriptPlayer::stepCount() const { return impl_->steps.size(); }

void ScriptPlayer::attach() {
    impl_->attached = true;
    // The engine's pump keeps a pointer to this player, which is why the destructor has to clear
    // it.
    impl_->engine.setEventPump([this](Engine& e) { pump(e); });
}

// The argument is ignored: the script drives the engine given to the constructor.
void ScriptPlayer::pump(Engine&) { impl_->pump(); }

ScriptStatus ScriptPlayer::status() const { return impl_->status; }
const std::string& ScriptPlayer::message() const { return impl_->message; }

const char* ScriptPlayer::statusName(ScriptStatus status) {
    switch (status) {
        case ScriptStatus::Idle:
            return "idle";
        case ScriptStatus::Running:
            return "running";
        case ScriptStatus::Passed:
            return "passed";
        case ScriptStatus::Failed:
            return "failed";
    }
    return "idle";
}

void ScriptPlayer::setScreenshotHandler(ScreenshotHandler handler) { impl_->screenshot = std::move(handler); }
// Only a value above 0 sets a limit. The time already run counts when it is changed midway.
void ScriptPlayer::setTimeLimit(double seconds) { impl_->timeLimit = seconds; }

}  // namespace eng
