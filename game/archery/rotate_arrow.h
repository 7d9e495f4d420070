// An arrow: it points along its flight, sticks in the target (scoring by
// how far from the target's centre line it struck) and fades out, or is
// caught by the boxes round the field; either way the bow gets its next
// arrow.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"
#include "game/archery/archery_names.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

class bowAndArrow;

class rotateArrow final : public eng::Component {
    ENG_COMPONENT(rotateArrow)
public:
    static constexpr float kLifeLossPerSecond = 0.5f;
    static constexpr glm::vec3 kHitTextOffset{-1, 1, 0};  // from the target, world units

    bool collisionOccurred = false;
    eng::Handle<eng::GameObject> arrowHead;
    eng::TemplateRef risingText;
    eng::Handle<eng::GameObject> bow;
    std::string targetHit = archery_names::kSoundTargetHit;
    float alpha = 1;
    float life_loss = kLifeLossPerSecond;
    eng::Color color = eng::Color::white();

    // The points for a strike `offset` world units above (or below, when
    // negative) the target's centre: each band is an open interval, so a
    // strike on a band's limit falls into the next band out.
    static int pointsFor(float offset);

    void start() override;
    void update() override;
    void onCollisionEnter(const eng::Collision3D& collision) override;

private:
    void stick(const eng::Collision3D& collision, eng::GameObject& targetObject);
    void applyAlpha();
    bowAndArrow* bowController() const;
};

}  // namespace game
