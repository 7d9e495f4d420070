// The Bullet world: building collision objects from colliders, syncing them
// with transforms, stepping, and turning manifolds into events.
#include "engine/physics3d/bullet_world.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Keeps one record per game object that has colliders or a rigidbody and turns it into Bullet
// objects: solid colliders share one body, while a trigger gets an object of its own. Collider
// changes only mark the record dirty; flush() rebuilds it before the next step, ray or bodyFor()
// call. A step copies moved transforms in, simulates, copies awake dynamic bodies back out, then
// compares the manifolds with the last step's pairs and queues events. deliver() hands those to
// the components in a separate call, so no handler runs inside the simulation.
constexpr float kGravity = -9.81f;       // m/s², along y
constexpr float kMinExtent = 1e-5f;      // m: a shape thinner than this is refused
constexpr float kBoxMargin = 0.04f;      // m: Bullet's default collision margin
constexpr float kMarginFraction = 0.1f;  // small boxes get a margin this share of their half size
constexpr float kMinMass = 1e-4f;        // kg: a dynamic body needs some mass
constexpr float kTouchDistance = 0.01f;  // m: contact points closer than this touch
constexpr float kRayFar = 10000.0f;      // m: how far an endless ray reaches

using bullet::bt;
using bullet::toGlm;
btTransform transformOf(glm::vec3 p, glm::quat q) { return btTransform(bt(q), bt(p)); }

// The same key for a pair whichever side comes first.
std::pair<std::uint64_t, std::uint64_t> pairKey(const Handle<Collider3D>& a, const Handle<Collider3D>& b) {
    const std::uint64_t ka = a.ref().key(), kb = b.ref().key();
    return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}

const WorldObject* worldObjectOf(const btCollisionObject* o) {
    // buildSolid() and buildTrigger() store the WorldObject here; it lives on the heap, so its
    // address holds when ownership moves into the record.
    return o ? static_cast<const WorldObject*>(o->getUserPointer()) : nullptr;
}

// Runs `fn` on every enabled component of an object still in play; the
// component list is copied first, since a handler may add or remove some.
template <class Fn>
void deliverTo(const Handle<GameObject>& target, Fn&& fn) {
    GameObject* o = target.get();
    if (!o || o->isDestroyed() || !o->activeInHierarchy()) return;
    std::vector<Handle<Component>> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& h : comps)
        if (Component* c = h.get(); c && c->enabled() && !c->isDestroyed()) fn(*c);
}

// Unlike deliverTo(), this ignores whether the object is active: an inactive one gets no callback
// itself, but its partner is still told.
bool inPlay(const Handle<GameObject>& h) {
    GameObject* o = h.get();
    return o && !o->isDestroyed();
}
}  // namespace

// Works because buildSolid() adds compound children and `colliders` in the same order. A plain
// shape has no child to name, so one collider, or an index outside the list, gives the first: with
// three colliders, 2 gives the third and -1 the first.
Handle<Collider3D> WorldObject::colliderAt(int childIndex) const {
    if (colliders.empty()) return {};
    if (colliders.size() == 1 || childIndex < 0 || childIndex >= int(colliders.size())) return colliders.front();
    return colliders[std::size_t(childIndex)];
}

namespace {
// Bullet's default pools (4,096 manifolds and algorithms) are sized for big
// worlds and cleared at creation, a cost every scene load paid. The game's
// worlds hold a few dozen colliders; a pool that runs out falls back to the
// heap, so a small one changes nothing but the start.
constexpr int kManifoldPoolSize = 256;
constexpr int kAlgorithmPoolSize = 256;

btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    return info;
}
}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(smallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(btVector3(0, kGravity, 0));
}

// Takes the objects out while the Bullet world still exists, since it holds raw pointers to them.
// Rigidbody components can outlive this world, so their body pointers are cleared.
BulletWorld::~BulletWorld() {
    for (auto& r : records_) teardown(*r);
    for (auto& r : records_)
        if (Rigidbody* rb = r->rigidbody.get()) rb->body_ = nullptr;
}

glm::vec3 BulletWorld::gravity() const { return toGlm(world_->getGravity()); }

// Bullet passes a new gravity only to awake bodies, so the settings are applied again to each
// rigidbody that has a body. That also wakes it, and a resting body reacts to the change.
void BulletWorld::setGravity(glm::vec3 g) {
    world_->setGravity(bt(g));
    for (auto& r : records_)
        if (Rigidbody* rb = r->rigidbody.get(); rb && r->solid) applySettings(*rb, false);
}

