// Shared set-up for the 2D physics tests: an engine with the 2D world, a
// fixed step of 0.02 s at one step per frame, and builders for grounds,
// boxes and balls, plus a component that records the events it gets.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/edge_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "tests/support/test_engine.h"

#include <functional>
#include <string>
#include <vector>

namespace phys2d_test {

using test::kStep;

// Gives the 2D physics tests one engine with the 2D world installed, builders for common objects
// and a component that turns event callbacks into counts. A test builds its scene, attaches
// recorders where it wants them, advances with steps and then reads the recorders or transforms.
// The frame time equals the fixed step, so a step count converts directly to simulated time.
// Recorders keep adding up for their whole life, so later checks in a test see totals.
class EventRecorder final : public eng::Component {
    ENG_COMPONENT(EventRecorder)
public:
    int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    eng::Collision2D lastEnter;
    // Names rather than pointers, so the list can still be read after the other object is gone.
    std::vector<std::string> triggerOthers;
    std::function<void(const eng::Collision2D&)> onEnter;

    void onCollisionEnter2D(const eng::Collision2D& c) override {
        ++enters;
        lastEnter = c;
        // Runs last, so the count and lastEnter are already up to date when the handler creates or
        // destroys objects.
        if (onEnter) onEnter(c);
    }
    void onCollisionExit2D(const eng::Collision2D&) override { ++exits; }
    void onTriggerEnter2D(eng::Collider2D& other) override {
        ++triggerEnters;
        triggerOthers.push_back(other.gameObject().name());
    }
    void onTriggerExit2D(eng::Collider2D&) override { ++triggerExits; }
};

class Physics2DTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base must run first, because the next lines need its engine.
        EngineFixture::SetUp();
        physics = &eng::installPhysics2D(engine());
        engine().time().fixedDeltaTime = kStep;
    }
    void steps(int n) { engine().runFrames(n, kStep); }

    // With the default values the top face is at y = -0.5 + 0.5 = 0 and runs from x = -20 to 20.
    // Resting heights in the tests are therefore simply half the size of the body. It has no
    // Rigidbody2D and so stays put.
    eng::GameObject* groundBox(glm::vec2 center = {0, -0.5f}, glm::vec2 size = {40, 1}) {
        auto* g = make("Ground");
        g->transform().setPosition({center, 0});
        g->addComponent<eng::BoxCollider2D>()->setSize(size);
        return g;
    }
    eng::GameObject* groundEdge(float y = 0) {
        auto* g = make("Ground");
        g->addComponent<eng::EdgeCollider2D>()->setPoints({{-20, y}, {20, y}});
        return g;
    }
    eng::GameObject* box(const std::string& name, glm::vec2 pos, glm::vec2 size = {1, 1},
                         eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
        auto* o = make(name);
        o->transform().setPosition({pos, 0});
        o->addComponent<eng::Rigidbody2D>()->setBodyType(type);
        o->addComponent<eng::BoxCollider2D>()->setSize(size);
        return o;
    }
    eng::GameObject* ball(const std::string& name, glm::vec2 pos, float radius = 0.5f) {
        auto* o = make(name);
        o->transform().setPosition({pos, 0});
        o->addComponent<eng::Rigidbody2D>();
        o->addComponent<eng::CircleCollider2D>()->setRadius(radius);
        return o;
    }
    // Reads the transform, not the body, so checks made with it also cover the write-back after a
    // step.
    static glm::vec2 pos(eng::GameObject* o) { return glm::vec2(o->transform().position()); }

    eng::Physics2D* physics = nullptr;
};

}  // namespace phys2d_test
