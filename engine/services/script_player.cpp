// The script player: parses a script once, then advances one step per frame
// through a small state machine, injecting fingers, keys and tilt into Input.
#include "engine/services/script_player.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/json_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace eng {

using json = json_reader::Json;

namespace {

// Script points are written for the 1280x720 reference screen.
constexpr glm::vec2 kReferenceScreen{1280, 720};
constexpr double kTapSeconds = 0.05;         // how long a tapping finger stays down
constexpr double kDragSeconds = 0.5;         // default drag length
constexpr double kHoldSeconds = 1.0;         // default hold length
constexpr double kSwipeSeconds = 0.12;       // a quick flick
constexpr float kSwipeDistance = 300;        // reference pixels, when not given
constexpr double kPinchSeconds = 0.5;
constexpr float kPinchStartGap = 200;        // pixels between the two fingers
constexpr float kPinchMinGap = 60;           // fingers never meet
constexpr double kTiltSeconds = 1.0;
constexpr double kShakeSeconds = 1.0;
constexpr double kShakeHalfPeriod = 0.05;    // seconds between direction changes
constexpr float kShakeG = 2.5f;              // a child's vigorous shake, in g
constexpr double kUntilTimeout = 10.0;       // seconds, when not given
constexpr double kEpsilon = 1e-6;
const glm::vec3 kRestAcceleration{0, 0, -1};  // lying flat, face up

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind { Wait, Tap, Drag, Hold, Swipe, Pinch, Tilt, Shake, Key, Until, Screenshot };

struct Target {
    bool isPoint = false;
    glm::vec2 point{0};  // reference pixels, origin bottom-left
    std::string name;
};

struct Step {
    Kind kind = Kind::Wait;
    double seconds = 0;
    Target from, to;
    std::optional<Target> at;
    glm::vec2 direction{0};
    float distance = kSwipeDistance;
    float spread = 0;
    glm::vec2 tilt{0};
    std::string text;  // key name, log text or screenshot name
};

// What a step did with this frame.
enum class Outcome {
    Busy,          // still going: the next frame continues it
    DoneNextFrame, // done, but it injected events this frame: the next step waits a frame
    Done,          // done without touching this frame: the next step starts now
};

// Every number of a script ends up in a float somewhere, so it must fit one.
float toNumber(const json& v, const std::string& what) {
    float f = 0;
    if (!json_reader::toFloat(v, f)) throw ScriptError(what + (v.is_number() ? " is too large" : " must be a number"));
    return f;
}

double number(const json& j, const char* key, double fallback, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    return toNumber(j[key], where + ": \"" + key + "\"");
}

double seconds(const json& j, const char* key, double fallback, const std::string& where) {
    double s = number(j, key, fallback, where);
    if (s < 0) throw ScriptError(where + ": \"" + key + "\" must not be negative");
    return s;
}

Target parseTarget(const json& j, const std::string& where) {
    Target t;
    if (j.is_string()) {
        t.name = j.get<std::string>();
        if (t.name.empty()) throw ScriptError(where + ": an empty object name");
        return t;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        t.isPoint = true;
        t.point = {toNumber(j[0], where + ": x"), toNumber(j[1], where + ": y")};
        return t;
    }
    throw ScriptError(where + ": a target is an object name or a point [x, y]");
}

const json& member(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) throw ScriptError(where + ": needs \"" + key + "\"");
    return j[key];
}

glm::vec2 swipeDirection(const std::string& d, const std::string& where) {
    if (d == "left") return {-1, 0};
    if (d == "right") return {1, 0};
    if (d == "up") return {0, 1};
    if (d == "down") return {0, -1};
    throw ScriptError(where + ": direction '" + d + "' is not left, right, up or down");
}

