// Plants' spring under the scene's wind, the weather found or made, and the
// wind's draws.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/material.h"
#include "game/environment/environment_names.h"
#include "game/environment/foliage_waver.h"
#include "game/environment/weather_data.h"
#include "game/environment/wind_properties.h"
#include "tests/support/test_engine.h"

#include <cmath>

namespace {

namespace names = game::environment_names;
using test::kStep;

// Steps plants under made, found or missing weather and compares force, skew, pivot and rotation
// with values worked out from the formulas. The helpers build plants and weather inactive, fill in
// their ranges and then activate them, so what is drawn on waking comes from the test's own
// numbers. Results are read from the plant's getters and from the vectors on its own material.
// WeatherData is reset before each test so that no instance carries over, while the wind's own
// test needs no engine and advances time by hand.
class Foliage : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::WeatherData::reset();
    }
    // A plant whose per-object values are drawn from the ranges given.
    game::FoliageWaver* plant(glm::vec2 dissipation = {0.54f, 0.57f}, glm::vec2 friction = {0.35f, 0.4f}) {
        auto* o = make("grass");
        o->setActive(false);
        o->addComponent<eng::SpriteRenderer>()->sprite = "grass";
        auto* f = o->addComponent<game::FoliageWaver>();
        f->waveDissipation = dissipation;
        f->waveFriction = friction;
        o->setActive(true);
        return f;
    }
    game::WeatherData* weather(float windX, bool active = true, const std::string& name = "weather") {
        auto* o = make(name);
        o->setActive(false);  // the wind is made when the object wakes, after its fields are set
        auto* w = o->addComponent<game::WeatherData>();
        w->activateWind = active;
        // Equal ends leave the draw no room, so the wind blows at exactly windX.
        w->minVelocity = w->maxVelocity = {windX, 0};
        o->setActive(true);
        return w;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine().step(kStep);
    }
    static glm::vec4 property(const game::FoliageWaver& f, const char* name) {
        return f.ownMaterial()->getVector(eng::Material::propertyId(name));
    }
};

TEST_F(Foliage, ASteadyWindSettlesTheForceAndTheSkewAtTheirFormulasValues) {
    struct Row {
        float wind, dissipation, friction;
    };
    // The rows cover both wind directions and a dissipation of 1.
    for (const Row row : {Row{1, 0.5f, 0.4f}, Row{-2, 0.56f, 0.36f}, Row{0.3f, 1, 0.1f}}) {
        SCOPED_TRACE(row.wind);
        game::WeatherData::reset();
        weather(row.wind);
        // Ranges of zero width pin the per-object draws to the row's values, which the formulas
        // below rely on.
        auto* f = plant({row.dissipation, row.dissipation}, {row.friction, row.friction});
        ASSERT_FLOAT_EQ(f->dissipation(), row.dissipation);
        steps(600);
        const float d = row.dissipation, fr = row.friction;
        // The value at which a step changes nothing: each adds 0.1 * wind and then keeps 1 - 0.1 *
        // d of the sum. For wind 1 and d 0.5 the force is 0.95 / 0.5 = 1.9, and (1.9 + 0.1) * 0.95
        // is 1.9 again.
        const float force = row.wind * (1 - 0.1f * d) / d;
        EXPECT_NEAR(f->waveForce(), force, 1e-3f * std::abs(force));
        // The skew follows the force as it was pushed, before it died away in the same step.
        const float skew = (force + 0.1f * row.wind) * (1 - fr) / fr;
        // The same kind of balance: for wind 1, d 0.5 and friction 0.4 the pushed force is 2, so
        // the skew is 2 * 0.6 / 0.4 = 3, and (3 + 2) * 0.6 gives 3 back.
        EXPECT_NEAR(f->waveSkew(), skew, 1e-3f * std::abs(skew));
        // The shader hears the same skew, and the pivot flips with the wind's side.
        EXPECT_FLOAT_EQ(property(*f, names::kFoliageShake).y, f->waveSkew());
        f->rotationPivot = {0.3f, 0.1f};
        // The pivot is worked out during a step, so the new setting needs one before it can be
        // read.
        steps(1);
        EXPECT_FLOAT_EQ(f->realPivot().x, row.wind > 0 ? 0.3f : -0.3f);
        EXPECT_LE(std::abs(f->rotationAmount()), f->rotationLimits);
        // Plant and weather go at once, inactive weather included, so the next row's plant cannot
        // hear this row's wind.
        engine().destroyImmediate(&f->gameObject());
        for (auto* w : engine().findObjectsOfType<game::WeatherData>(true)) engine().destroyImmediate(&w->gameObject());
    }
}

