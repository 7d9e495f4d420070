// An axis-aligned box in its object's space (rotated and scaled with it).
#pragma once

#include "engine/physics2d/collider_2d.h"

namespace eng {

class BoxCollider2D final : public Collider2D {
    ENG_COMPONENT(BoxCollider2D)
public:
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);

protected:
    bool describe(ShapeList2D& out, std::string& why) const override;

private:
    glm::vec2 size_{1, 1};
};

}  // namespace eng
