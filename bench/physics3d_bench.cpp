// 3D physics: 500 boxes and spheres dropped onto a ground pile up over 300
// fixed steps, through our layer (engine frames, transform sync, events) and,
// as the baseline in the same run, through Bullet alone.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

// Builds the same pile twice, as engine objects and as plain Bullet bodies, and times 300 steps of
// each. Both benchmarks place bodies with dropPoint and alternate boxes and spheres by index, but
// each writes out its own shape sizes, so a change in one has to be matched in the other. Every
// iteration starts from a fresh pile, since a settled one is different work from a falling one.
// The two per_step counters are the figures to compare.
constexpr int kBodies = 500;
constexpr int kSteps = 300;
constexpr float kStep = 0.02f;    // s, the engine's default fixed step
constexpr int kColumns = 10;      // bodies are dropped on a 10 x 10 grid, 5 layers high
constexpr float kSpacing = 1.1f;  // m between drop points

glm::vec3 dropPoint(int i) {
    int layer = i / (kColumns * kColumns), cell = i % (kColumns * kColumns);
    return {(cell % kColumns - kColumns / 2) * kSpacing + (layer % 2) * 0.3f, 1.0f + layer * 1.2f,
            (cell / kColumns - kColumns / 2) * kSpacing};
}

void BM_Physics3DLayer(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can destroy it while the clock is paused.
        auto engine = std::make_unique<eng::Engine>();
        eng::installPhysics3D(*engine);
        auto* ground = engine->createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<eng::BoxCollider>()->setSize({40, 1, 40});
        for (int i = 0; i < kBodies; ++i) {
            auto* o = engine->createObject("Body");
            o->transform().setPosition(dropPoint(i));
            if (i % 2)
                o->addComponent<eng::SphereCollider>()->setRadius(0.45f);
            else
                o->addComponent<eng::BoxCollider>()->setSize(glm::vec3(0.9f));
            o->addComponent<eng::Rigidbody>();
        }
        state.ResumeTiming();
        engine->runFrames(kSteps, kStep);
        state.PauseTiming();
        benchmark::DoNotOptimize(engine->roots().back()->transform().position());
        engine.reset();
        state.ResumeTiming();
    }
    // The flags turn the count into seconds per step: 3 iterations taking 1.8 s give 1.8 / (3 *
    // 300) = 0.002.
    state.counters["per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Physics3DLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BulletAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity({0, -9.81f, 0});
        // Bullet takes half extents, so this matches the layer's 40 x 1 x 40 ground.
        btBoxShape groundShape({20, 0.5f, 20});
        btRigidBody ground(0, nullptr, &groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        world.addRigidBody(&ground);
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < kBodies; ++i) {
            if (i % 2)
                shapes.push_back(std::make_unique<btSphereShape>(0.45f));
            else
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.45f, 0.45f, 0.45f)));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(1, nullptr, shapes.back().get(), inertia));
            glm::vec3 p = dropPoint(i);
            bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
            world.addRigidBody(bodies.back().get());
        }
        state.ResumeTiming();
        // With a maximum of 0 substeps, Bullet advances by exactly the time passed in, one step
        // per call.
        for (int s = 0; s < kSteps; ++s) world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        benchmark::DoNotOptimize(bodies.back()->getWorldTransform().getOrigin().y());
        // The world holds raw pointers and outlives the bodies, which are declared after it, so
        // they must be taken out before they are destroyed.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(&ground);
        state.ResumeTiming();
    }
    state.counters["per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BulletAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