Step parseStep(const json& j, const std::string& where) {
    if (!j.is_object()) throw ScriptError(where + ": a step is an object such as {\"wait\": 1}");
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "comment") keys.push_back(it.key());
    if (keys.size() != 1) throw ScriptError(where + ": a step has exactly one kind (wait, tap, drag...)");
    const std::string& kind = keys.front();
    const json& v = j[kind];
    const std::string at = where + " (" + kind + ")";
    Step s;
    if (kind == "wait") {
        s.kind = Kind::Wait;
        if (!v.is_number() || v.get<double>() < 0) throw ScriptError(at + ": wait takes seconds");
        s.seconds = toNumber(v, at + ": the wait");
    } else if (kind == "tap") {
        s.kind = Kind::Tap;
        s.from = parseTarget(v, at);
        s.seconds = kTapSeconds;
    } else if (kind == "drag") {
        s.kind = Kind::Drag;
        s.from = parseTarget(member(v, "from", at), at);
        s.to = parseTarget(member(v, "to", at), at);
        s.seconds = seconds(v, "seconds", kDragSeconds, at);
    } else if (kind == "hold") {
        s.kind = Kind::Hold;
        s.from = parseTarget(member(v, "on", at), at);
        s.seconds = seconds(v, "seconds", kHoldSeconds, at);
    } else if (kind == "swipe") {
        s.kind = Kind::Swipe;
        s.from = parseTarget(member(v, "from", at), at);
        const json& d = member(v, "direction", at);
        if (!d.is_string()) throw ScriptError(at + ": direction must be a word");
        s.direction = swipeDirection(d.get<std::string>(), at);
        s.distance = float(number(v, "distance", kSwipeDistance, at));
        s.seconds = seconds(v, "seconds", kSwipeSeconds, at);
    } else if (kind == "pinch") {
        s.kind = Kind::Pinch;
        const json& spread = member(v, "spread", at);
        s.spread = toNumber(spread, at + ": \"spread\"");
        s.seconds = seconds(v, "seconds", kPinchSeconds, at);
        if (v.contains("at")) s.at = parseTarget(v["at"], at);
    } else if (kind == "tilt") {
        s.kind = Kind::Tilt;
        if (!v.is_object()) throw ScriptError(at + ": tilt is {\"x\": g, \"seconds\": s}");
        s.tilt = {float(number(v, "x", 0, at)), float(number(v, "y", 0, at))};
        s.seconds = seconds(v, "seconds", kTiltSeconds, at);
    } else if (kind == "shake") {
        s.kind = Kind::Shake;
        s.seconds = seconds(v, "seconds", kShakeSeconds, at);
    } else if (kind == "key") {
        s.kind = Kind::Key;
        if (!v.is_string() || v.get<std::string>().empty()) throw ScriptError(at + ": key takes a key name");
        s.text = v.get<std::string>();
    } else if (kind == "until") {
        s.kind = Kind::Until;
        if (!v.is_string() || v.get<std::string>().empty()) throw ScriptError(at + ": until takes a log line text");
        s.text = v.get<std::string>();
        s.seconds = kUntilTimeout;
    } else if (kind == "timeout") {
        throw ScriptError(at + ": \"timeout\" belongs in the same step as \"until\"");
    } else if (kind == "screenshot") {
        s.kind = Kind::Screenshot;
        if (!v.is_string() || v.get<std::string>().empty()) throw ScriptError(at + ": screenshot takes a name");
        s.text = v.get<std::string>();
    } else {
        throw ScriptError(at + ": unknown step kind '" + kind + "'");
    }
    return s;
}

// "until" shares its object with "timeout", so it is read apart.
Step parseAnyStep(const json& j, const std::string& where) {
    if (j.is_object() && j.contains("until")) {
        json rest = j;
        rest.erase("timeout");
        Step s = parseStep(rest, where);
        s.seconds = seconds(j, "timeout", kUntilTimeout, where + " (until)");
        return s;
    }
    return parseStep(j, where);
}

}  // namespace

struct ScriptPlayer::Impl {
    Engine& engine;
    std::string source;
    std::string scene;
    std::vector<Step> steps;
    ScriptStatus status = ScriptStatus::Idle;
    std::string message;
    ScreenshotHandler screenshot;
    double timeLimit = 0;
    bool attached = false;

    // Progress.
    bool begun = false;
    double scriptStart = 0;
    std::size_t current = 0;
    bool stepBegun = false;
    double stepStart = 0;
    int phase = 0;
    glm::vec2 from{0}, to{0};
    glm::vec2 fingerA0{0}, fingerA1{0}, fingerB0{0}, fingerB1{0};
    glm::vec3 savedAcceleration = kRestAcceleration;

    // Every log line since the script was loaded, for "until".
    std::vector<std::string> lines;
    std::size_t lineCursor = 0;
    int sink = 0;