// Returns null for an unknown object unless `create` is set. Records are held by unique_ptr, so
// the raw pointers in byOwner_ stay valid when records_ grows.
ObjectRecord* BulletWorld::record(GameObject& owner, bool create) {
    auto key = owner.slot().key();
    if (auto it = byOwner_.find(key); it != byOwner_.end()) return it->second;
    if (!create) return nullptr;
    auto r = std::make_unique<ObjectRecord>();
    r->owner = &owner;
    ObjectRecord* raw = r.get();
    records_.push_back(std::move(r));
    byOwner_[key] = raw;
    return raw;
}

void BulletWorld::addCollider(Collider3D& c) {
    ObjectRecord* r = record(c.gameObject(), true);
    if (std::find(r->colliders.begin(), r->colliders.end(), Handle<Collider3D>(&c)) == r->colliders.end())
        r->colliders.emplace_back(&c);
    r->dirty = true;
}

void BulletWorld::removeCollider(Collider3D& c) {
    ObjectRecord* r = record(c.gameObject(), false);
    if (!r) return;
    std::erase_if(r->colliders, [&](const Handle<Collider3D>& h) { return h.get() == &c || !h; });
    // Rebuilt before the next step or ray, so nothing can hit it any more.
    r->dirty = true;
}

void BulletWorld::colliderChanged(Collider3D& c) {
    if (ObjectRecord* r = record(c.gameObject(), false)) r->dirty = true;
}

void BulletWorld::addRigidbody(Rigidbody& rb) {
    ObjectRecord* r = record(rb.gameObject(), true);
    r->rigidbody = &rb;
    r->dirty = true;
}

// Ignored unless `rb` is the one on record, so a late removal cannot take down its successor. The
// body goes at once; solid colliders left on the object come back as a static body at the next
// flush.
void BulletWorld::removeRigidbody(Rigidbody& rb) {
    ObjectRecord* r = record(rb.gameObject(), false);
    if (!r || r->rigidbody.get() != &rb) return;
    teardown(*r);
    r->rigidbody.reset();
    r->dirty = true;
    rb.body_ = nullptr;
}

void BulletWorld::removeObject(GameObject& o) {
    auto it = byOwner_.find(o.slot().key());
    if (it == byOwner_.end()) return;
    ObjectRecord* r = it->second;
    teardown(*r);
    if (Rigidbody* rb = r->rigidbody.get()) rb->body_ = nullptr;
    byOwner_.erase(it);
    std::erase_if(records_, [r](const std::unique_ptr<ObjectRecord>& p) { return p.get() == r; });
}

// Flushes first, so a rigidbody added since the last step has its body right away. The pointer
// lasts only until the next rebuild or removal, so fetch it again instead of keeping it.
btRigidBody* BulletWorld::bodyFor(Rigidbody& rb) {
    ObjectRecord* r = record(rb.gameObject(), false);
    if (!r || r->rigidbody.get() != &rb) return nullptr;
    flush(*r);
    return r->solid ? r->solid->body() : nullptr;
}

// Scale is built into the shapes, so a changed scale needs a rebuild just as a dirty record does.
void BulletWorld::flush(ObjectRecord& r) {
    GameObject* owner = r.owner.get();
    if (!owner) return;
    if (owner->transform().lossyScale() != r.builtScale) r.dirty = true;
    if (r.dirty) rebuild(r);
}

void BulletWorld::removeFromWorld(WorldObject& wo) {
    if (!wo.object) return;
    if (btRigidBody* b = wo.body())
        world_->removeRigidBody(b);
    else
        world_->removeCollisionObject(wo.object.get());
}

// Objects leave the world before they are freed, as Bullet keeps raw pointers to them. The
// velocities go into the rigidbody's pending fields, from which buildSolid() starts the next body.
// `dirty` is left alone, so a caller that wants a rebuild sets it.
void BulletWorld::teardown(ObjectRecord& r) {
    if (r.solid) {
        removeFromWorld(*r.solid);
        if (Rigidbody* rb = r.solid->rigidbody.get()) {
            // What the body was doing, for when it comes back.
            rb->pendingVelocity_ = toGlm(r.solid->body()->getLinearVelocity());
            rb->pendingAngularVelocity_ = toGlm(r.solid->body()->getAngularVelocity());
            rb->body_ = nullptr;
        }
        r.solid.reset();
    }
    for (auto& t : r.triggers) removeFromWorld(*t);
    r.triggers.clear();
}

