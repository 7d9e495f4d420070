// Surface properties shared by 2D colliders.
#pragma once

namespace eng {

struct PhysicsMaterial2D {
    float friction = 0.4f;  // Coulomb coefficient, 0 = ice
    float bounciness = 0;   // restitution, 0 = no bounce, 1 = elastic
};

}  // namespace eng
