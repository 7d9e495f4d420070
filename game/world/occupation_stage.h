// What the world controller reads of an occupation circle of the battle: how
// far it is taken, in percent. The circle's component mixes this in, so the
// controller needs nothing else of it.
#pragma once

namespace game {

class OccupationStage {
public:
    virtual ~OccupationStage() = default;
    int occupation_stage = 0;  // 0..100
};

}  // namespace game
