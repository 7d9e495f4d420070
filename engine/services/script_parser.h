// Input scripts as data: the JSON text of a script turned into the scene it
// asks for and its list of steps, each with its targets and lengths resolved
// to defaults. The script player runs what this returns.
//
// A script is JSON: {"scene": "optional name", "steps": [ ... ]}; the step
// kinds are listed in README.md ("Input scripts").
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::script {

constexpr float kSwipeDistance = 300;  // reference pixels, when not given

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

// A parsed script.
struct Script {
    std::string scene;  // "" when it names none
    std::vector<Step> steps;
};

// Reads a script's text into `out`. A malformed one gives false and `error`
// names the file and the step ("moves.json: step 3 (tap): ..."); `out` then
// keeps no steps.
bool parse(std::string_view text, std::string_view source, Script& out, std::string& error);

}  // namespace eng::script
