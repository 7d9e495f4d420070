// The occupation circle: counting the enemies near it every frame, the
// label, the disc, the ring and the one celebration.
#include "game/world/occupation_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/components/text_mesh.h"
#include "game/world/level1.h"
#include "game/world/npc.h"
#include "game/world/world_names.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

// Each frame turns the number of living enemies around the circle into a percentage and shows that
// one figure three ways: as label text, as the disc's colour and as lit ring segments. The label
// and disc are looked up once in start, which also adds the object to the level's list of circles.
// Display parts that are absent are skipped, so the percentage is still computed without them. A
// flag that is set once and not cleared here limits the confetti to a single burst.
ENG_REGISTER(OccupationScript)
void OccupationScript::bind(eng::Binder<OccupationScript>& b) {
    b.field("ImageCircle", &OccupationScript::ImageCircle)
        .field("occupation_percent", &OccupationScript::occupation_percent)
        .field("color_blue", &OccupationScript::color_blue)
        .field("color_red", &OccupationScript::color_red);
}

void OccupationScript::start() {
    m_SpriteRenderer = gameObject().getComponent<eng::SpriteRenderer>();
    m_textMeshPro = gameObject().getComponentInChildren<eng::TextMesh>(true);
    if (Level1* level = Level1::instance.get())
        level->occupations_list.emplace_back(&gameObject());
    else
        eng::logWarning("OccupationScript: {} found no world controller to count it", gameObject().path());
}

// Walks all tagged objects on every call and measures in 3D, so a difference in z counts too. A
// soldier at exactly kReach is outside.
int OccupationScript::enemiesNear() const {
    const glm::vec3 here = transform().position();
    int n = 0;
    for (eng::GameObject* o : engine().findAllWithTag(world_names::kTagNpc)) {
        const auto* soldier = o->getComponent<NPC>();
        if (!soldier || !soldier->isEnemy || !soldier->alive) continue;
        if (glm::distance(o->transform().position(), here) < kReach) ++n;
    }
    return n;
}

void OccupationScript::fillRing(eng::GameObject& ring, float fill) {
    const std::size_t segments = ring.childCount();
    // Rounds to the nearest segment: a fill of 0.7 over ten segments shows seven, and 0.25 over
    // four shows one.
    const auto shown = std::size_t(std::lround(std::clamp(fill, 0.0f, 1.0f) * float(segments)));
    for (std::size_t i = 0; i < segments; ++i) {
        eng::GameObject* segment = ring.child(i);
        if (segment->activeSelf() != (i < shown)) segment->setActive(i < shown);
    }
}

void OccupationScript::update() {
    // With occupation_percent at 100, three enemies give 70; the cap makes twelve count as ten, so
    // the result stops at 0.
    occupation_stage = occupation_percent - std::min(enemiesNear(), kMaxEnemies) * kStepPercent;
    const float taken = float(occupation_stage) / 100.0f;
    if (auto* label = m_textMeshPro.get()) label->text = std::to_string(occupation_stage) + "%";
    if (auto* disc = m_SpriteRenderer.get()) disc->color = eng::lerp(color_red, color_blue, taken);
    if (eng::GameObject* ring = ImageCircle.get()) fillRing(*ring, taken);
    if (occupation_stage != 100 || festejado) return;
    eng::GameObject* confetti = engine().findIncludingInactive(kConfetti);
    auto* particles = confetti ? confetti->getComponent<eng::ParticleSystem>() : nullptr;
    if (particles)
        particles->playAt(transform().position());
    else
        eng::logWarning("OccupationScript: no particle effect '{}' to celebrate {}", kConfetti, gameObject().name());
    // Set even when the effect was not found, so the warning is not repeated every frame.
    festejado = true;
    eng::logInfo("festejo");
}

}  // namespace game
