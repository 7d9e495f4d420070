// Inside the 3D module only: the Bullet world and the bookkeeping that ties
// its collision objects to scene objects. Each scene object with colliders or
// a Rigidbody has one record; a record holds at most one solid collision
// object (every solid collider of the object, as one shape) and one
// collision object per trigger collider.
#pragma once

#include "engine/core/handle.h"
#include "engine/physics3d/physics3d.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

// Conversions between the engine's glm types and Bullet's, for the module's
// own files.
namespace bullet {
inline btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
}  // namespace bullet

class Collider3D;
class GameObject;
class Rigidbody;

struct WorldObject {
    std::uint32_t id = 0;
    Handle<GameObject> owner;
    Handle<Rigidbody> rigidbody;                // set on a solid with a body
    std::vector<Handle<Collider3D>> colliders;  // in the order of the shape's children
    bool trigger = false;
    bool moving = false;  // the owner has a Rigidbody: its pairs report events
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionObject> object;
    glm::vec3 syncedPosition{0};
    glm::quat syncedRotation{1, 0, 0, 0};
    glm::vec3 preStepVelocity{0};
    glm::vec3 offset{0};  // a trigger's centre, scaled

    btRigidBody* body() const { return btRigidBody::upcast(object.get()); }
    Handle<Collider3D> colliderAt(int childIndex) const;
};

struct ObjectRecord {
    Handle<GameObject> owner;
    std::vector<Handle<Collider3D>> colliders;  // enabled ones, in the order they came
    Handle<Rigidbody> rigidbody;
    std::unique_ptr<WorldObject> solid;
    std::vector<std::unique_ptr<WorldObject>> triggers;
    glm::vec3 builtScale{1};
    bool dirty = true;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    void addCollider(Collider3D& c);
    void removeCollider(Collider3D& c);
    void colliderChanged(Collider3D& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void removeObject(GameObject& o);
    // The body of an enabled Rigidbody, built now if it was due.
    btRigidBody* bodyFor(Rigidbody& rb);
    // Applies the Rigidbody's settings to its body; `kindChanged` takes the
    // body out of the world and back in, without the velocity it had.
    void applySettings(Rigidbody& rb, bool kindChanged);

    void step(float dt);
    void deliver();
    std::optional<RaycastHit3D> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                        TriggerQuery triggers);
    std::size_t objectCount() const;

private:
    struct PendingEvent {
        enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
        Kind kind = Kind::CollisionEnter;
        Handle<Collider3D> a, b;
        Handle<GameObject> objectA, objectB;
        Handle<Rigidbody> bodyA, bodyB;
        glm::vec3 velocityA{0}, velocityB{0};
        std::vector<ContactPoint3D> contacts;  // normals toward A
    };
    struct PairHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const noexcept {
            return std::hash<std::uint64_t>{}(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
        }
    };
    using PairSet = std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash>;
    struct TriggerPair {
        Handle<Collider3D> a, b;
        Handle<GameObject> objectA, objectB;
    };

    ObjectRecord* record(GameObject& owner, bool create);
    void flush(ObjectRecord& r);
    void rebuild(ObjectRecord& r);
    void teardown(ObjectRecord& r);
    void buildSolid(ObjectRecord& r, const std::vector<Collider3D*>& solids);
    void buildTrigger(ObjectRecord& r, Collider3D& c);
    std::unique_ptr<btCollisionShape> makeShape(Collider3D& c, glm::vec3 scale) const;
    void syncFromTransforms();
    void syncToTransforms();
    void findEvents();
    void noteTriggerPair(const WorldObject& a, const WorldObject& b, const btManifoldPoint& pt,
                         std::vector<TriggerPair>& now, PairSet& nowKeys);
    void noteSolidContact(const WorldObject& a, const WorldObject& b, const btPersistentManifold& m,
                          std::unordered_map<std::uint64_t, std::size_t>& fresh, PairSet& nowKeys);
    void removeFromWorld(WorldObject& wo);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    // Creation order, so that two identical runs build identical worlds.
    std::vector<std::unique_ptr<ObjectRecord>> records_;
    std::unordered_map<std::uint64_t, ObjectRecord*> byOwner_;
    std::uint32_t nextId_ = 1;

    std::vector<PendingEvent> pending_;
    std::vector<TriggerPair> triggerPairs_;  // overlapping at the last step
    PairSet triggerKeys_;
    PairSet solidKeys_;  // touching at the last step
};

}  // namespace eng
