// The cost of our 2D layer over Box2D: the same pile of 1,000 boxes and
// balls falling onto a ground and stacking, stepped 300 times through the
// engine (objects, components, transform sync) and through a bare b2World,
// in the same run. The ratio counter is the figure to watch (target: at
// most 1.10); max_gap_m shows the two runs simulate the same thing.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;  // 1,000 bodies
constexpr int kSteps = 300;
constexpr float kDt = 0.02f;           // seconds
constexpr float kBoxSide = 0.8f;       // metres
constexpr float kBallRadius = 0.4f;    // metres
constexpr float kFriction = 0.4f;      // the colliders' default
constexpr float kAngularDrag = 0.05f;  // the bodies' default
constexpr float kMass = 1.0f;          // kg, the bodies' default

struct Spot {
    float x, y;
    bool ball;
};

std::vector<Spot> pile() {
    std::vector<Spot> spots;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            spots.push_back({float(c) - kColumns / 2.0f + (r % 2) * 0.1f, 0.6f + float(r), (r + c) % 3 == 0});
    return spots;
}

using Clock = std::chrono::steady_clock;

// The bare world, built in the order the layer builds it (its joint anchor,
// the bodies, then the shapes: ground first), so both runs match.
double runRaw(std::vector<b2Vec2>& out) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef anchor;
    world.CreateBody(&anchor);
    std::vector<b2Body*> bodies;
    for (const auto& s : pile()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, s.y);
        def.angularDamping = kAngularDrag;
        bodies.push_back(world.CreateBody(&def));
    }
    b2BodyDef groundDef;
    groundDef.position.Set(0, -0.5f);
    b2PolygonShape groundShape;
    b2Vec2 g[4] = {{-50, -0.5f}, {50, -0.5f}, {50, 0.5f}, {-50, 0.5f}};
    groundShape.Set(g, 4);
    b2FixtureDef gfd;
    gfd.shape = &groundShape;
    gfd.friction = kFriction;
    world.CreateBody(&groundDef)->CreateFixture(&gfd);
    auto spots = pile();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        b2PolygonShape box;
        float h = kBoxSide / 2;
        b2Vec2 v[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        box.Set(v, 4);
        b2CircleShape circle;
        circle.m_radius = kBallRadius;
        const b2Shape& shape = spots[i].ball ? static_cast<const b2Shape&>(circle) : box;
        b2MassData md;
        shape.ComputeMass(&md, 1.0f);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = kFriction;
        fd.density = kMass / md.mass;
        bodies[i]->CreateFixture(&fd);
    }
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) world.Step(kDt, 8, 3);
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    out.clear();
    for (auto* b : bodies) out.push_back(b->GetPosition());
    return seconds;
}

double runLayer(std::vector<b2Vec2>& out) {
    eng::Engine engine;
    auto& physics = eng::installPhysics2D(engine);
    engine.time().fixedDeltaTime = kDt;
    auto* ground = engine.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<eng::BoxCollider2D>()->setSize({100, 1});
    std::vector<eng::GameObject*> objects;
    for (const auto& s : pile()) {
        auto* o = engine.createObject("Body");
        o->transform().setPosition({s.x, s.y, 0});
        o->addComponent<eng::Rigidbody2D>();
        if (s.ball)
            o->addComponent<eng::CircleCollider2D>()->setRadius(kBallRadius);
        else
            o->addComponent<eng::BoxCollider2D>()->setSize({kBoxSide, kBoxSide});
        objects.push_back(o);
    }
    physics.flush();  // building is not stepping: keep it out of the timing
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) engine.step(kDt);
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    out.clear();
    for (auto* o : objects) out.push_back({o->transform().position().x, o->transform().position().y});
    return seconds;
}

void BM_Physics2DLayerVsRaw(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    double raw = 0, layer = 0, bestRaw = 1e30, bestLayer = 1e30, gap = 0;
    std::vector<b2Vec2> a, b;
    for (auto _ : state) {
        double r = runRaw(a);
        double l = runLayer(b);
        raw += r;
        layer += l;
        bestRaw = std::min(bestRaw, r);
        bestLayer = std::min(bestLayer, l);
        for (std::size_t i = 0; i < a.size(); ++i) gap = std::max<double>(gap, (a[i] - b[i]).Length());
        state.SetIterationTime(r + l);
    }
    // Best runs against best runs: other work on the machine only ever adds
    // time, so the minimum is the steadiest figure; the mean is kept too.
    state.counters["raw_ms"] = bestRaw * 1e3;
    state.counters["layer_ms"] = bestLayer * 1e3;
    state.counters["ratio"] = bestLayer / bestRaw;
    state.counters["ratio_mean"] = layer / raw;
    state.counters["max_gap_m"] = gap;
}
BENCHMARK(BM_Physics2DLayerVsRaw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
