// The scene's weather: whether a wind blows and the ranges it is drawn from.
// The wind is made once, when the object wakes; switching activateWind later
// only decides whether the foliage listens to it.
#pragma once

#include "game/environment/singleton.h"
#include "game/environment/wind_properties.h"

#include <glm/vec2.hpp>

#include <memory>

namespace game {

class WeatherData final : public Singleton<WeatherData> {
    ENG_COMPONENT(WeatherData)
public:
    bool activateWind = false;
    glm::vec2 minMaxFrequency{0};  // seconds between two draws, (min, max)
    glm::vec2 minVelocity{0};
    glm::vec2 maxVelocity{0};

    void awake() override;
    WindProperties* windProperties() const { return _wind.get(); }

private:
    std::unique_ptr<WindProperties> _wind;
};

}  // namespace game
