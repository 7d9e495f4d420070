// Simple particle effects: bursts (emit, play, playAt) and an optional steady
// stream, each particle flying off at a start speed within an angle, pulled
// by gravity, growing or shrinking from a start to an end size and fading
// from its start colour to transparent over its lifetime. Particles live in
// the world (they stay put when the emitter moves), simulate in scaled time
// and draw as sprites; random draws come from the engine's seeded source.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/components/sorting_layer.h"
#include "engine/render/drawable.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace eng {

class ParticleSystem final : public Component, public Drawable {
    ENG_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position{0};
        glm::vec2 velocity{0};
        float age = 0;  // seconds
    };
    static constexpr int kDefaultMaxParticles = 256;

    std::string sprite;  // a sprite name; empty draws white squares
    Color startColor = Color::white();
    int burstCount = 20;       // particles a play() or playAt() sends out
    float startSpeed = 3;      // world units per second
    float speedVariation = 0;  // fraction of startSpeed either way (0.2: 80%..120%)
    float direction = 90;      // degrees, 0 along +x, 90 up
    float spreadAngle = 360;   // degrees, the whole fan the particles leave in
    glm::vec2 gravity{0, 0};   // world units per second squared
    float lifetime = 1;        // seconds
    float startSize = 0.3f;    // world units across the sprite's wider side
    float endSize = 0.3f;
    bool playOnAwake = false;                 // plays when the object starts
    bool loop = false;                        // keeps sending out `rate` particles a second after play()
    float rate = 10;                          // particles per second while looping
    int maxParticles = kDefaultMaxParticles;  // alive at once; more are not made
    SortingLayer sortingLayer{};
    int sortingOrder = 0;

    // A burst at the object (and the stream, when looping, follows the object).
    void play();
    // A burst at a world point (and the stream, when looping, stays there).
    void playAt(const glm::vec3& position);
    // Sends out particles now, from where the last play put the emitter (the object by default).
    void emit(int count);
    // Ends the stream; particles already out live on.
    void stop();
    void clear() { particles_.clear(); }
    bool emitting() const { return emitting_; }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    // A particle's size (world units) and colour for its age.
    float sizeOf(const Particle& p) const;
    glm::vec4 colourOf(const Particle& p) const;

    void start() override;
    void update() override;
    void collectDraws(DrawSink& sink) const override;

private:
    glm::vec3 origin() const;
    void spawn(const glm::vec3& at);
    void simulate(float dt);

    std::vector<Particle> particles_;
    std::optional<glm::vec3> fixedOrigin_;
    bool emitting_ = false;
    float owed_ = 0;  // fractional particles the stream still owes
    mutable std::string warnedSprite_;
};

}  // namespace eng
