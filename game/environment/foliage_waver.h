// A plant that sways: a small spring of its own (a wave force that dies
// away, a skew that follows it with friction, a clamped turn) pushed by the
// scene's wind, handed every physics step to its foliage material, whose
// shader bends the sprite. Each plant draws its own values within the
// ranges, so neighbours never move in step.
#pragma once

#include "engine/core/component.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace eng {
class Material;
}

namespace game {

class FoliageWaver final : public eng::Component {
    ENG_COMPONENT(FoliageWaver)
public:
    // Ranges are (min, max); each plant picks once within them.
    glm::vec2 waveDissipation{0.54f, 0.57f};
    glm::vec2 waveFriction{0.35f, 0.4f};
    glm::vec2 shakeBending{1.1f, 1.15f};
    glm::vec2 shakeSpeed{3.3f, 3.8f};
    glm::vec2 coordinateApplication{0.02f, 1};  // the bent zone of the sprite, bottom to top
    glm::vec2 rotationPivot{0};                 // from the object's position
    glm::vec2 rotationStrength{0.038f, 0.21f};
    float rotationLimits = 0.04f;
    float rotationWaveSpeed = 0.2f;
    float rotationBounciness = 0.5f;
    bool underWater = false;
    // The material the plant copies when its renderer has none.
    std::string material;

    void awake() override;
    void fixedUpdate() override;

    // The state, for the scene's debugging and the tests.
    float waveForce() const { return _wave_force; }
    float waveSkew() const { return _wave_scew; }
    float rotationAmount() const { return _rot_amount; }
    float dissipation() const { return _wave_dissipation; }
    float friction() const { return _wave_friction; }
    glm::vec2 realPivot() const { return _real_pivot; }
    const eng::Material* ownMaterial() const { return material_.get(); }

private:
    void takeMaterial();
    float windPush();

    float _wave_force = 0;
    float _wave_scew = 0;
    float _rot_amount = 0;
    float _time = 0;
    glm::vec2 _real_pivot{0};
    float _wave_dissipation = 0, _wave_friction = 0, _shake_bending = 0, _shake_speed = 0, _rotation_strength = 0;
    float _wave_dissipation_rn = 0.5f, _wave_friction_rn = 0.5f, _shake_bending_rn = 0.5f, _shake_speed_rn = 0.5f,
          _rotation_strength_rn = 0.5f;
    int _foliage_shake_prop = 0, _foliage_zone_application_and_time = 0, _foliage_rotation_prop = 0,
        _foliage_transform_rotation_prop = 0;
    std::shared_ptr<eng::Material> material_;  // the renderer's own copy
};

}  // namespace game