TEST_F(Foliage, WithoutWeatherTheFirstStepMakesOneAndThePlantSwaysOnItsOwn) {
    auto* f = plant();
    steps(1);  // the plant starts after the first frame's physics step
    EXPECT_EQ(engine().find("(singleton) WeatherData"), nullptr);
    steps(1);
    eng::GameObject* made = engine().find("(singleton) WeatherData");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log.contains("[Singleton] An instance of WeatherData"));
    // 51 steps in all, the first of them before the plant started, so the time checked below is
    // that of 50 steps.
    steps(49);
    // Exactly zero: the weather made on demand brings no wind with it.
    EXPECT_EQ(f->waveForce(), 0);
    EXPECT_EQ(engine().findObjectsOfType<game::WeatherData>().size(), 1u) << "made once, not per plant or step";
    const glm::vec4 zone = property(*f, names::kFoliageZoneApplicationAndTime);
    EXPECT_FLOAT_EQ(zone.x, 0.02f);
    EXPECT_FLOAT_EQ(zone.y, 1);
    EXPECT_NEAR(zone.z, 50 * kStep / 20, 1e-5f);
}

TEST_F(Foliage, AWindSwitchedOnAfterWakingIsNeverMadeAndOneSwitchedOffIsNotHeard) {
    auto* calm = weather(3, false);
    auto* f = plant();
    // Waking is when the wind is made, so setting the flag now leaves windProperties null.
    calm->activateWind = true;
    steps(20);
    EXPECT_EQ(calm->windProperties(), nullptr);
    EXPECT_EQ(f->waveForce(), 0);

    // Removed at once so that the next weather is the only one; the plant already running has to
    // pick it up within five steps.
    engine().destroyImmediate(&calm->gameObject());
    auto* windy = weather(3);
    steps(5);
    EXPECT_GT(f->waveForce(), 0);
    windy->activateWind = false;
    const float before = f->waveForce();
    steps(1);
    // With no push, a step only multiplies the force by 1 - 0.1 * d: a dissipation of 0.54 keeps
    // 0.946 of it.
    EXPECT_NEAR(f->waveForce(), before * (1 - 0.1f * f->dissipation()), 1e-5f) << "only dying away";
}

TEST_F(Foliage, TheRotationStaysWithinItsLimitInAGale) {
    weather(40);
    auto* f = plant();
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        // The magnitude is tracked at every step, so a swing past the limit to either side would
        // be caught even if the last step were back inside.
        widest = std::max(widest, std::abs(f->rotationAmount()));
    }
    EXPECT_LE(widest, 0.04f);
    EXPECT_FLOAT_EQ(widest, 0.04f) << "a gale reaches the limit";
    EXPECT_FLOAT_EQ(property(*f, names::kFoliageRotation).z, f->rotationAmount());
}

