// How a scene writes one state of an Animator: an AnimatorState component on
// the animator's own object or on one of its direct children (a child per
// state reads best; its name is the state's name unless "state" is set).
//
//   {"name": "Pop", "components": [{"type": "AnimatorState", "trigger": "play",
//     "next": "Idle", "scales": [[0, 1, 1, 1], [0.2, 1.4, 1.4, 1]],
//     "alphas": [[0, 1], [0.3, 0]], "frames": ["fx/boom_1", "fx/boom_2"], "frameRate": 10}]}
//
// Keys are lists: positions and scales as [time, x, y, z], rotations (z,
// degrees) and alphas as [time, value]; times in seconds from the state's start.
// Values are the object's own local ones (they replace, not add to, what the
// scene placed), and a state leaves alone what it has no keys for.
#pragma once

#include "engine/core/component.h"
#include "engine/render/components/animator_clip.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace eng {

class AnimatorState final : public Component {
    ENG_COMPONENT(AnimatorState)
public:
    std::string state;  // empty: the object's name
    std::string trigger;
    std::string next;
    bool loop = false;
    float duration = 0;
    std::vector<glm::vec4> positions;
    std::vector<glm::vec4> scales;
    std::vector<glm::vec2> rotations;
    std::vector<glm::vec2> alphas;
    std::vector<std::string> frames;
    float frameRate = AnimatorClip::kDefaultFrameRate;

    // The state as the animator plays it, keys sorted by time.
    AnimatorClip clip() const;
};

}  // namespace eng