// Sizes are made positive, so a mirrored object gets the same shape. A sphere cannot be stretched
// and takes the largest axis: radius 0.5 under scale (1, 2, 3) becomes 1.5. Null means the shape
// was too thin, and callers go on without it.
std::unique_ptr<btCollisionShape> BulletWorld::makeShape(Collider3D& c, glm::vec3 scale) const {
    scale = glm::abs(scale);
    if (c.shape() == Collider3D::Shape::Box) {
        glm::vec3 half = glm::abs(static_cast<BoxCollider&>(c).size() * scale) * 0.5f;
        if (std::min({half.x, half.y, half.z}) < kMinExtent) {
            logOnce(LogLevel::Warning,
                    fmt::format("BoxCollider on '{}' has a zero size; it is left out of the 3D world",
                                c.gameObject().path()));
            return nullptr;
        }
        auto box = std::make_unique<btBoxShape>(bt(half));
        // From a smallest half size of 0.4 m up the default margin applies; below that it shrinks
        // with the box, so 0.1 m gets 0.01 m. The outer size stays the same, since Bullet takes a
        // box's margin from its inside.
        box->setMargin(std::min(kBoxMargin, kMarginFraction * std::min({half.x, half.y, half.z})));
        return box;
    }
    float r = std::abs(static_cast<SphereCollider&>(c).radius()) * std::max({scale.x, scale.y, scale.z});
    if (r < kMinExtent) {
        logOnce(LogLevel::Warning,
                fmt::format("SphereCollider on '{}' has a zero radius; it is left out of the 3D world",
                            c.gameObject().path()));
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

// Replaces the record's Bullet objects using the current colliders, scale and rigidbody. The
// velocities are read before teardown() frees the old body, and builtScale is set before the build
// functions run because they size the shapes from it.
void BulletWorld::rebuild(ObjectRecord& r) {
    GameObject* owner = r.owner.get();
    if (!owner) return;
    // A body rebuilt for a new shape keeps moving as it did.
    glm::vec3 velocity{0}, spin{0};
    bool hadBody = r.solid && r.solid->body();
    if (hadBody) {
        velocity = toGlm(r.solid->body()->getLinearVelocity());
        spin = toGlm(r.solid->body()->getAngularVelocity());
    }
    teardown(r);
    r.dirty = false;
    r.builtScale = owner->transform().lossyScale();
    // Dead handles go first, since the loop below uses each pointer without a check.
    std::erase_if(r.colliders, [](const Handle<Collider3D>& h) { return !h; });

    std::vector<Collider3D*> solids;
    for (auto& h : r.colliders) {
        Collider3D* c = h.get();
        if (c->isTrigger())
            buildTrigger(r, *c);
        else
            solids.push_back(c);
    }
    buildSolid(r, solids);
    if (hadBody && r.solid && r.solid->body()) {
        r.solid->body()->setLinearVelocity(bt(velocity));
        r.solid->body()->setAngularVelocity(bt(spin));
    }
}

// Without a rigidbody the body keeps mass 0 and is static; otherwise applySettings() sets it up. A
// rigidbody with no colliders, or with every shape refused, still gets a body with an empty shape,
// so rb->body_ is set.
void BulletWorld::buildSolid(ObjectRecord& r, const std::vector<Collider3D*>& solids) {
    Rigidbody* rb = r.rigidbody.get();
    if (solids.empty() && !rb) return;
    GameObject& owner = *r.owner.get();
    auto wo = std::make_unique<WorldObject>();
    // solidKeys_ goes by this id, so a contact that lasts through a rebuild counts as a new enter.
    // Trigger pairs go by collider handle and carry on.
    wo->id = nextId_++;
    wo->owner = &owner;
    wo->rigidbody = rb;
    wo->moving = rb != nullptr;

    glm::vec3 scale = r.builtScale;
    std::vector<std::pair<std::unique_ptr<btCollisionShape>, Collider3D*>> parts;
    for (Collider3D* c : solids)
        if (auto s = makeShape(*c, scale)) parts.emplace_back(std::move(s), c);
    if (parts.empty() && !rb) return;  // every shape was refused

    btCollisionShape* root = nullptr;
    if (parts.empty()) {
        wo->shapes.push_back(std::make_unique<btEmptyShape>());
        root = wo->shapes.back().get();
    } else if (parts.size() == 1 && parts[0].second->center() == glm::vec3(0)) {
        // A shape has no offset of its own, so only a lone collider centred on the object can be
        // the root; anything else needs a compound.
        wo->colliders.emplace_back(parts[0].second);
        wo->shapes.push_back(std::move(parts[0].first));
        root = wo->shapes.back().get();
    } else {
        auto compound = std::make_unique<btCompoundShape>();
        for (auto& [shape, c] : parts) {
            // The centre keeps the sign of the scale, so mirroring moves it across: (1, 0, 0)
            // under scale (-2, 1, 1) lands at (-2, 0, 0).
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(c->center() * scale)), shape.get());
            wo->colliders.emplace_back(c);
            // A compound does not own its children, so they are kept alive here.
            wo->shapes.push_back(std::move(shape));
        }
        root = compound.get();
        wo->shapes.push_back(std::move(compound));
    }

    wo->syncedPosition = owner.transform().position();
    wo->syncedRotation = owner.transform().rotation();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, root);
    info.m_startWorldTransform = transformOf(wo->syncedPosition, wo->syncedRotation);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(wo.get());
    btRigidBody* raw = body.get();
    wo->object = std::move(body);
    r.solid = std::move(wo);
    if (rb) {
        rb->body_ = raw;
        // Must come before addRigidBody(), which picks the collision group and gravity from the
        // body's flags.
        applySettings(*rb, false);
        raw->setLinearVelocity(bt(rb->pendingVelocity_));
        raw->setAngularVelocity(bt(rb->pendingAngularVelocity_));
    }
    world_->addRigidBody(raw);
}

