// A wind: a wait and a velocity drawn at random from the ranges it was given,
// drawn again each time the wait has passed.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace eng {
class Random;
}

namespace game {

class WindProperties final {
public:
    // Ranges are (min, max); the velocity's corners are (x, y).
    WindProperties(eng::Random& random, glm::vec2 frequency, glm::vec2 minVelocity, glm::vec2 maxVelocity);

    // Takes new ranges and draws new values; the same ranges again draw nothing.
    void ResetProperties(glm::vec2 frequency, glm::vec2 minVelocity, glm::vec2 maxVelocity);
    // Advances the wind by one frame of dt seconds.
    void Update(float dt);
    glm::vec2 randomVelocity() const { return _random_velocity; }
    float randomFrequency() const { return _random_frequency; }

    using Listener = std::function<void()>;
    int OnPropertiesChanged(Listener listener);  // returns an id for removal
    void removeOnPropertiesChanged(int id);

private:
    void draw();

    eng::Random& random_;
    glm::vec2 _frequency{0}, _min_velocity{0}, _max_velocity{0};
    float _random_frequency = 0;
    glm::vec2 _random_velocity{0};
    float _ran_for_frequency = 0;
    glm::vec2 _ran_for_velocity{0};
    float _time_passed = 0;
    bool drawn_ = false;
    struct Subscriber {
        int id;
        Listener listener;
    };
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
};

}  // namespace game
