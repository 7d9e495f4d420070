// A circle; under a non-uniform scale its radius follows the larger axis.
#pragma once

#include "engine/physics2d/collider_2d.h"

namespace eng {

class CircleCollider2D final : public Collider2D {
    ENG_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    bool describe(ShapeList2D& out, std::string& why) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