TEST_F(Foliage, AScenesOwnWeatherIsHeardAfterAMadeOneSurvivedTheSceneBefore) {
    // This scene has no weather of its own, so its plant makes the singleton that must then
    // survive the next load.
    loadScene(R"({"objects": [{"name": "grass", "components": [{"type": "FoliageWaver"}]}]})", "first");
    steps(2);
    ASSERT_NE(engine().find("(singleton) WeatherData"), nullptr);
    loadScene(R"({"objects": [
        {"name": "weather", "components": [{"type": "WeatherData", "activateWind": true,
            "minVelocity": [2, 0], "maxVelocity": [2, 0]}]},
        {"name": "grass", "components": [{"type": "FoliageWaver"}]}]})",
              "second");
    steps(2);
    ASSERT_NE(engine().find("(singleton) WeatherData"), nullptr) << "the made one survives loads";
    auto* f = engine().find("grass")->getComponent<game::FoliageWaver>();
    EXPECT_GT(f->waveForce(), 0) << "the scene's own wind blows";
    // With the survivor and the scene's own weather both present, Instance answers with the
    // scene's.
    EXPECT_EQ(game::WeatherData::Instance(engine()), engine().find("weather")->getComponent<game::WeatherData>());
}

TEST_F(Foliage, TwoWeathersInOneSceneAreAnErrorAndOneOfThemIsUsed) {
    auto* a = weather(1, true, "a");
    auto* b = weather(1, true, "b");
    game::WeatherData* used = game::WeatherData::Instance(engine());
    // Which of the two is chosen is left open; only the logged error is fixed.
    EXPECT_TRUE(used == a || used == b);
    EXPECT_TRUE(
        log.contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton!"));
}

TEST(Wind, TheSameRangesAgainDrawNothingNewAndTheWaitRedrawsAndTells) {
    eng::Random random(7);
    // A frequency range of 1 to 1 makes the wait exactly one second, with x drawn from -1 to 1 and
    // y from 0 to 2.
    game::WindProperties wind(random, {1, 1}, {-1, 0}, {1, 2});
    const glm::vec2 first = wind.randomVelocity();
    EXPECT_GE(first.x, -1);
    EXPECT_LE(first.x, 1);
    EXPECT_GE(first.y, 0);
    EXPECT_LE(first.y, 2);
    wind.ResetProperties({1, 1}, {-1, 0}, {1, 2});
    // Had the reset drawn again, the velocity would almost surely differ.
    EXPECT_EQ(wind.randomVelocity(), first);

    int told = 0;
    const int id = wind.OnPropertiesChanged([&] { ++told; });
    wind.Update(0.5f);
    EXPECT_EQ(told, 0);
    // Waiting time adds up across updates: the first half second tells nobody, the second
    // completes the wait, redraws and calls the listener once.
    wind.Update(0.5f);
    EXPECT_EQ(told, 1);
    EXPECT_NE(wind.randomVelocity(), first);
    wind.removeOnPropertiesChanged(id);
    // Another full wait passes, but the removed listener's count stays at 1.
    wind.Update(1);
    EXPECT_EQ(told, 1);

    game::WindProperties still(random, {0, 0}, {1, 1}, {1, 1});
    still.Update(100);
    EXPECT_EQ(still.randomVelocity(), glm::vec2(1, 1)) << "no frequency: no redraw";
}

}  // namespace

TEST_F(Foliage, SwaysWithoutDrawingFromTheGamesRandomStream) {
    // Scenery must not change what the seeded game does: the crossing's
    // walkthrough is won for its seed, and a breeze that drew from the game's
    // stream would hand the soldiers other rolls.
    eng::Random untouched = engine().random();
    auto* w = weather(0.5f);
    w->minMaxFrequency = {0.1f, 0.3f};  // the wind draws again and again
    plant();
    // Wide ranges give this plant's own draws room to vary, so they are covered as well as the
    // wind's.
    plant({0.2f, 0.9f}, {0.1f, 0.8f});
    steps(200);
    // The copy was taken before the weather and plants existed. Both generators give the same next
    // number only if nothing since then, waking included, advanced the game's stream.
    EXPECT_EQ(engine().random().generator()(), untouched.generator()());
}
