// A bowl of cream, or the cake, in the cake level. It sits beside a
// ButtonEffect (which gives the press its feedback) whose id says which of
// the two it is. A bowl takes a colour of the palette on its first frame;
// a press sends Rosalba to fetch it, or, once she holds a colour, to spread
// it on the cake, after the refusals the level's state calls for.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec2.hpp>

#include <string>

namespace eng {
class SkeletonAnimation;
}

namespace game {

class Level3;

class BowlLogic final : public eng::Component {
    ENG_COMPONENT(BowlLogic)
public:
    static constexpr float kCreamTintSeconds = 0.5f;
    static constexpr float kWalkSeconds = 0.5f;
    static constexpr float kWalkSpeedPerUnit = 0.25f;  // walk playback speed per world unit away
    static constexpr float kWalkMinSpeed = 1.0f;
    static constexpr float kWalkFadeDelaySeconds = 0.5f;
    static constexpr float kWalkFadeSeconds = 0.5f;
    static constexpr float kArrowFadeSeconds = 0.5f;
    static constexpr float kArriveSeconds = 1.0f;
    static constexpr float kArrowShowDelaySeconds = 1.5f;
    static constexpr float kNamePopOutSeconds = 0.3f;
    static constexpr float kNopeIdleDelaySeconds = 0.5f;

    eng::Handle<eng::GameObject> cream;
    eng::Color cream_color = eng::Color::white();
    std::string cream_color_name;
    std::string current_id;

    bool isBowl() const;
    bool isTorta() const;
    // Colours Rosalba's bowl and the cake's cream with this bowl's cream.
    void tintComponents();
    // What a press does, from the screen point pressed; the pointer event
    // calls it.
    void press(glm::vec2 screenPoint);
    // Slides Rosalba's "PET" bone along her floor to below `target` (world)
    // over `seconds`; false (logged) when her skeleton has no such bone.
    static bool slideGirl(eng::SkeletonAnimation& girl, const glm::vec3& target, float seconds);

    void awake() override;
    void start() override;
    void onPointerDown(const eng::PointerEvent& e) override;

private:
    // The reason a press is refused now, or null.
    const char* refusal(const Level3& level) const;
    void nope();
    void walkHere(glm::vec2 screenPoint);
    void arrive();
    void arriveAtBowl(Level3& level);
};

}  // namespace game
