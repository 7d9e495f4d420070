// Particle system: emission, simulation and drawing.
#include "engine/render/components/particle_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/render_system.h"
#include "engine/render/sprite.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

// Keeps the living particles in one vector that emission fills, update() ages and collectDraws()
// turns into sprite draws. play() and playAt() choose the origin, arm or disarm the stream and
// send a burst; both leave the particles already out alone. Size and colour are worked out from
// age when drawing, so changing those fields also alters particles in flight.
ENG_REGISTER(ParticleSystem)

void ParticleSystem::bind(Binder<ParticleSystem>& b) {
    b.field("sprite", &ParticleSystem::sprite)
        .field("startColor", &ParticleSystem::startColor)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("speedVariation", &ParticleSystem::speedVariation)
        .field("direction", &ParticleSystem::direction)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("gravity", &ParticleSystem::gravity)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("rate", &ParticleSystem::rate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .op("play", &ParticleSystem::play)
        .op("emit", &ParticleSystem::emit)
        .op("stop", &ParticleSystem::stop)
        .op("clear", &ParticleSystem::clear);
    bindSortingLayer(b);
}

void ParticleSystem::start() {
    if (playOnAwake) play();
}

glm::vec3 ParticleSystem::origin() const { return fixedOrigin_ ? *fixedOrigin_ : transform().position(); }

void ParticleSystem::play() {
    fixedOrigin_.reset();
    emitting_ = loop;
    // The fraction left from an earlier stream is dropped, so a restart does not send its first
    // particle early.
    owed_ = 0;
    emit(burstCount);
}

void ParticleSystem::playAt(const glm::vec3& position) {
    fixedOrigin_ = position;
    emitting_ = loop;
    owed_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::emit(int count) {
    const glm::vec3 at = origin();
    // Room goes negative when maxParticles is lowered below the number alive; the loop then makes
    // nothing, as it does for a negative count. With 250 alive of 256, emit(20) adds 6.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i) spawn(at);
}

void ParticleSystem::spawn(const glm::vec3& at) {
    Random& random = engine().random();
    // The fan is centred on direction: 90 with a spread of 60 gives angles from 60 to 120 degrees.
    const float half = std::abs(spreadAngle) * 0.5f;
    const float angle = glm::radians(direction + random.range(-half, half));
    const float speed = startSpeed * (1.0f + random.range(-speedVariation, speedVariation));
    particles_.push_back({at, glm::vec2(std::cos(angle), std::sin(angle)) * speed, 0.0f});
}

void ParticleSystem::update() {
    const float dt = engine().time().deltaTime;
    // Simulating first means that particles the stream sends out below start at age zero, at the
    // origin, and first move in the next update.
    simulate(dt);
    if (!emitting_ || rate <= 0) return;
    // Carrying the fraction over keeps the rate right when a frame owes less than one particle. At
    // 10 a second and 0.016 s a frame, the seventh frame reaches 1.12, emits one and keeps 0.12.
    // Particles refused by the cap are not owed again.
    owed_ += rate * dt;
    const int whole = static_cast<int>(owed_);
    owed_ -= static_cast<float>(whole);
    emit(whole);
}

void ParticleSystem::simulate(float dt) {
    for (Particle& p : particles_) {
        // Velocity changes before position, so gravity already counts in the step it is applied; z
        // keeps its starting value.
        p.velocity += gravity * dt;
        p.position += glm::vec3(p.velocity * dt, 0.0f);
        p.age += dt;
    }
    // Lifetime is read now, not stored at birth: shortening it removes older particles at the next
    // update.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

float ParticleSystem::sizeOf(const Particle& p) const {
    // A lifetime of zero or less counts as fully aged, which avoids the division. Going from 0.3
    // to 0.1 over 2 s, an age of 0.5 gives t = 0.25 and a size of 0.25.
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleSystem::colourOf(const Particle& p) const {
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    glm::vec4 c = startColor.vec();
    c.a *= 1.0f - t;
    return c;
}

void ParticleSystem::collectDraws(DrawSink& sink) const {
    if (particles_.empty()) return;
    auto* rs = engine().subsystem<RenderSystem>();
    if (!rs) return;
    const Sprite* s = sprite.empty() ? rs->device().whiteSprite() : rs->device().sprite(sprite);
    // The atlas would show its checker; a cloud of checkers helps nobody.
    if (!s || s->placeholder) {
        // Remembering the name limits the warning to once per sprite name in a row, instead of
        // once per collection.
        if (warnedSprite_ != sprite) {
            warnedSprite_ = sprite;
            logWarning("particles on '{}': no sprite '{}'; they are not drawn", gameObject().path(), sprite);
        }
        return;
    }
    const glm::vec2 extent = s->worldSize();
    // Dividing by the wider side makes sizeOf() the length of that side and keeps the proportions:
    // a 2 by 1 sprite at size 0.3 is scaled by 0.15, to 0.3 by 0.15.
    const float across = std::max(extent.x, extent.y);
    if (across <= 0) return;
    SpriteDraw d;
    d.sprite = s;
    d.sort = {sortingLayer.value, sortingOrder};
    for (const Particle& p : particles_) {
        d.colour = colourOf(p);
        if (d.colour.a <= 0) continue;
        const float scale = sizeOf(p) / across;
        d.model = glm::scale(glm::translate(glm::mat4(1.0f), p.position), {scale, scale, 1.0f});
        sink.drawSprite(d);
    }
}

}  // namespace eng
