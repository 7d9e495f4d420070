// Particle system: how many a burst makes, how long they live, how they move
// and fade, that the same seed gives the same burst, and what shows on screen.
#include "engine/render/components/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "tests/scenerender/scene_render_fixture.h"

namespace fx {
namespace {

// Drives emitters built in code or loaded from a scene and checks their particles by count, by
// state and by drawn pixels. The fixture's makeEmitter gives a still emitter with a one-second
// life, and a test then overrides what it needs before calling play, playAt or emit. Time moves
// through frames and seconds, so expected values follow from the elapsed time and the settings.
// The pixel test is skipped without a GL context, while the others read the particle list or the
// log.
class ParticleTest : public scenerender::SceneRenderFixture {
protected:
    // Zero speed keeps particles where they are born and the fixed life makes their death
    // predictable; settings not touched here keep the component's defaults.
    eng::ParticleSystem* makeEmitter(const std::string& name = "Sparks") {
        auto* p = make(name)->addComponent<eng::ParticleSystem>();
        p->lifetime = 1.0f;
        p->startSpeed = 0;
        return p;
    }
};

TEST_F(ParticleTest, BurstsMakeTheirCountUpToTheCapAndDieOfAge) {
    eng::ParticleSystem* p = makeEmitter();
    p->burstCount = 12;
    p->play();
    EXPECT_EQ(p->particleCount(), 12u);
    // The cap comes after the first burst: 12 are alive, so emit(30) has room for 8 more and the
    // count stops at 20.
    p->maxParticles = 20;
    p->emit(30);
    EXPECT_EQ(p->particleCount(), 20u);
    seconds(0.9f);
    EXPECT_EQ(p->particleCount(), 20u);
    // 1.1 s in total, past the one-second life of both bursts.
    seconds(0.2f);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_FALSE(p->emitting());
}

TEST_F(ParticleTest, ParticlesFlyAlongTheirAngleUnderGravityAndFade) {
    eng::ParticleSystem* p = makeEmitter();
    p->burstCount = 1;
    p->startSpeed = 2;
    // Angle 0 points along +x, and without spread the path is exact: x = 1 + 2 * 0.5 = 2 after
    // half a second.
    p->direction = 0;
    p->spreadAngle = 0;
    p->gravity = {0, -4};
    p->startSize = 1;
    p->endSize = 0;
    p->startColor = {1, 0.5f, 0, 0.8f};
    p->playAt({1, 1, 0});
    seconds(0.5f);
    ASSERT_EQ(p->particleCount(), 1u);
    const eng::ParticleSystem::Particle& q = p->particles().front();
    EXPECT_NEAR(q.position.x, 2.0f, 0.02f);
    // The tolerance is wider than for x because gravity is applied frame by frame, which strays a
    // little from the closed formula.
    EXPECT_NEAR(q.position.y, 1.0f - 0.5f * 4 * 0.25f, 0.05f);  // y0 - g t^2 / 2
    EXPECT_NEAR(p->sizeOf(q), 0.5f, 0.02f);
    const glm::vec4 c = p->colourOf(q);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    // Half of the life is over, so alpha is 0.8 * 0.5 = 0.4, while the colour channels keep their
    // start values.
    EXPECT_NEAR(c.a, 0.4f, 0.02f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameBurst) {
    auto burst = [this](std::uint64_t seed) {
        // The engine's random source is shared, so it is seeded anew for each burst, before the
        // emitter exists.
        engine().random().seed(seed);
        eng::ParticleSystem* p = makeEmitter();
        p->startSpeed = 3;
        p->speedVariation = 0.5f;
        p->spreadAngle = 90;
        p->burstCount = 8;
        p->play();
        frames(10);
        std::vector<glm::vec3> out;
        for (const auto& q : p->particles()) out.push_back(q.position);
        // The positions are copied out first, as the particles go with their emitter. Removing it
        // at once keeps one burst from running on during the next.
        engine().destroyImmediate(&p->gameObject());
        return out;
    };
    const auto a = burst(7);
    const auto b = burst(7);
    const auto c = burst(8);
    // Guards the comparisons below: two empty bursts would also be equal.
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Within a fan of 90 degrees about straight up, every particle rises.
    for (const glm::vec3& pos : a) EXPECT_GT(pos.y, std::abs(pos.x) * 0.99f);
}

TEST_F(ParticleTest, ALoopingStreamKeepsItsRateInScaledTime) {
    eng::ParticleSystem* p = makeEmitter();
    p->loop = true;
    // No opening burst, so the count comes from the stream alone: 20 a second for one second. The
    // life of 5 s outlasts the test, so no particle dies and spoils the count.
    p->burstCount = 0;
    p->rate = 20;
    p->lifetime = 5;
    p->play();
    seconds(1.0f);
    EXPECT_NEAR(static_cast<int>(p->particleCount()), 20, 1);
    const float oldest = p->particles().front().age;
    engine().time().timeScale = 0;
    seconds(1.0f);
    EXPECT_NEAR(static_cast<int>(p->particleCount()), 20, 1);
    // With the time scale at 0 the stream neither emits nor ages what is alive.
    EXPECT_FLOAT_EQ(p->particles().front().age, oldest);
    engine().time().timeScale = 1;
    p->stop();
    seconds(1.0f);
    // Stopping ends new emission but leaves live particles; the oldest are about 2 s old by now.
    EXPECT_NEAR(static_cast<int>(p->particleCount()), 20, 1);
}

TEST_F(ParticleTest, PlayOnAwakeFromASceneAndASpriteThatIsMissingIsLoggedOnce) {
    loadScene(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Puff", "components": [{"type": "ParticleSystem", "playOnAwake": true, "burstCount": 5,
        "sprite": "no_such_sprite", "lifetime": 2}]}]})");
    frames(1);
    auto* p = engine().find("Puff")->getComponent<eng::ParticleSystem>();
    EXPECT_EQ(p->particleCount(), 5u);
    shot();
    // A second draw, so that a message written once per draw would be counted twice.
    shot();
    EXPECT_EQ(log.count("particles on 'Puff': no sprite 'no_such_sprite'"), 1u);
}

TEST_F(ParticleTest, ABurstShowsOnScreenAndFadesAway) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    auto* cam = make("Camera")->addComponent<eng::Camera>();
    cam->transform().setPosition({0, 0, -10});
    cam->backgroundColor = eng::Color::black();
    eng::ParticleSystem* p = makeEmitter();
    p->burstCount = 1;
    p->startSize = 2;  // 2 of the 10 units the screen is high: about 51 pixels
    // Equal sizes keep the centre pixel covered for the whole life, so its brightness depends on
    // alpha alone.
    p->endSize = 2;
    p->startColor = eng::Color::white();
    p->play();
    frames(1);
    const glm::u8vec4 centre = shot().at(scenerender::kSize / 2, scenerender::kSize / 2);
    // One frame of fading has already passed: 255 * (1 - 1/60) is about 251.
    EXPECT_GT(centre.r, 240);
    EXPECT_EQ(shot().at(10, 10).r, 0);
    seconds(0.5f);  // half faded: white at half alpha over black
    EXPECT_NEAR(shot().at(scenerender::kSize / 2, scenerender::kSize / 2).r, 128, 40);
    seconds(0.6f);
    EXPECT_EQ(shot().at(scenerender::kSize / 2, scenerender::kSize / 2).r, 0);
}

}  // namespace
}  // namespace fx