// A trigger is a bare collision object, which the simulation does not move; syncFromTransforms()
// carries it along with its owner. The offset is applied inside the owner's rotation, so an
// off-centre trigger swings round with the object.
void BulletWorld::buildTrigger(ObjectRecord& r, Collider3D& c) {
    auto shape = makeShape(c, r.builtScale);
    if (!shape) return;
    GameObject& owner = *r.owner.get();
    auto wo = std::make_unique<WorldObject>();
    wo->id = nextId_++;
    wo->owner = &owner;
    wo->trigger = true;
    wo->moving = r.rigidbody.get() != nullptr;
    wo->colliders.emplace_back(&c);
    wo->offset = c.center() * r.builtScale;
    wo->syncedPosition = owner.transform().position();
    wo->syncedRotation = owner.transform().rotation();
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape.get());
    obj->setWorldTransform(transformOf(wo->syncedPosition, wo->syncedRotation) *
                           btTransform(btQuaternion::getIdentity(), bt(wo->offset)));
    // Overlaps only: contacts are found, but nothing pushes back.
    obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Always awake, so that a body asleep inside the volume stays inside it.
    obj->forceActivationState(DISABLE_DEACTIVATION);
    obj->setUserPointer(wo.get());
    wo->shapes.push_back(std::move(shape));
    world_->addCollisionObject(obj.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    wo->object = std::move(obj);
    r.triggers.push_back(std::move(wo));
}

