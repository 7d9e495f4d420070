// The cannon's flight preview: a row of dots, shrinking away from the
// muzzle, placed where the ball will be at equal steps of flight time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace game {

class Trajectory final : public eng::Component {
    ENG_COMPONENT(Trajectory)
public:
    int dotsNumber = 0;
    eng::Handle<eng::GameObject> dotsParent;
    eng::TemplateRef dotPrefab;
    float dotSpacing = 0;  // seconds of flight between dots
    float dotMinScale = 0;
    float dotMaxScale = 0;
    std::vector<eng::Handle<eng::GameObject>> dotsList;  // nearest the muzzle first

    void Show();
    void Hide();
    void PrepareDots();
    // Places the dots on the flight from `ballPos` with `forceApplied` as the launch velocity.
    void UpdateDots(glm::vec3 ballPos, glm::vec2 forceApplied);

    void start() override;

private:
    glm::vec2 pos{0};
    float timeStamp = 0;
};

}  // namespace game
