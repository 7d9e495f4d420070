// The arrow's flight, its strike and its fade.
#include "game/archery/rotate_arrow.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/collision3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/archery/bow_and_arrow.h"
#include "game/archery/rising_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// Turns the arrow along its flight and settles what happens when it hits something. On a catcher
// it asks the bow for the next arrow at once and is destroyed; on the target it stops, scores and
// fades, and the bow makes the next arrow only when the fade is over. collisionOccurred marks the
// strike: it starts the fade in update and keeps later contacts from scoring again. The bands give
// the points by height alone, from the offset between the struck point and the target's centre.
struct Band {
    int points;
    float below, above;  // the open interval (below, above) of offsets
};
// Innermost first; the target is drawn with its rings on these lines.
constexpr std::array<Band, 5> kBands{{
    {50, -0.53f, 0.34f},
    {40, -0.76f, 0.6095f},
    {30, -1.021649f, 0.9470826f},
    {20, -1.45483f, 1.36906f},
    {10, -1.48691f, 1.48557f},
}};

}  // namespace

ENG_REGISTER(rotateArrow)
void rotateArrow::bind(eng::Binder<rotateArrow>& b) {
    b.field("arrowHead", &rotateArrow::arrowHead)
        .field("risingText", &rotateArrow::risingText)
        .field("bow", &rotateArrow::bow)
        .field("targetHit", &rotateArrow::targetHit)
        .field("color", &rotateArrow::color);
}

// The bands are nested, so the first match is the innermost. An offset of 0.4 is past 0.34 and
// misses 50, but lies under 0.6095 and gives 40. The ends are open, so exactly 0.34 also gives 40,
// and outside the last band the result is 0.
int rotateArrow::pointsFor(float offset) {
    for (const Band& band : kBands)
        if (offset > band.below && offset < band.above) return band.points;
    return 0;
}

void rotateArrow::start() {
    alpha = 1;
    life_loss = kLifeLossPerSecond;
}

void rotateArrow::update() {
    // The body comes with the shot, so an arrow on the bow keeps the bow's angle. A zero velocity
    // has no direction, and the check for it lets a stuck arrow keep the angle it struck at.
    if (auto* rb = gameObject().getComponent<eng::Rigidbody>()) {
        const glm::vec3 v = rb->velocity();
        if (v != glm::vec3(0))
            transform().setEulerAngles({0, -glm::degrees(std::atan2(v.z, v.x)), glm::degrees(std::atan2(v.y, v.x))});
    }
    if (!collisionOccurred) return;
    alpha -= engine().time().deltaTime * life_loss;
    applyAlpha();
    if (alpha <= 0) {
        if (bowAndArrow* b = bowController()) b->createArrow(true);
        engine().destroy(&gameObject());
    }
}

void rotateArrow::onCollisionEnter(const eng::Collision3D& collision) {
    eng::GameObject* other = collision.gameObject.get();
    // A second contact in the same step as the catch must not make a second arrow.
    if (!other || gameObject().isDestroyed()) return;
    if (collisionOccurred) {
        // An arrow already stuck only takes the x of what it touches; its y and z stay.
        const glm::vec3 p = transform().position();
        transform().setPosition({other->transform().position().x, p.y, p.z});
        return;
    }
    if (other->name() == archery_names::kCatcher) {
        eng::logInfo("archery: the arrow was caught");
        if (bowAndArrow* b = bowController()) b->createArrow(false);
        engine().destroy(&gameObject());
    } else if (other->name() == archery_names::kTarget) {
        stick(collision, *other);
    }
}

void rotateArrow::stick(const eng::Collision3D& collision, eng::GameObject& targetObject) {
    if (auto* source = gameObject().getComponent<eng::AudioSource>())
        if (auto clip = eng::AudioClip::load(engine().resources(), targetHit)) source->playOneShot(clip);
    if (auto* rb = gameObject().getComponent<eng::Rigidbody>()) {
        rb->setVelocity(glm::vec3(0));
        rb->setIsKinematic(true);
        rb->setConstraints(eng::RigidbodyConstraints::FreezeAll);
    }
    if (eng::GameObject* head = arrowHead.get()) head->setActive(false);
    collisionOccurred = true;
    const glm::vec3 targetAt = targetObject.transform().position();
    // Without contact points the arrow's own height is used for the struck one.
    const float struckY = collision.contacts.empty() ? transform().position().y : collision.contacts.front().point.y;
    const int points = pointsFor(struckY - targetAt.y);
    eng::logInfo("archery: the arrow struck {:.3f} from the centre for {} points", struckY - targetAt.y, points);
    RisingText::spawn(engine(), risingText, targetAt + kHitTextOffset, archery_names::kHitText,
                      "+" + std::to_string(points));
    if (bowAndArrow* b = bowController()) b->setPoints(points);
}

void rotateArrow::applyAlpha() {
    for (auto* sprite : gameObject().getComponentsInChildren<eng::SpriteRenderer>(true))
        sprite->color = eng::Color{color.r, color.g, color.b, std::max(alpha, 0.0f)};
}

bowAndArrow* rotateArrow::bowController() const {
    eng::GameObject* b = bow.get();
    return b ? b->getComponent<bowAndArrow>() : nullptr;
}

}  // namespace game
