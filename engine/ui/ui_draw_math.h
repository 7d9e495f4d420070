// The model matrix that places canvas units on the screen for one frame.
#pragma once

#include "engine/ui/ui_rect.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng::ui {

inline glm::mat4 spaceMatrix(const UiSpace& space) {
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), {space.offset, 0.0f});
    return glm::scale(t, {space.scale, 1.0f});
}

}  // namespace eng::ui
