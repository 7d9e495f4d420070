// A full-screen colour drawn over the camera's picture and under the
// interface, in both quality levels: the scene names a material, and the fade
// is made by changing the alpha of that material's colour (`alpha`, tweened
// or set by the scene's other components).
#pragma once

#include "engine/core/component.h"

#include <memory>
#include <string>

namespace eng {
class Material;
}

namespace game {

class ScreenFadeControl final : public eng::Component {
    ENG_COMPONENT(ScreenFadeControl)
public:
    static constexpr const char* kPassName = "screenFade";

    std::string fadeMaterial;  // a material file under the assets, e.g. "Materials/screenFade.json"

    // The overlay colour's alpha, 0 (clear) to 1; starts at the material's own.
    float alpha() const;
    void setAlpha(float alpha);
    void FadeTo(double alpha);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void install(bool on);
    std::shared_ptr<eng::Material> material_;  // our own copy: the fade changes it
};

}  // namespace game
