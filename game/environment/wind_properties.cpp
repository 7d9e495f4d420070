// The wind's draws.
#include "game/environment/wind_properties.h"

#include "engine/core/random.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

// Ranges closer than this (squared) count as the same, so a caller that
// hands the same settings every frame does not re-draw the wind.
constexpr float kSameRangeSquared = 9.9999994e-11f;

float pick(glm::vec2 range, float r) { return range.x + (range.y - range.x) * r; }
bool same(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return glm::dot(d, d) < kSameRangeSquared;
}

}  // namespace

WindProperties::WindProperties(eng::Random& random, glm::vec2 frequency, glm::vec2 minVelocity, glm::vec2 maxVelocity)
    : random_(random) {
    ResetProperties(frequency, minVelocity, maxVelocity);
}

void WindProperties::ResetProperties(glm::vec2 frequency, glm::vec2 minVelocity, glm::vec2 maxVelocity) {
    if (drawn_ && same(frequency, _frequency) && same(minVelocity, _min_velocity) && same(maxVelocity, _max_velocity))
        return;
    _frequency = frequency;
    _min_velocity = minVelocity;
    _max_velocity = maxVelocity;
    drawn_ = true;
    draw();
}

void WindProperties::draw() {
    _ran_for_frequency = random_.value();
    _ran_for_velocity = {random_.value(), random_.value()};
    _random_frequency = pick(_frequency, _ran_for_frequency);
    _random_velocity.x = pick({_min_velocity.x, _max_velocity.x}, _ran_for_velocity.x);
    _random_velocity.y = pick({_min_velocity.y, _max_velocity.y}, _ran_for_velocity.y);
}

void WindProperties::Update(float dt) {
    _time_passed += dt;
    if (!(_frequency.x > 0 || _frequency.y > 0) || _time_passed < _random_frequency) return;
    draw();
    _time_passed = 0;
    // A copy: a listener may subscribe or leave while it is told.
    const auto listeners = subscribers_;
    for (const Subscriber& s : listeners) s.listener();
}

int WindProperties::OnPropertiesChanged(Listener listener) {
    subscribers_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void WindProperties::removeOnPropertiesChanged(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

}  // namespace game
