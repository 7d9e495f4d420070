// The script parser: every step kind with its keys, defaults and the errors
// that name the step a fault is in.
#include "engine/services/script_parser.h"

#include "engine/services/json_reader.h"

#include <stdexcept>

namespace eng::script {

using json = json_reader::Json;

namespace {

// Turns the JSON text of a script into an optional scene name and a list of steps. parse checks
// the outer object and passes each step to parseAnyStep, which deals with the timeout of an
// "until" step and leaves the rest to parseStep. The helpers below read single values and throw
// ScriptError, prefixed with the `where` text handed down to them. parse catches whatever is
// thrown and turns it into the error string and a false result.
constexpr double kTapSeconds = 0.05;    // how long a tapping finger stays down
constexpr double kDragSeconds = 0.5;    // default drag length
constexpr double kHoldSeconds = 1.0;    // default hold length
constexpr double kSwipeSeconds = 0.12;  // a quick flick
constexpr double kPinchSeconds = 0.5;
constexpr double kTiltSeconds = 1.0;
constexpr double kShakeSeconds = 1.0;
constexpr double kUntilTimeout = 10.0;  // seconds, when not given

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every number of a script ends up in a float somewhere, so it must fit one.
float toNumber(const json& v, const std::string& what) {
    float f = 0;
    // toFloat fails for both reasons, so the type is asked again to pick the message: 1e39 is a
    // number but exceeds a float's range, about 3.4e38, and is reported as too large.
    if (!json_reader::toFloat(v, f)) throw ScriptError(what + (v.is_number() ? " is too large" : " must be a number"));
    return f;
}

double number(const json& j, const char* key, double fallback, const std::string& where) {
    // A value that is not an object counts as having no keys, so {"shake": true} is accepted and
    // lasts the default second.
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
    // The element types are tested here so that [1, "a"] gets the general message below, while a
    // coordinate too large for a float is reported by its axis.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        t.isPoint = true;
        t.point = {toNumber(j[0], where + ": x"), toNumber(j[1], where + ": y")};
        return t;
    }
    throw ScriptError(where + ": a target is an object name or a point [x, y]");
}

// Returns a reference into j, which must outlive it. The key is checked first because operator[]
// on a const object must not be given a missing key.
const json& member(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) throw ScriptError(where + ": needs \"" + key + "\"");
    return j[key];
}

// Unit vectors with y pointing up; the length of the swipe is kept apart in distance. Words match
// by exact case.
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
    // "comment" is left out of the count, so {"comment": "start", "tap": "Play"} has one kind and
    // passes, while {"tap": "Play", "wait": 1} has two and is refused, as is an empty object.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "comment") keys.push_back(it.key());
    if (keys.size() != 1) throw ScriptError(where + ": a step has exactly one kind (wait, tap, drag...)");
    const std::string& kind = keys.front();
    const json& v = j[kind];
    const std::string at = where + " (" + kind + ")";
    Step s;
    if (kind == "wait") {
        s.kind = Kind::Wait;
        // Zero is allowed. toNumber can then fail only on a value too large for a float.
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
        // Without this test a bare number would pass through number() as a tilt of 0, 0. An empty
        // object is accepted and gives just that, for the default time.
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
        // parseAnyStep sets this again from the full step, where "timeout" can still be seen.
        s.seconds = kUntilTimeout;
    } else if (kind == "timeout") {
        // Only a step without "until" gets here with this key, since parseAnyStep takes it out
        // otherwise.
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
        // Works on a copy, as j is const, and drops "timeout" to satisfy the one-kind rule. For
        // {"until": "Ready", "timeout": 3} parseStep sees only "until", then 3 replaces the
        // default of 10 seconds.
        json rest = j;
        rest.erase("timeout");
        Step s = parseStep(rest, where);
        s.seconds = seconds(j, "timeout", kUntilTimeout, where + " (until)");
        return s;
    }
    return parseStep(j, where);
}

}  // namespace

bool parse(std::string_view text, std::string_view source, Script& out, std::string& error) {
    // Cleared first so that a reused Script keeps nothing from an earlier parse.
    out.scene.clear();
    out.steps.clear();
    try {
        std::string jsonError;
        auto parsed = json_reader::parse(text, jsonError);
        if (!parsed) throw ScriptError("not valid JSON: " + jsonError);
        const json& j = *parsed;
        if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array())
            throw ScriptError("a script is an object with a \"steps\" list");
        if (j.contains("scene")) {
            if (!j["scene"].is_string()) throw ScriptError("\"scene\" must be a scene name");
            out.scene = j["scene"].get<std::string>();
        }
        // Steps are counted from 1 in messages, and the first bad one ends the parse. A second
        // step that is a drag without "to" gives: step 2 (drag): needs "to".
        for (std::size_t i = 0; i < j["steps"].size(); ++i)
            out.steps.push_back(parseAnyStep(j["steps"][i], "step " + std::to_string(i + 1)));
    } catch (const std::exception& e) {
        // Drops the steps read before the fault, so a failed parse never leaves a partial list to
        // run.
        out.steps.clear();
        error = std::string(source) + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace eng::script