// With `kindChanged` the body leaves the world and is added again at the end, because Bullet sorts
// bodies into static and moving ones on entry; its velocities and forces are cleared on the way.
// buildSolid() passes false, as its body is not in the world yet.
void BulletWorld::applySettings(Rigidbody& rb, bool kindChanged) {
    btRigidBody* b = rb.body_;
    if (!b) return;
    if (kindChanged) world_->removeRigidBody(b);
    const bool kinematic = rb.isKinematic_;
    float mass = kinematic ? 0.0f : std::max(rb.mass_, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b->setMassProps(mass, inertia);
    // Read after setMassProps(), which marks a body of mass 0 as static; a kinematic body must
    // lose that flag again and carry only its own.
    int flags =
        b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    b->updateInertiaTensor();

    const bool gravity = rb.useGravity_ && !kinematic;
    // Without the flag Bullet would write the world's gravity into the body when it is added,
    // undoing a false useGravity_. setGravity() scales by the mass, so it has to follow
    // setMassProps().
    b->setFlags(gravity ? b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(gravity ? world_->getGravity() : btVector3(0, 0, 0));

    // A set bit gives factor 0, which cancels forces and impulses along that axis: FreezePositionY
    // alone gives (1, 0, 1).
    auto factor = [&](int x, int y, int z) {
        return btVector3(rb.constraints_ & x ? 0.0f : 1.0f, rb.constraints_ & y ? 0.0f : 1.0f,
                         rb.constraints_ & z ? 0.0f : 1.0f);
    };
    namespace C = RigidbodyConstraints;
    b->setLinearFactor(factor(C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    b->setAngularFactor(factor(C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    // Drag as a rate: velocity decays like exp(-drag * t).
    b->setDamping(1.0f - std::exp(-std::max(rb.drag_, 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag_, 0.0f)));

    // activate() cannot clear DISABLE_DEACTIVATION, so a body turned from kinematic to dynamic is
    // forced back to ACTIVE_TAG; otherwise it would never fall asleep.
    if (kinematic)
        b->forceActivationState(DISABLE_DEACTIVATION);
    else if (b->getActivationState() == DISABLE_DEACTIVATION)
        b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
    if (kindChanged) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->clearForces();
        // Bullet measures a kinematic body's velocity from the interpolation pose, so an old one
        // would look like a jump in the first step after the switch.
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        world_->addRigidBody(b);
    }
}

// Rebuilds what is dirty, then moves the objects whose transform differs from the pose last
// synced. syncToTransforms() stores the pose it wrote, so a body's own motion is not mistaken for
// a move made by code.
void BulletWorld::syncFromTransforms() {
    for (auto& rp : records_) {
        ObjectRecord& r = *rp;
        flush(r);
        GameObject* owner = r.owner.get();
        if (!owner) continue;
        glm::vec3 p = owner->transform().position();
        glm::quat q = owner->transform().rotation();
        if (WorldObject* s = r.solid.get()) {
            btRigidBody* b = s->body();
            // Taken before the solver changes it, so a collision event reports the speed of the
            // impact and not the one after the bounce.
            if (b) s->preStepVelocity = toGlm(b->getLinearVelocity());
            if (p != s->syncedPosition || q != s->syncedRotation) {
                // Kinematic bodies get their velocity from this move; dynamic
                // ones are teleported.
                b->setWorldTransform(transformOf(p, q));
                if (!b->isKinematicObject()) b->setInterpolationWorldTransform(b->getWorldTransform());
                b->activate();
                s->syncedPosition = p;
                s->syncedRotation = q;
            }
        }
        for (auto& t : r.triggers)
            if (p != t->syncedPosition || q != t->syncedRotation) {
                t->object->setWorldTransform(transformOf(p, q) *
                                             btTransform(btQuaternion::getIdentity(), bt(t->offset)));
                t->syncedPosition = p;
                t->syncedRotation = q;
            }
    }
}

// Static and kinematic bodies are led by their transforms, and a sleeping one has not moved, so
// only awake dynamic bodies are copied.
void BulletWorld::syncToTransforms() {
    for (auto& rp : records_) {
        WorldObject* s = rp->solid.get();
        if (!s) continue;
        btRigidBody* b = s->body();
        GameObject* owner = rp->owner.get();
        if (!owner || !b || b->isStaticOrKinematicObject() || !b->isActive()) continue;
        const btTransform& t = b->getWorldTransform();
        owner->transform().setPosition(toGlm(t.getOrigin()));
        owner->transform().setRotation(toGlm(t.getRotation()));
        // Read back from the transform, not from Bullet: a parent can round the values, and the
        // exact comparison in syncFromTransforms() would take the difference for a move.
        s->syncedPosition = owner->transform().position();
        s->syncedRotation = owner->transform().rotation();
    }
}

void BulletWorld::step(float dt) {
    syncFromTransforms();
    // One step of exactly dt: the engine already runs a fixed step.
    world_->stepSimulation(dt, 0, dt);
    syncToTransforms();
    findEvents();
}

// Records the collider pair behind a contact point, once per step however many points it has. A
// pair missing from the last step's triggerKeys_ queues an enter; one already there stays silent.
void BulletWorld::noteTriggerPair(const WorldObject& a, const WorldObject& b, const btManifoldPoint& pt,
                                  std::vector<TriggerPair>& now, PairSet& nowKeys) {
    Handle<Collider3D> ca = a.colliderAt(pt.m_index0), cb = b.colliderAt(pt.m_index1);
    if (!ca || !cb) return;
    const auto key = pairKey(ca, cb);
    if (!nowKeys.insert(key).second) return;
    now.push_back({ca, cb, a.owner, b.owner});
    if (!triggerKeys_.count(key)) {
        PendingEvent e;
        e.kind = PendingEvent::Kind::TriggerEnter;
        e.a = ca;
        e.b = cb;
        e.objectA = a.owner;
        e.objectB = b.owner;
        pending_.push_back(std::move(e));
    }
}

// Solids are tracked per object pair, not per collider, so a compound landing on three of its
// boxes gives one enter. `fresh` maps a new pair to its event's index in pending_, and further
// manifolds of the same step add their points to it.
void BulletWorld::noteSolidContact(const WorldObject& a, const WorldObject& b, const btPersistentManifold& m,
                                   std::unordered_map<std::uint64_t, std::size_t>& fresh, PairSet& nowKeys) {
    const std::pair<std::uint64_t, std::uint64_t> ids{std::min(a.id, b.id), std::max(a.id, b.id)};
    nowKeys.insert(ids);
    if (solidKeys_.count(ids)) return;  // touching already
    // Packs both ids into one key: 3 and 5 give 3 * 2^32 + 5. Keys stay distinct as long as the
    // ids fit in 32 bits.
    const std::uint64_t k = (ids.first << 32) | ids.second;
    auto [it, isNew] = fresh.try_emplace(k, pending_.size());
    if (isNew) {
        PendingEvent e;
        e.kind = PendingEvent::Kind::CollisionEnter;
        e.objectA = a.owner;
        e.objectB = b.owner;
        e.bodyA = a.rigidbody;
        e.bodyB = b.rigidbody;
        e.velocityA = a.preStepVelocity;
        e.velocityB = b.preStepVelocity;
        pending_.push_back(std::move(e));
    }
    PendingEvent& e = pending_[it->second];
    // One pair can span several manifolds (compound shapes); keep A's side.
    const bool swapped = e.objectA.ref() != a.owner.ref();
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& pt = m.getContactPoint(i);
        if (pt.getDistance() > kTouchDistance) continue;
        // The first touching point names the two colliders for the whole event.
        if (!e.a) {
            e.a = swapped ? b.colliderAt(pt.m_index1) : a.colliderAt(pt.m_index0);
            e.b = swapped ? a.colliderAt(pt.m_index0) : b.colliderAt(pt.m_index1);
        }
        glm::vec3 n = toGlm(pt.m_normalWorldOnB);  // from B toward A
        glm::vec3 mid = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
        e.contacts.push_back({mid, swapped ? -n : n, pt.getDistance()});
    }
}

// Compares this step's touching pairs with the last step's: a new pair queues an enter and a
// vanished trigger pair an exit, while solids report no exit. The new sets replace the old ones
// only at the end, as the comparisons need both.
void BulletWorld::findEvents() {
    std::vector<TriggerPair> nowTriggers;
    PairSet nowTriggerKeys, nowSolidKeys;
    std::unordered_map<std::uint64_t, std::size_t> fresh;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const WorldObject* a = worldObjectOf(m->getBody0());
        const WorldObject* b = worldObjectOf(m->getBody1());
        if (!a || !b || a->owner.ref() == b->owner.ref()) continue;
        const bool trigger = a->trigger || b->trigger;
        // A pair of volumes that nothing moves reports nothing.
        if (trigger && !a->moving && !b->moving) continue;
        // Bullet also keeps contact points for shapes that are merely near. Between solids a gap
        // of 0.005 m counts as touching; a trigger needs a distance of 0 or less.
        const float reach = trigger ? 0.0f : kTouchDistance;
        bool touching = false;
        for (int j = 0; j < m->getNumContacts() && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= reach;
        if (!touching) continue;
        if (!trigger) {
            noteSolidContact(*a, *b, *m, fresh, nowSolidKeys);
            continue;
        }
        for (int j = 0; j < m->getNumContacts(); ++j)
            if (m->getContactPoint(j).getDistance() <= reach)
                noteTriggerPair(*a, *b, m->getContactPoint(j), nowTriggers, nowTriggerKeys);
    }
    for (auto& p : triggerPairs_) {
        if (!p.a || !p.b) continue;  // one side was freed: nobody is left to tell
        if (nowTriggerKeys.count(pairKey(p.a, p.b))) continue;
        PendingEvent e;
        e.kind = PendingEvent::Kind::TriggerExit;
        e.a = p.a;
        e.b = p.b;
        e.objectA = p.objectA;
        e.objectB = p.objectB;
        pending_.push_back(std::move(e));
    }
    triggerPairs_ = std::move(nowTriggers);
    triggerKeys_ = std::move(nowTriggerKeys);
    solidKeys_ = std::move(nowSolidKeys);
}

// The queue is emptied before a handler runs, so a nested call cannot send the same events again.
// Object A is checked again before B is told, because A's handlers may have destroyed it.
void BulletWorld::deliver() {
    auto events = std::move(pending_);
    pending_.clear();
    for (auto& e : events) {
        if (!inPlay(e.objectA) || !inPlay(e.objectB)) continue;
        if (e.kind == PendingEvent::Kind::CollisionEnter) {
            // Each side gets the other's velocity relative to its own: with A at 3 and B at -1
            // along x, A sees -4 and B sees 4.
            Collision3D forA{e.objectB, e.b, e.a, e.bodyB, e.velocityB - e.velocityA, e.contacts};
            Collision3D forB{e.objectA, e.a, e.b, e.bodyA, e.velocityA - e.velocityB, e.contacts};
            // The stored normals point toward A; flipped, they point toward B, so each receiver
            // gets normals facing itself.
            for (auto& c : forB.contacts) c.normal = -c.normal;
            deliverTo(e.objectA, [&](Component& c) { c.onCollisionEnter(forA); });
            if (inPlay(e.objectA)) deliverTo(e.objectB, [&](Component& c) { c.onCollisionEnter(forB); });
            continue;
        }
        const bool enter = e.kind == PendingEvent::Kind::TriggerEnter;
        // The other collider is looked up again for each component, as an earlier handler may have
        // freed it.
        deliverTo(e.objectA, [&](Component& c) {
            if (Collider3D* other = e.b.get()) enter ? c.onTriggerEnter(*other) : c.onTriggerExit(*other);
        });
        if (!inPlay(e.objectA)) continue;
        deliverTo(e.objectB, [&](Component& c) {
            if (Collider3D* other = e.a.get()) enter ? c.onTriggerEnter(*other) : c.onTriggerExit(*other);
        });
    }
}

namespace {
// The nearest hit among the objects the query allows, with the child shape
// that was hit (which collider of a compound).
struct FilteredRay final : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    // Takes the place of Bullet's own group test. Layers outside 0 to 31 are refused before the
    // shift, which would be undefined for them; a mask of 4 admits layer 2 alone.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const WorldObject* wo = worldObjectOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!wo || (wo->trigger && !hitTriggers)) return false;
        GameObject* o = wo->owner.get();
        if (!o || o->isDestroyed()) return false;
        const int layer = o->layer();
        return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports a hit only when it is nearer than the last, so childIndex ends up
        // belonging to the closest. For a compound the triangle index holds the child's number.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    int childIndex = -1;
};
}  // namespace

std::optional<RaycastHit3D> BulletWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                 TriggerQuery triggers) {
    // The direction is normalised below, so distances are in metres whatever its length. A zero
    // direction, or a distance that is 0, negative or NaN, gives no hit.
    float len = glm::length(ray.direction);
    if (len <= 0 || !(maxDistance > 0)) return std::nullopt;
    // Transforms moved since the last step count: a ray sees the scene as it is.
    syncFromTransforms();
    // rayTest() finds candidates by their bounding boxes, so an object moved since the last step
    // would be looked for in its old place.
    world_->updateAabbs();
    float reach = std::min(maxDistance, kRayFar);
    glm::vec3 dir = ray.direction / len;
    btVector3 from = bt(ray.origin), to = bt(ray.origin + dir * reach);
    FilteredRay cb(from, to, layerMask, triggers == TriggerQuery::Collide);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const WorldObject* wo = worldObjectOf(cb.m_collisionObject);
    RaycastHit3D hit;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // The fraction counts along the capped ray: 0.2 of a 50 m reach is 10 m.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = wo->colliderAt(cb.childIndex);
    hit.gameObject = wo->owner;
    hit.rigidbody = wo->trigger ? Handle<Rigidbody>() : wo->rigidbody;
    return hit;
}

// Counts Bullet objects, not game objects: a body with two triggers makes 3. Nothing is flushed,
// so pending changes do not show yet.
std::size_t BulletWorld::objectCount() const {
    std::size_t n = 0;
    for (auto& r : records_) n += (r->solid ? 1 : 0) + r->triggers.size();
    return n;
}

}  // namespace eng
