// The scene's weather: whether a wind blows and the ranges it is drawn from.
// The wind is made once, when the object wakes; switching activateWind later
// only decides whether the foliage listens to it.
#pragma once

#include "engine/core/random.h"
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
    // The wind draws from its own stream, never the game's: scenery must not
    // change what the seeded game does (a breeze would change a soldier's roll).
    static constexpr std::uint64_t kWindSeed = 0x57494e44;  // "WIND"
    eng::Random random_{kWindSeed};                         // outlives _wind, which keeps a reference
    std::unique_ptr<WindProperties> _wind;
};

}  // namespace game
