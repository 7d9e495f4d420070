// The scene's weather.
#include "game/environment/weather_data.h"

#include "engine/core/type_info.h"

namespace game {

// Offers the wind's settings for binding and builds the wind from them on waking. They must be set
// before awake(); with activateWind false, windProperties() stays null.
ENG_REGISTER(WeatherData)
void WeatherData::bind(eng::Binder<WeatherData>& b) {
    b.field("activateWind", &WeatherData::activateWind)
        .field("minMaxFrequency", &WeatherData::minMaxFrequency)
        .field("minVelocity", &WeatherData::minVelocity)
        .field("maxVelocity", &WeatherData::maxVelocity);
}

void WeatherData::awake() {
    if (activateWind) _wind = std::make_unique<WindProperties>(random_, minMaxFrequency, minVelocity, maxVelocity);
}

}  // namespace game
