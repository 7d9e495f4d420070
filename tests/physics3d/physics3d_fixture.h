// Shared helpers for the 3D physics tests: an engine with the 3D world, a
// component that records the physics events it receives, and builders.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/collision3d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "tests/support/test_engine.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

// Builds small 3D scenes and records what the physics world reports about them. A test adds the
// recorder to an object next to its collider; during a step the engine calls the event methods,
// which store the facts first and then pass the event to an optional hook that may change the
// world. The fixture installs the 3D world on the test engine, and its builders place colliders
// that stay static unless a rigidbody is added. Tests then advance fixed steps and read the
// recorded lists.
class PhysicsRecorder final : public eng::Component {
    ENG_COMPONENT(PhysicsRecorder)
public:
    // The name and contacts are copies and stay readable after the other object is gone. The
    // collider pointers are plain and not owned: compare them only while their objects live.
    struct Hit {
        std::string other;
        std::vector<eng::ContactPoint3D> contacts;
        glm::vec3 relativeVelocity{0};
        eng::Collider3D* collider = nullptr;
        eng::Collider3D* thisCollider = nullptr;
    };
    std::vector<Hit> collisions;
    std::vector<std::string> entered, left;
    std::function<void(const eng::Collision3D&)> onHit;
    std::function<void(eng::Collider3D&)> onEnter;

    void onCollisionEnter(const eng::Collision3D& c) override {
        eng::GameObject* o = c.gameObject.get();
        // A missing object is stored as an empty name. The record is made before the hook runs,
        // because the hook may destroy what was hit.
        collisions.push_back(
            {o ? o->name() : "", c.contacts, c.relativeVelocity, c.collider.get(), c.thisCollider.get()});
        if (onHit) onHit(c);
    }
    void onTriggerEnter(eng::Collider3D& other) override {
        // The name is read before the hook, which is free to destroy the other object at once;
        // after that the reference would be dead.
        entered.push_back(other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(eng::Collider3D& other) override { left.push_back(other.gameObject().name()); }
};

class Physics3DFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        physics = &eng::installPhysics3D(engine());
    }
    // A static box whose top face is y = 0.
    eng::GameObject* ground(glm::vec3 size = {20, 1, 20}) {
        auto* g = make("Ground");
        // The centre goes half the height down: a height of 1 puts it at -0.5 and the top face at
        // 0.
        g->transform().setPosition({0, -size.y / 2, 0});
        g->addComponent<eng::BoxCollider>()->setSize(size);
        return g;
    }
    // The position is the centre of the box. Without a body the collider is static and gravity
    // does not move it.
    eng::GameObject* box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1), bool body = true) {
        auto* o = make(name);
        o->transform().setPosition(at);
        o->addComponent<eng::BoxCollider>()->setSize(size);
        if (body) o->addComponent<eng::Rigidbody>();
        return o;
    }
    eng::GameObject* sphere(const std::string& name, glm::vec3 at, float radius = 0.5f, bool body = true) {
        auto* o = make(name);
        o->transform().setPosition(at);
        o->addComponent<eng::SphereCollider>()->setRadius(radius);
        if (body) o->addComponent<eng::Rigidbody>();
        return o;
    }
    // Returns the collider rather than the object; callers reach the object through it, for
    // example to add a recorder. There is no rigidbody, so the zone stays where it is put.
    eng::BoxCollider* trigger(const std::string& name, glm::vec3 at, glm::vec3 size) {
        auto* o = make(name);
        o->transform().setPosition(at);
        auto* c = o->addComponent<eng::BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(true);
        return c;
    }
    // Advances whole fixed steps (0.02 s each at 50 frames a second).
    void steps(int n) { engine().runFrames(n, 0.02f); }

    // Null until SetUp has run; the fixture only borrows the world.
    eng::Physics3D* physics = nullptr;
};

}  // namespace test
