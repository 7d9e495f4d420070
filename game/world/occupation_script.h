// An occupation circle of the battle: a position the enemy holds. It loses
// ten per cent for every living enemy standing near it, shows the figure on
// its label, blends its disc from the enemy's colour to the taken colour,
// fills its ring, and throws confetti the first time it is fully taken.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/world/occupation_stage.h"

namespace eng {
class SpriteRenderer;
class TextMesh;
}  // namespace eng

namespace game {

class OccupationScript final : public eng::Component, public OccupationStage {
    ENG_COMPONENT(OccupationScript)
public:
    static constexpr float kReach = 5;       // units (3D) an enemy holds the circle from
    static constexpr int kStepPercent = 10;  // taken away by each enemy near
    static constexpr int kMaxEnemies = 10;
    static constexpr const char* kConfetti = "ConfettiBlastBlue";

    // The ring: its children are the ring's segments, shown in child order
    // as the circle fills (ten segments give one per enemy).
    eng::Handle<eng::GameObject> ImageCircle;
    int occupation_percent = 100;
    eng::Color color_blue{0.25f, 0.66f, 0.96f, 1};
    eng::Color color_red{0.96f, 0.45f, 0.35f, 1};

    bool celebrated() const { return festejado; }
    // The enemies (living, tagged soldiers) near the circle now.
    int enemiesNear() const;
    // Shows `fill` (0..1) of the ring's segments.
    static void fillRing(eng::GameObject& ring, float fill);

    void start() override;
    void update() override;

private:
    eng::Handle<eng::TextMesh> m_textMeshPro;
    eng::Handle<eng::SpriteRenderer> m_SpriteRenderer;
    bool festejado = false;
};

}  // namespace game
