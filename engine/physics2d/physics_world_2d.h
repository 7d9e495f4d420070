// The Box2D world behind Physics2D: bodies, shapes and joints for the
// components, the sync between transforms and bodies, and the contact events
// of a step. Internal to the physics module (the only header that includes
// Box2D); game code sees Physics2D and the components.
#pragma once

#include "engine/core/handle.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/raycast_hit_2d.h"

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class GameObject;
class Transform;
class Component;
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
struct ShapeList2D;

class PhysicsWorld2D final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit PhysicsWorld2D(Engine& engine);
    ~PhysicsWorld2D() override;

    b2World& world() { return world_; }
    void setGravity(glm::vec2 g) { world_.SetGravity({g.x, g.y}); }
    glm::vec2 gravity() const { return {world_.GetGravity().x, world_.GetGravity().y}; }
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool isIgnoring(const Collider2D& a, const Collider2D& b) const;

    // From the components.
    void bodyChanged(Rigidbody2D& rb);
    void bodyRemoved(Rigidbody2D& rb);
    void refreshMass(Rigidbody2D& rb);
    void colliderChanged(Collider2D& c);
    void colliderRemoved(Collider2D& c);
    void jointChanged(HingeJoint2D& j);
    void jointRemoved(HingeJoint2D& j);
    void objectDestroyed(GameObject& o);
    std::uint64_t nextOrder() { return ++order_; }

    void queueMove(Rigidbody2D& rb);
    void bodyTypeChanged(Rigidbody2D& rb);
    // Builds what was added or changed; sync() first takes in transforms
    // moved by code.
    void flushPending();
    void sync();
    void step(float dt);
    void deliverEvents();

    std::optional<RaycastHit2D> raycast(glm::vec2 origin, glm::vec2 direction, float distance, std::uint32_t mask,
                                        bool includeTriggers);
    std::vector<Collider2D*> collidersAt(glm::vec2 point, std::uint32_t mask, bool includeTriggers);
    std::vector<Collider2D*> collidersInCircle(glm::vec2 center, float radius, std::uint32_t mask,
                                               bool includeTriggers);

    static Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

    // b2ContactListener, b2ContactFilter, b2DestructionListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    // One per body we own: what its transform looked like when we last
    // wrote or read it, so that moves made by code are told from our own.
    struct BodyRecord {
        b2Body* body = nullptr;
        Transform* transform = nullptr;
        int* backIndex = nullptr;  // the owner's record index, kept on swaps
        bool readBack = false;     // dynamic or kinematic
        bool parented = false;
        bool tilted = false;  // the transform has x/y rotation to keep
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        glm::quat tilt{1, 0, 0, 0};
        int layer = 0;
        b2Vec2 b2Position{0, 0};
        float b2Angle = 0;
    };
    enum class EventKind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Collision2D data;  // seen from the first collider
    };
    // A move carried out by one step: the velocity that gets the body
    // there, and what to restore after.
    struct Move {
        b2Body* body;
        b2Vec2 velocity;
        float angularVelocity;
        b2Vec2 target;
        float targetAngle;
    };

    b2Body* ensureBody(Rigidbody2D& rb);
    void applyBodyState(Rigidbody2D& rb);
    void buildCollider(Collider2D& c);
    void clearCollider(Collider2D& c);
    void buildJoint(HingeJoint2D& j);
    void destroyJoint(HingeJoint2D& j);
    bool makeFixtures(Collider2D& c, b2Body& body, const ShapeList2D& shape, const glm::mat4& toBody, std::string& why);
    b2Fixture* addFixture(Collider2D& c, b2Body& body, const b2Shape& shape);
    void markBodyShapesDirty(b2Body& body);

    int addRecord(b2Body* body, Transform& t, int* backIndex, bool readBack);
    void removeRecord(int index);
    void captureRecord(BodyRecord& r);
    void teleport(BodyRecord& r, const glm::vec3& pos, const glm::quat& rot, bool parented);
    void relayer(BodyRecord& r);
    void pushTransforms();
    void startMoves(float dt);
    void finishMoves();
    void pullTransforms();

    void destroyBodyNow(b2Body* body);
    void destroyFixtureNow(b2Fixture* f);
    void sweepDeferred();
    void deliver(const Collision2D& data, EventKind kind, bool flipped);
    void sendTo(GameObject* o, EventKind kind, const Collision2D& data, Collider2D& other);
    static std::pair<std::uint64_t, std::uint64_t> pairKey(const Collider2D& a, const Collider2D& b);

    b2World world_;
    b2Body* ground_ = nullptr;  // the world's anchor for joints without a connected body
    std::array<std::uint32_t, 32> layerMasks_{};
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignored_;
    std::vector<BodyRecord> records_;
    std::vector<Collider2D*> loose_;    // colliders on another object's body
    std::vector<Collider2D*> refused_;  // shapes refused, waiting for a usable scale
    std::vector<Handle<Rigidbody2D>> dirtyBodies_;
    std::vector<Handle<Collider2D>> dirtyColliders_;
    std::vector<Handle<HingeJoint2D>> dirtyJoints_;
    std::vector<Handle<Rigidbody2D>> massDirty_;
    std::vector<Handle<Rigidbody2D>> pendingMoves_;
    std::vector<Move> moves_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<Handle<Component>> scratch_;
    // Box2D objects whose owners went while the world was locked.
    std::vector<b2Body*> deferredBodies_;
    std::vector<b2Fixture*> deferredFixtures_;
    std::vector<b2Joint*> deferredJoints_;
    std::uint64_t order_ = 0;
    bool flushing_ = false;
};

}  // namespace eng
