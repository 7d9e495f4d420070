// A score text in the world that rises and fades out over two seconds,
// turned to face the camera.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {
class Camera;
class TemplateRef;
}  // namespace eng

namespace game {

class RisingText final : public eng::Component {
    ENG_COMPONENT(RisingText)
public:
    static constexpr glm::vec3 kRise{0, 1, 0};  // world units per second
    static constexpr float kLifeLossPerSecond = 0.5f;

    glm::vec3 crds_delta{0};
    float alpha = 1;
    float life_loss = kLifeLossPerSecond;
    eng::Handle<eng::Camera> cam;
    eng::Color color = eng::Color::white();

    void start() override;
    void update() override;

    // Makes a rising text from the template at a world position, named and
    // reading `text`; null (and a log line) when the template is missing.
    static eng::GameObject* spawn(eng::Engine& engine, const eng::TemplateRef& templ, const glm::vec3& position,
                                  const std::string& name, const std::string& text);

private:
    void applyAlpha();
};

}  // namespace game