    explicit Impl(Engine& e) : engine(e) {
        sink = Log::get().addSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~Impl() { Log::get().removeSink(sink); }

    void fail(std::string why) {
        status = ScriptStatus::Failed;
        message = std::move(why);
        logError("script: failed: {}", message);
    }

    std::string stepLabel() const { return "script step " + std::to_string(current + 1); }

    std::optional<glm::vec2> resolve(const Target& t) {
        glm::vec2 screen = engine.input().screenSize();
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
                to = from + s.direction * s.distance * referenceScale();
                return true;
            }
            case Kind::Pinch: return beginPinch(s);
            default: return true;
        }
    }

    bool beginPinch(const Step& s) {
        glm::vec2 centre = engine.input().screenSize() * 0.5f;
        if (s.at) {
            auto p = resolve(*s.at);
            if (!p) return false;
            centre = *p;
        }
        float startGap = std::max(kPinchStartGap, -s.spread + kPinchMinGap);
        float endGap = std::max(kPinchMinGap, startGap + s.spread);
        glm::vec2 half0(startGap * 0.5f, 0), half1(endGap * 0.5f, 0);
        fingerA0 = centre - half0;
        fingerB0 = centre + half0;
        fingerA1 = centre - half1;
        fingerB1 = centre + half1;
        return true;
    }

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
        if (phase == 0) {
            in.touchDown(0, from);
            phase = 1;
            return Outcome::Busy;
        }
        if (phase == 1) {
            float f = length > 0 ? float(std::min(1.0, t / length)) : 1.0f;
            if (t + kEpsilon >= length) f = 1;
            in.touchMove(0, from + (to - from) * f);
            if (f >= 1) phase = 2;
            return Outcome::Busy;
        }
        in.touchUp(0, to);
        return Outcome::DoneNextFrame;
    }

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
            float planar = std::min(1.0f, s.tilt.x * s.tilt.x + s.tilt.y * s.tilt.y);
            in.setAcceleration({s.tilt.x, s.tilt.y, -std::sqrt(1.0f - planar)});
        } else {
            bool right = int(t / kShakeHalfPeriod) % 2 == 0;
            in.setAcceleration({right ? kShakeG : -kShakeG, 0, -1});
        }
        return Outcome::Busy;
    }

    Outcome until(const Step& s, double t) {
        for (std::size_t i = lineCursor; i < lines.size(); ++i)
            if (lines[i].find(s.text) != std::string::npos) {
                lineCursor = i + 1;  // a second "until" of the same text waits for a new line
                return Outcome::Done;
            }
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
            case Kind::Wait: return t + kEpsilon >= s.seconds ? Outcome::Done : Outcome::Busy;
            case Kind::Tap:
            case Kind::Hold: return pressAndRelease(t, s.seconds);
            case Kind::Drag:
            case Kind::Swipe: return slide(t, s.seconds);
            case Kind::Pinch: return pinch(t, s.seconds);
            case Kind::Tilt:
            case Kind::Shake: return tilt(s, t);
            case Kind::Key:
                if (phase == 0) {
                    in.keyDown(s.text);
                    phase = 1;
                    return Outcome::Busy;
                }
                in.keyUp(s.text);
                return Outcome::DoneNextFrame;
            case Kind::Until: return until(s, t);
            case Kind::Screenshot:
                if (screenshot) screenshot(s.text);
                else logInfo("script: screenshot '{}' skipped: nothing takes screenshots in this run", s.text);
                return Outcome::Done;
        }
        return Outcome::Done;
    }

    void pump() {
        if (status != ScriptStatus::Running) return;
        const double now = engine.time().unscaledTime;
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
        while (status == ScriptStatus::Running) {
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
            if (o == Outcome::Busy || status != ScriptStatus::Running) return;
            ++current;
            stepBegun = false;
            if (o == Outcome::DoneNextFrame) return;
        }
    }

    bool load(std::string_view text, std::string_view src) {
        source = std::string(src);
        steps.clear();
        scene.clear();
        current = 0;
        begun = stepBegun = false;
        lineCursor = lines.size();
        try {
            std::string error;
            auto parsed = json_reader::parse(text, error);
            if (!parsed) throw ScriptError("not valid JSON: " + error);
            const json& j = *parsed;
            if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array())
                throw ScriptError("a script is an object with a \"steps\" list");
            if (j.contains("scene")) {
                if (!j["scene"].is_string()) throw ScriptError("\"scene\" must be a scene name");
                scene = j["scene"].get<std::string>();
            }
            for (std::size_t i = 0; i < j["steps"].size(); ++i)
                steps.push_back(parseAnyStep(j["steps"][i], "step " + std::to_string(i + 1)));
        } catch (const std::exception& e) {
            steps.clear();
            fail(source + ": " + e.what());
            return false;
        }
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
    impl_->engine.setEventPump([this](Engine& e) { pump(e); });
}

void ScriptPlayer::pump(Engine&) { impl_->pump(); }

ScriptStatus ScriptPlayer::status() const { return impl_->status; }
const std::string& ScriptPlayer::message() const { return impl_->message; }

const char* ScriptPlayer::statusName(ScriptStatus status) {
    switch (status) {
        case ScriptStatus::Idle: return "idle";
        case ScriptStatus::Running: return "running";
        case ScriptStatus::Passed: return "passed";
        case ScriptStatus::Failed: return "failed";
    }
    return "idle";
}

void ScriptPlayer::setScreenshotHandler(ScreenshotHandler handler) { impl_->screenshot = std::move(handler); }
void ScriptPlayer::setTimeLimit(double seconds) { impl_->timeLimit = seconds; }

}  // namespace eng
