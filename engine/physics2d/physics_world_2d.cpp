// The Box2D world behind Physics2D: building bodies, shapes and joints for
// the components, the transform sync around each step, and contact events.
#include "engine/physics2d/physics_world_2d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/polygon_split_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/physics2d/shape_list_2d.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

namespace {

// Solver iterations that step passes to b2World::Step. Higher counts make stacks and joints
// stiffer and cost more time in each step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDefaultGravity = -9.81f;  // m/s²
constexpr float kMinEdge = b2_linearSlop;  // metres; Box2D welds shorter edges away
constexpr float kMinRadius = 0.5f * b2_linearSlop;
constexpr float kMaxRayDistance = 1.0e5f;  // metres: an endless ray stops here
// Below this the x and y parts of a quaternion count as float noise, and zAngle treats the
// rotation as a pure turn about z.
constexpr float kQuatTiltEpsilon = 1e-7f;
constexpr int kLayerCount = 32;

b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 toGlm(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Brings a layer into 0..31 so it can index layerMasks_ and serve as a shift count: -1 becomes 0
// and 40 becomes 31.
int clampLayer(int layer) { return std::clamp(layer, 0, kLayerCount - 1); }

// Null for bodies that carry no Rigidbody2D: the ground body, a collider's own body, and a body
// waiting in deferredBodies_, whose pointer has been zeroed.
Rigidbody2D* rigidbodyOf(b2Body* body) { return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer); }

// The angle on screen of a rotation, and the x/y part a 2D body leaves alone
// (a flipped sprite turned about y). Rotations are tilt * z-turn, matching
// the transform's Euler order.
float zAngle(const glm::quat& q, glm::quat& tilt, bool& tilted) {
    // With no x or y part the angle follows directly from the half-angle form. For a quarter turn
    // z = w = 0.7071, atan2 gives pi/4, and doubling gives pi/2. The result can lie outside
    // -pi..pi, which Box2D accepts.
    if (std::abs(q.x) < kQuatTiltEpsilon && std::abs(q.y) < kQuatTiltEpsilon) {
        tilt = glm::quat(1, 0, 0, 0);
        tilted = false;
        return 2.0f * std::atan2(q.z, q.w);
    }
    glm::vec3 e = eulerFromQuat(q);
    // The z angle is taken out here and goes to Box2D. pullTransforms multiplies the tilt back in
    // front of the simulated turn, so the order tilt * turn must stay the same in both places.
    tilt = quatFromEuler({e.x, e.y, 0});
    tilted = true;
    return glm::radians(e.z);
}

// Scale is applied first, then rotation, then translation, so a product of these from parent to
// child maps child points into the parent's frame.
glm::mat4 localMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1), t.localScale());
}

// A collider's placement in its body object's frame (before that object's
// own scale), from local values only, so it is exact whatever the body does.
// All zeros when the body's object is no longer above the collider.
glm::mat4 relativeMatrix(const GameObject& collider, const GameObject& body) {
    glm::mat4 m(1);
    // Walks up from the collider and puts each parent's matrix on the left. The body's own matrix
    // is left out, so a collider on the body's object gives the identity.
    for (const GameObject* o = &collider; o != &body; o = o->parent()) {
        if (!o) return glm::mat4(0);
        m = localMatrix(o->transform()) * m;
    }
    return m;
}

// Keeps the nearest accepted fixture. Box2D reports fixtures in no particular order, so each
// accepted hit shortens the ray and a later report can only be closer.
struct RayCallback final : b2RayCastCallback {
    std::uint32_t mask;
    bool triggers;
    std::optional<RaycastHit2D> hit;
    RayCallback(std::uint32_t m, bool t) : mask(m), triggers(t) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = PhysicsWorld2D::colliderOf(f);
        // Returning -1 tells Box2D to skip this fixture and go on with the ray at its present
        // length, whereas 0 would end the cast.
        if (!c || (f->IsSensor() && !triggers)) return -1;
        if (((mask >> clampLayer(c->gameObject().layer())) & 1u) == 0) return -1;
        // The distance is a placeholder of 0 because the callback doesn't know the ray's length;
        // raycast fills it in from the fraction.
        hit = RaycastHit2D{toGlm(point), toGlm(normal), 0, fraction, c, rigidbodyOf(f->GetBody())};
        return fraction;  // clip: only closer hits from now on
    }
};

// Collects colliders from a broad-phase box query. The box only proposes candidates; the test
// function decides whether a fixture's real shape matches. The caller must set mask, triggers and
// test before the query runs.
struct QueryCallback final : b2QueryCallback {
    std::uint32_t mask;
    bool triggers;
    std::function<bool(b2Fixture&)> test;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = PhysicsWorld2D::colliderOf(f);
        if (!c || (f->IsSensor() && !triggers)) return true;
        if (((mask >> clampLayer(c->gameObject().layer())) & 1u) == 0) return true;
        // A collider can own several fixtures, such as the pieces of a split polygon. Looking for
        // it in the list first keeps it from being reported twice and saves the shape test.
        if (std::find(found.begin(), found.end(), c) == found.end() && test(*f)) found.push_back(c);
        // True asks Box2D to continue; false would end the query at the first candidate.
        return true;
    }
};

}  // namespace

// The world keeps raw pointers to this object as its listener and filter, so the object must stay
// at one address for as long as the world uses them.
PhysicsWorld2D::PhysicsWorld2D(Engine& /*engine*/) : world_(b2Vec2(0, kDefaultGravity)) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    layerMasks_.fill(0xffffffffu);
    b2BodyDef def;
    // A default body definition gives a static body at the origin. It has no fixtures and serves
    // as the other end of hinges that have no connected body.
    ground_ = world_.CreateBody(&def);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The components are gone by now; the world frees what is left silently.
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
}

// ---- layers and ignored pairs ----

void PhysicsWorld2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        logWarning("Physics2D: layer collision between {} and {} ignored: layers go from 0 to 31", a, b);
        return;
    }
    // The table is kept symmetric. For layers 3 and 5 this changes bit 5 of mask 3 and bit 3 of
    // mask 5, which is why ShouldCollide and layersCollide need to look up just one direction.
    auto set = [&](int x, int y) {
        if (collide)
            layerMasks_[std::size_t(x)] |= 1u << y;
        else
            layerMasks_[std::size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Box2D keeps contacts it has already accepted, so every fixture is marked to have its pairs
    // filtered again under the new table.
    for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld2D::layersCollide(int a, int b) const {
    return (layerMasks_[std::size_t(clampLayer(a))] >> clampLayer(b)) & 1u;
}

// Puts the smaller key first, so (a, b) and (b, a) give the same entry and an ignored pair is
// stored once.
std::pair<std::uint64_t, std::uint64_t> PhysicsWorld2D::pairKey(const Collider2D& a, const Collider2D& b) {
    auto ka = a.slot().key(), kb = b.slot().key();
    return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}

void PhysicsWorld2D::ignoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (ignore)
        ignored_.insert(pairKey(a, b));
    else
        ignored_.erase(pairKey(a, b));
    // Contacts already there are dropped (or made again) at the next step.
    for (b2Fixture* f : a.fixtures_) f->Refilter();
    for (b2Fixture* f : b.fixtures_) f->Refilter();
}

bool PhysicsWorld2D::isIgnoring(const Collider2D& a, const Collider2D& b) const {
    return ignored_.count(pairKey(a, b)) > 0;
}

// Replaces Box2D's own category and mask filtering. It reads layerKey_, which is already clamped,
// instead of asking the game object, so a layer change takes effect when pushTransforms updates
// that key and refilters.
bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    // A fixture without a collider is one waiting to be freed after the step; it must not form new
    // contacts.
    if (!a || !b) return false;
    if (((layerMasks_[std::size_t(a->layerKey_)] >> b->layerKey_) & 1u) == 0) return false;
    return ignored_.empty() || !ignored_.count(pairKey(*a, *b));
}

// ---- what the components ask for ----

void PhysicsWorld2D::bodyChanged(Rigidbody2D& rb) {
    // The flag keeps a component in the queue at most once however many properties change before
    // the next flush. flushPending clears it, and the collider and joint queues work the same way.
    if (rb.queued_) return;
    rb.queued_ = true;
    dirtyBodies_.emplace_back(&rb);
}

void PhysicsWorld2D::colliderChanged(Collider2D& c) {
    if (c.queued_) return;
    c.queued_ = true;
    dirtyColliders_.emplace_back(&c);
}

void PhysicsWorld2D::jointChanged(HingeJoint2D& j) {
    if (j.queued_) return;
    j.queued_ = true;
    dirtyJoints_.emplace_back(&j);
}

void PhysicsWorld2D::queueMove(Rigidbody2D& rb) {
    // The targets themselves live on the component, so queuing it once is enough and a later
    // request before the step replaces the earlier one.
    if (std::find(pendingMoves_.begin(), pendingMoves_.end(), Handle<Rigidbody2D>(&rb)) == pendingMoves_.end())
        pendingMoves_.emplace_back(&rb);
}

void PhysicsWorld2D::bodyTypeChanged(Rigidbody2D& rb) {
    if (!rb.body_) return;
    rb.body_->SetType(toB2(rb.bodyType_));
    // Static bodies are not read back into their transforms. The record has to follow the type, or
    // a body made dynamic would move in Box2D while its object stood still.
    if (rb.record_ >= 0) records_[std::size_t(rb.record_)].readBack = rb.bodyType_ != RigidbodyType2D::Static;
    // SetType makes Box2D recompute the mass from the fixture densities, so the component's mass
    // has to be applied again.
    refreshMass(rb);
}

// Detaches every collider from the body before destroying it, so none keeps pointers to freed
// fixtures. The colliders are queued rather than rebuilt here, and buildCollider then finds what
// they should attach to.
void PhysicsWorld2D::bodyRemoved(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    // Colliders it carried find another body (or one of their own) next step.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = colliderOf(f);
        // A collider with several fixtures turns up once for each. The first visit clears its
        // body_, so the later ones stop here and it is detached just once.
        if (!c || c->body_ != body) continue;
        if (c->looseIndex_ >= 0) {
            Collider2D* last = loose_.back();
            // Removal by moving the last entry into the gap. When the collider is itself the last
            // entry, these lines write its own index back, so the reset to -1 has to come
            // afterwards.
            loose_[std::size_t(c->looseIndex_)] = last;
            last->looseIndex_ = c->looseIndex_;
            loose_.pop_back();
            c->looseIndex_ = -1;
        }
        c->fixtures_.clear();
        c->body_ = nullptr;
        colliderChanged(*c);
    }
    if (rb.record_ >= 0) removeRecord(rb.record_);
    rb.body_ = nullptr;
    destroyBodyNow(body);
}

void PhysicsWorld2D::colliderRemoved(Collider2D& c) {
    clearCollider(c);
    if (!ignored_.empty()) {
        auto key = c.slot().key();
        // Drops every ignored pair that names this collider, on either side, so the set does not
        // keep keys of removed colliders.
        std::erase_if(ignored_, [key](const auto& p) { return p.first == key || p.second == key; });
    }
}

void PhysicsWorld2D::jointRemoved(HingeJoint2D& j) { destroyJoint(j); }

void PhysicsWorld2D::objectDestroyed(GameObject& o) {
    // onDestroy has done this for every woken component; this catches bodies
    // made for a never-woken one (a joint's connected body on an inactive object).
    for (auto& comp : o.components()) {
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()))
            bodyRemoved(*rb);
        else if (auto* c = dynamic_cast<Collider2D*>(comp.get()))
            colliderRemoved(*c);
        else if (auto* j = dynamic_cast<HingeJoint2D*>(comp.get()))
            jointRemoved(*j);
    }
}

// ---- building ----

void PhysicsWorld2D::sync() {
    // The world is locked during its callbacks, when bodies and fixtures can't be created or
    // moved. Pending changes then stay queued for a later call.
    if (world_.IsLocked()) return;
    // Transforms go first because a changed scale, layer or placement can queue colliders, which
    // flushPending then rebuilds in the same call.
    pushTransforms();
    flushPending();
}

void PhysicsWorld2D::flushPending() {
    // The flushing_ flag stops a nested call, made while something is being built, from clearing
    // lists that the outer call is still walking.
    if (world_.IsLocked() || flushing_) return;
    flushing_ = true;
    sweepDeferred();
    // Bodies, then shapes (which may make bodies), then masses, then joints;
    // each list may grow while it is walked.
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i)
        if (Rigidbody2D* rb = dirtyBodies_[i].get()) {
            // Cleared before the work, so that a change made during it can queue the component
            // again; the loop goes by index and size, and reaches entries appended on the way.
            rb->queued_ = false;
            applyBodyState(*rb);
        }
    dirtyBodies_.clear();
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i)
        if (Collider2D* c = dirtyColliders_[i].get()) {
            c->queued_ = false;
            buildCollider(*c);
        }
    dirtyColliders_.clear();
    for (std::size_t i = 0; i < massDirty_.size(); ++i)
        if (Rigidbody2D* rb = massDirty_[i].get()) {
            rb->massDirty_ = false;
            refreshMass(*rb);
        }
    massDirty_.clear();
    for (std::size_t i = 0; i < dirtyJoints_.size(); ++i)
        if (HingeJoint2D* j = dirtyJoints_[i].get()) {
            j->queued_ = false;
            buildJoint(*j);
        }
    dirtyJoints_.clear();
    flushing_ = false;
}

// Returns the existing body or makes one from the component's stored state. Building a collider or
// joint can call this before the body's own queue entry is reached, so it must set up everything
// itself, including the enabled state.
b2Body* PhysicsWorld2D::ensureBody(Rigidbody2D& rb) {
    if (rb.body_) return rb.body_;
    Transform& t = rb.transform();
    glm::quat tilt;
    bool tilted;
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = toB2(glm::vec2(t.position()));
    def.angle = zAngle(t.rotation(), tilt, tilted);
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.fixedRotation_;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = glm::radians(rb.angularVelocity_);
    def.enabled = rb.isActiveAndEnabled() && rb.simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    // body_ is set before the colliders are examined below, since that comparison decides which
    // ones still sit on another body.
    rb.body_ = world_.CreateBody(&def);
    // The record keeps the address of rb.record_ so that removeRecord can update the index when
    // records move.
    rb.record_ = addRecord(rb.body_, t, &rb.record_, rb.bodyType_ != RigidbodyType2D::Static);
    // Colliders below that sat on another body (or their own) move onto this one.
    for (auto* c : rb.gameObject().getComponentsInChildren<Collider2D>(true))
        if (c->body_ != rb.body_ && c->attachedRigidbody() == &rb) colliderChanged(*c);
    for (auto* j : rb.gameObject().getComponents<HingeJoint2D>()) jointChanged(*j);
    if (!rb.massDirty_) {
        rb.massDirty_ = true;
        massDirty_.emplace_back(&rb);
    }
    return rb.body_;
}

void PhysicsWorld2D::applyBodyState(Rigidbody2D& rb) {
    if (rb.isDestroyed()) return;
    b2Body* body = ensureBody(rb);
    bool want = rb.isActiveAndEnabled() && rb.simulated_;
    if (body->IsEnabled() != want) body->SetEnabled(want);
}

// Spreads the component's mass evenly over its solid shapes. At density 1 a shape's mass equals
// its area, so areas 2 and 1 with a mass of 6 give a density of 2 and masses of 4 and 2.
// Overlapping shapes count in full, each on its own.
void PhysicsWorld2D::refreshMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    float area = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    if (area > 0) {
        float density = rb.mass_ / area;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (!f->IsSensor()) f->SetDensity(density);
        // SetDensity alone does not change the body; Box2D takes up mass, centre and inertia from
        // the new densities here.
        body->ResetMassData();
    } else {
        // Edges and triggers only: a point mass that does not turn.
        b2MassData md;
        md.mass = rb.mass_;
        md.center.SetZero();
        md.I = 0;
        body->SetMassData(&md);
    }
}

// Undoes everything buildCollider set up: the refused entry, the loose entry, the fixtures, and
// the collider's own body with its record. It can be called on a collider that has nothing built,
// and leaves it ready to be built again.
void PhysicsWorld2D::clearCollider(Collider2D& c) {
    if (c.refused_) {
        std::erase(refused_, &c);
        c.refused_ = false;
    }
    if (c.looseIndex_ >= 0) {
        Collider2D* last = loose_.back();
        loose_[std::size_t(c.looseIndex_)] = last;
        last->looseIndex_ = c.looseIndex_;
        loose_.pop_back();
        c.looseIndex_ = -1;
    }
    // This has to be read before the fixtures go and body_ is cleared. Losing a shape changes the
    // area the mass is spread over, so the carrying rigidbody needs a new density.
    if (c.body_ && !c.fixtures_.empty() && !c.ownBody_)
        if (Rigidbody2D* rb = rigidbodyOf(c.body_); rb && !rb->massDirty_) {
            rb->massDirty_ = true;
            massDirty_.emplace_back(rb);
        }
    // DestroyFixture does not call SayGoodbye, so fixtures_ is not changed while it is being
    // walked.
    for (b2Fixture* f : c.fixtures_) destroyFixtureNow(f);
    c.fixtures_.clear();
    c.body_ = nullptr;
    if (c.ownBody_) {
        // The record holds a pointer to the body and to ownRecord_, so it leaves the list before
        // the body is destroyed.
        if (c.ownRecord_ >= 0) removeRecord(c.ownRecord_);
        destroyBodyNow(c.ownBody_);
        c.ownBody_ = nullptr;
    }
}

// Rebuilds from scratch each time: old fixtures go first, then the shape is described, placed in
// its body's frame and turned into fixtures. A disabled collider ends up with none. Without a
// Rigidbody2D it gets a static body of its own.
void PhysicsWorld2D::buildCollider(Collider2D& c) {
    clearCollider(c);
    if (c.isDestroyed() || !c.isActiveAndEnabled()) return;
    ShapeList2D shape;
    std::string why;
    auto refuse = [&] {
        logWarning("{} on '{}' has no shape: {}", c.typeInfo().name(), c.gameObject().path(), why);
        c.refused_ = true;
        // Remembers the scale that failed. pushTransforms compares it with the current one and
        // tries again when it changes, since a shape that is too small now may become valid.
        c.scaleKey_ = c.transform().lossyScale();
        refused_.push_back(&c);
    };
    if (!c.describe(shape, why)) return refuse();
    // Set before any fixture exists, because ShouldCollide reads it for the contacts those
    // fixtures will form.
    c.layerKey_ = clampLayer(c.gameObject().layer());
    Transform& t = c.transform();
    Rigidbody2D* rb = c.attachedRigidbody();
    b2Body* body = nullptr;
    glm::mat4 toBody;
    if (rb) {
        body = ensureBody(*rb);
        c.shapeKey_ = relativeMatrix(c.gameObject(), rb->gameObject());
        // Box2D bodies have no scale, so the body's scale is baked into the shape, outermost. A
        // child 2 units to the right on a body scaled by 3 ends up 6 metres from the body's
        // origin.
        toBody = glm::scale(glm::mat4(1), rb->transform().lossyScale()) * c.shapeKey_;
    } else {
        glm::quat tilt;
        bool tilted;
        b2BodyDef def;
        def.position = toB2(glm::vec2(t.position()));
        def.angle = zAngle(t.rotation(), tilt, tilted);
        body = world_.CreateBody(&def);
        c.ownBody_ = body;
        // Position and angle are already in the body itself, so the shape needs just the scale.
        toBody = glm::scale(glm::mat4(1), t.lossyScale());
    }
    if (!makeFixtures(c, *body, shape, toBody, why)) {
        // A refused shape must not leave an empty body behind. No record has been added yet, so
        // destroying the body is enough here.
        if (c.ownBody_) destroyBodyNow(c.ownBody_);
        c.ownBody_ = nullptr;
        return refuse();
    }
    c.body_ = body;
    // Read-back is off: this body follows its object and never moves it.
    if (c.ownBody_) c.ownRecord_ = addRecord(body, t, &c.ownRecord_, false);
    // A collider on a child object can move relative to the body or change layer without the
    // body's record noticing. The loose list makes pushTransforms check these colliders
    // themselves.
    if (rb && &rb->gameObject() != &c.gameObject()) {
        c.looseIndex_ = int(loose_.size());
        loose_.push_back(&c);
    }
    if (rb && !rb->massDirty_) {
        rb->massDirty_ = true;
        massDirty_.emplace_back(rb);
    }
}

// Turns the described shape into fixtures in the body's frame. Returns false with the reason in
// why when nothing usable came out, in which case no fixture has been added.
bool PhysicsWorld2D::makeFixtures(Collider2D& c, b2Body& body, const ShapeList2D& shape, const glm::mat4& toBody,
                                  std::string& why) {
    auto place = [&](glm::vec2 p) { return glm::vec2(toBody * glm::vec4(p, 0, 1)); };
    switch (shape.kind) {
        case ShapeList2D::Kind::Circle: {
            // A circle can't become an ellipse, so the longer of the two transformed axes scales
            // the radius: with scale (2, 3) a radius of 0.5 becomes 1.5.
            float scale = std::max(glm::length(glm::vec2(toBody[0])), glm::length(glm::vec2(toBody[1])));
            b2CircleShape circle;
            circle.m_p = toB2(place(shape.circle.center));
            circle.m_radius = shape.circle.radius * scale;
            // Written as a negated comparison so that a NaN radius is refused too; the second test
            // catches infinity.
            if (!(circle.m_radius >= kMinRadius) || !std::isfinite(circle.m_radius)) {
                why = "its radius is zero";
                return false;
            }
            addFixture(c, body, circle);
            break;
        }
        case ShapeList2D::Kind::Polygon: {
            std::vector<glm::vec2> pts;
            for (auto p : shape.points) pts.push_back(place(p));
            for (auto& piece : splitPolygon(std::move(pts), kMinEdge, why)) {
                // The fixed array relies on splitPolygon returning pieces of at most
                // kMaxPieceVertices points.
                b2Vec2 v[kMaxPieceVertices];
                for (std::size_t i = 0; i < piece.size(); ++i) v[i] = toB2(piece[i]);
                b2PolygonShape poly;
                poly.Set(v, int(piece.size()));
                addFixture(c, body, poly);
            }
            break;
        }
        case ShapeList2D::Kind::Edges: {
            if (shape.points.size() < 2) {
                why = "it needs at least two points";
                return false;
            }
            // Joins neighbouring points in an open line: four points give three edges. To close
            // the outline, the last point has to repeat the first.
            for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
                glm::vec2 a = place(shape.points[i]), b = place(shape.points[i + 1]);
                if (!(glm::distance(a, b) >= kMinEdge)) continue;  // a doubled point
                b2EdgeShape edge;
                edge.SetTwoSided(toB2(a), toB2(b));
                addFixture(c, body, edge);
            }
            if (c.fixtures_.empty()) why = "its segments have no length";
            break;
        }
        case ShapeList2D::Kind::None:
            why = "it describes no shape";
            break;
    }
    return !c.fixtures_.empty();
}

b2Fixture* PhysicsWorld2D::addFixture(Collider2D& c, b2Body& body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    // Friction, bounciness and the trigger flag are copied into the fixture at creation, so a
    // later change on the collider does not show until the fixture is updated or rebuilt.
    def.friction = c.material_.friction;
    def.restitution = c.material_.bounciness;
    def.isSensor = c.isTrigger_;
    def.density = c.isTrigger_ ? 0.0f : 1.0f;  // refreshMass sets the real one
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // Box2D clones the shape here, so callers can pass one that lives on their stack.
    b2Fixture* f = body.CreateFixture(&def);
    c.fixtures_.push_back(f);
    return f;
}

// A collider with several fixtures is visited more than once, but its queued_ flag lets it into
// the queue a single time.
void PhysicsWorld2D::markBodyShapesDirty(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = colliderOf(f)) colliderChanged(*c);
}

void PhysicsWorld2D::buildJoint(HingeJoint2D& j) {
    destroyJoint(j);
    if (j.isDestroyed() || !j.isActiveAndEnabled()) return;
    Rigidbody2D* own = j.gameObject().getComponent<Rigidbody2D>();
    if (!own) {
        logWarning("HingeJoint2D on '{}' needs a Rigidbody2D on its object", j.gameObject().path());
        return;
    }
    Rigidbody2D* other = j.connectedBody_.get();
    // An empty reference means a hinge to the world, while a reference whose target is gone must
    // not silently become one.
    if (!other && j.connectedBody_.ref() != SlotRef{}) return;  // its body went: dropped, logged then
    if (other == own) {
        logWarning("HingeJoint2D on '{}' is connected to its own body", j.gameObject().path());
        return;
    }
    b2Body* b = ensureBody(*own);
    b2Body* a = other ? ensureBody(*other) : ground_;
    glm::vec2 s = glm::vec2(own->transform().lossyScale());
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // Anchors are given in the object's unscaled units and Box2D wants metres in the body's frame:
    // (0.5, 0) on an object scaled by (2, 1) becomes (1, 0).
    def.localAnchorB = toB2(j.anchor_ * s);
    if (j.autoConfigure_) {
        // Picks the point on the other body that coincides with the anchor at this moment, so the
        // joint starts without pulling the two together. Both bodies must already be in their
        // current pose.
        def.localAnchorA = a->GetLocalPoint(b->GetWorldPoint(def.localAnchorB));
        glm::vec2 so = other ? glm::vec2(other->transform().lossyScale()) : glm::vec2(1);
        j.connectedAnchor_ = toGlm(def.localAnchorA) / so;
    } else {
        glm::vec2 so = other ? glm::vec2(other->transform().lossyScale()) : glm::vec2(1);
        def.localAnchorA = toB2(j.connectedAnchor_ * so);
    }
    // The pose at build time counts as joint angle zero, and the limits are measured from it. With
    // B at 30 degrees and A at 10 the reference is 20 degrees. Rebuilding the joint therefore sets
    // a new zero.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.enableLimit = j.useLimits_;
    // Sorted, because Box2D requires the lower limit not to exceed the upper one.
    def.lowerAngle = glm::radians(std::min(j.limits_.x, j.limits_.y));
    def.upperAngle = glm::radians(std::max(j.limits_.x, j.limits_.y));
    def.enableMotor = j.useMotor_;
    def.motorSpeed = glm::radians(j.motorSpeed_);
    def.maxMotorTorque = j.maxMotorTorque_;
    def.collideConnected = j.enableCollision_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    j.joint_ = world_.CreateJoint(&def);
}

void PhysicsWorld2D::destroyJoint(HingeJoint2D& j) {
    if (!j.joint_) return;
    if (world_.IsLocked()) {
        // With the pointer zeroed, SayGoodbye ignores this joint if it gets destroyed along with a
        // body before the sweep reaches it.
        j.joint_->GetUserData().pointer = 0;
        deferredJoints_.push_back(j.joint_);
    } else {
        world_.DestroyJoint(j.joint_);
    }
    j.joint_ = nullptr;
}

// Box2D calls this for joints that disappear because one of their bodies was destroyed, not for
// those passed to DestroyJoint. Clearing joint_ prevents a second destruction of the same joint
// later.
void PhysicsWorld2D::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
    if (!j) return;
    j->joint_ = nullptr;
    if (!j->isDestroyed())
        logInfo("HingeJoint2D on '{}': a body it joins was destroyed; the joint is dropped", j->gameObject().path());
}

void PhysicsWorld2D::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = colliderOf(fixture)) std::erase(c->fixtures_, fixture);
}

void PhysicsWorld2D::destroyBodyNow(b2Body* body) {
    if (!world_.IsLocked()) {
        world_.DestroyBody(body);
        return;
    }
    // Inside a world callback: forget the owners now, free after the step.
    body->GetUserData().pointer = 0;
    // Contacts that still end before the sweep find no collider on these fixtures and raise no
    // event.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
    deferredBodies_.push_back(body);
}

void PhysicsWorld2D::destroyFixtureNow(b2Fixture* f) {
    if (!world_.IsLocked()) {
        f->GetBody()->DestroyFixture(f);
        return;
    }
    f->GetUserData().pointer = 0;
    deferredFixtures_.push_back(f);
}

void PhysicsWorld2D::sweepDeferred() {
    if (world_.IsLocked()) return;
    // Order matters: destroying a body also frees its joints and fixtures, so going through the
    // bodies first would leave dangling pointers in the other two lists.
    for (b2Joint* j : deferredJoints_) world_.DestroyJoint(j);
    for (b2Fixture* f : deferredFixtures_) f->GetBody()->DestroyFixture(f);
    for (b2Body* b : deferredBodies_) world_.DestroyBody(b);
    deferredJoints_.clear();
    deferredFixtures_.clear();
    deferredBodies_.clear();
}

// ---- transform sync ----

int PhysicsWorld2D::addRecord(b2Body* body, Transform& t, int* backIndex, bool readBack) {
    BodyRecord r;
    r.body = body;
    r.transform = &t;
    r.backIndex = backIndex;
    r.readBack = readBack;
    captureRecord(r);
    records_.push_back(r);
    return int(records_.size() - 1);
}

void PhysicsWorld2D::removeRecord(int index) {
    auto i = std::size_t(index);
    *records_[i].backIndex = -1;
    // The last record fills the gap and its owner is told the new index. Removing 1 of 4 moves
    // record 3 into slot 1 and writes 1 through its back pointer.
    if (i + 1 != records_.size()) {
        records_[i] = records_.back();
        *records_[i].backIndex = index;
    }
    records_.pop_back();
}

// Stores both sides of the sync as last seen: the transform for pushTransforms and the Box2D pose
// for pullTransforms. Objects without a parent use local values, which equal their world values.
void PhysicsWorld2D::captureRecord(BodyRecord& r) {
    Transform& t = *r.transform;
    r.parented = t.parent() != nullptr;
    r.position = r.parented ? t.position() : t.localPosition();
    r.rotation = r.parented ? t.rotation() : t.localRotation();
    r.scale = r.parented ? t.lossyScale() : t.localScale();
    zAngle(r.rotation, r.tilt, r.tilted);
    r.layer = t.gameObject().layer();
    r.b2Position = r.body->GetPosition();
    r.b2Angle = r.body->GetAngle();
}

// Moves the body to where its object was put, without sweeping through what lies between. Velocity
// is kept.
void PhysicsWorld2D::teleport(BodyRecord& r, const glm::vec3& pos, const glm::quat& rot, bool parented) {
    float angle = zAngle(rot, r.tilt, r.tilted);
    r.body->SetTransform(b2Vec2(pos.x, pos.y), angle);
    // A sleeping body would otherwise stay asleep at the new place, even with nothing under it.
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    r.position = pos;
    r.rotation = rot;
    r.parented = parented;
    // Taken after SetTransform, so that pullTransforms does not mistake the teleport for movement
    // by the simulation.
    r.b2Position = r.body->GetPosition();
    r.b2Angle = r.body->GetAngle();
}

void PhysicsWorld2D::relayer(BodyRecord& r) {
    GameObject& o = r.transform->gameObject();
    for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = colliderOf(f); c && &c->gameObject() == &o) {
            c->layerKey_ = clampLayer(r.layer);
            f->Refilter();
        }
}

// Finds objects that game code moved, scaled or put on another layer since the last sync. The
// comparisons are exact, which works because pullTransforms stores the very values it reads back
// from the transform.
void PhysicsWorld2D::pushTransforms() {
    for (auto& r : records_) {
        const Transform& t = *r.transform;
        const bool parented = t.parent() != nullptr;
        const glm::vec3 pos = parented ? t.position() : t.localPosition();
        const glm::quat rot = parented ? t.rotation() : t.localRotation();
        if (pos != r.position || rot != r.rotation || parented != r.parented) teleport(r, pos, rot, parented);
        const glm::vec3 scale = parented ? t.lossyScale() : t.localScale();
        if (scale != r.scale) {
            // Scale is baked into the shapes, so a change means rebuilding them; moving the body
            // is not enough.
            r.scale = scale;
            markBodyShapesDirty(*r.body);
        }
        if (const int layer = t.gameObject().layer(); layer != r.layer) {
            r.layer = layer;
            relayer(r);
        }
    }
    for (Collider2D* c : refused_)
        if (c->transform().lossyScale() != c->scaleKey_) colliderChanged(*c);
    for (Collider2D* c : loose_) {
        Rigidbody2D* rb = rigidbodyOf(c->body_);
        // If the body's object is no longer above the collider, relativeMatrix returns all zeros.
        // That can't equal a stored placement, whose last element is 1, so the collider is queued
        // to find its new body.
        if (!rb || relativeMatrix(c->gameObject(), rb->gameObject()) != c->shapeKey_) colliderChanged(*c);
        if (const int layer = clampLayer(c->gameObject().layer()); layer != c->layerKey_) {
            c->layerKey_ = layer;
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
    }
}

// Turns requested moves into velocities that cover the distance in one step, so the body pushes
// what it meets instead of jumping past it. 0.2 m in a step of 0.02 s needs 10 m/s.
void PhysicsWorld2D::startMoves(float dt) {
    moves_.clear();
    for (auto& h : pendingMoves_) {
        Rigidbody2D* rb = h.get();
        if (!rb || !rb->body_) continue;
        b2Body* b = rb->body_;
        // Saves the velocities to restore and starts the target at the present pose, so
        // finishMoves has a position and an angle even when just one of them was requested.
        Move m{b, b->GetLinearVelocity(), b->GetAngularVelocity(), b->GetPosition(), b->GetAngle()};
        if (rb->movePosition_) {
            m.target = toB2(*rb->movePosition_);
            b->SetLinearVelocity((1.0f / dt) * (m.target - b->GetPosition()));
        }
        if (rb->moveRotation_) {
            // Takes the shorter way round. From 10 to 350 degrees the difference is 340, which
            // remainder turns into -20, so the body turns back to -10 instead of almost a full
            // circle.
            float delta = std::remainder(glm::radians(*rb->moveRotation_) - b->GetAngle(), 2.0f * b2_pi);
            m.targetAngle = b->GetAngle() + delta;
            b->SetAngularVelocity(delta / dt);
        }
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
        b->SetAwake(true);
        moves_.push_back(m);
    }
    pendingMoves_.clear();
}

void PhysicsWorld2D::finishMoves() {
    // The step swept the body there; land it exactly and give back the
    // velocity it had before the move.
    for (auto& m : moves_) {
        m.body->SetTransform(m.target, m.targetAngle);
        m.body->SetLinearVelocity(m.velocity);
        m.body->SetAngularVelocity(m.angularVelocity);
    }
    moves_.clear();
}

// Copies simulated poses into the transforms. A body whose pose has not changed since the last
// sync is skipped, so sleeping bodies cost little and their transforms are not touched.
void PhysicsWorld2D::pullTransforms() {
    for (auto& r : records_) {
        if (!r.readBack) continue;
        const b2Vec2& p = r.body->GetPosition();
        const float a = r.body->GetAngle();
        if (p.x == r.b2Position.x && p.y == r.b2Position.y && a == r.b2Angle) continue;
        r.b2Position = p;
        r.b2Angle = a;
        glm::quat q = glm::angleAxis(a, glm::vec3(0, 0, 1));
        if (r.tilted) q = r.tilt * q;
        Transform& t = *r.transform;
        // The simulation knows nothing of depth, so z stays as the object had it.
        const glm::vec3 pos(p.x, p.y, r.position.z);
        if (!r.parented) {
            t.setLocalPosition(pos);
            t.setLocalRotation(q);
            r.position = pos;
            // Read back rather than copied from q, because the setter may store a slightly
            // different value, and pushTransforms would take any difference for a move by game
            // code.
            r.rotation = t.localRotation();
        } else {
            t.setPosition(pos);
            t.setRotation(q);
            // Going through the parent's transform and back rounds the numbers, so what the
            // transform now reports is recorded instead of what was written.
            r.position = t.position();
            r.rotation = t.rotation();
        }
    }
}

// Changes go in before the step and results come out after it. finishMoves has to run before
// pullTransforms, so that objects receive the exact targets. Contact events are only collected
// here; deliverEvents hands them out.
void PhysicsWorld2D::step(float dt) {
    sync();
    startMoves(dt);
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    sweepDeferred();
    finishMoves();
    pullTransforms();
}

// ---- contacts ----

namespace {
// Describes the contact as seen from collider a, so gameObject is the one that a touched. deliver
// swaps the sides for the other receiver.
void fillPair(Collision2D& d, Collider2D& a, Collider2D& b, b2Fixture* fa, b2Fixture* fb) {
    d.collider = &a;
    d.otherCollider = &b;
    d.rigidbody = rigidbodyOf(fa->GetBody());
    d.otherRigidbody = rigidbodyOf(fb->GetBody());
    d.gameObject = &b.gameObject();
}
}  // namespace

// Runs while the world is locked, so it just records the contact; game code hears of it in
// deliverEvents.
void PhysicsWorld2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    Event& e = events_.emplace_back();
    fillPair(e.data, *a, *b, fa, fb);
    if (fa->IsSensor() || fb->IsSensor()) {  // sensor contacts have no points
        e.kind = EventKind::TriggerEnter;
        return;
    }
    e.kind = EventKind::CollisionEnter;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = std::min(contact->GetManifold()->pointCount, kMaxContactPoints2D);
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    // Called before the solver runs: these are the velocities of the touch.
    b2Vec2 rel = bb->GetLinearVelocity() - ba->GetLinearVelocity();
    if (n > 0) rel.SetZero();
    for (int i = 0; i < n; ++i) {
        e.data.points[std::size_t(i)] = {toGlm(wm.points[i]), -toGlm(wm.normal)};  // B pushes A along -normal
        rel += bb->GetLinearVelocityFromWorldPoint(wm.points[i]) - ba->GetLinearVelocityFromWorldPoint(wm.points[i]);
    }
    if (n > 0) rel *= 1.0f / float(n);
    e.data.contactCount = n;
    e.data.relativeVelocity = toGlm(rel);
}

// Can also run outside a step, when a fixture or body with live contacts is destroyed. The event
// then waits in events_ for the next delivery.
void PhysicsWorld2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return;
    Event& e = events_.emplace_back();
    fillPair(e.data, *a, *b, fa, fb);
    e.kind = (fa->IsSensor() || fb->IsSensor()) ? EventKind::TriggerExit : EventKind::CollisionExit;
    e.data.relativeVelocity = toGlm(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
}

void PhysicsWorld2D::deliverEvents() {
    if (events_.empty()) return;
    // Handlers may end contacts (destroying at once): those land in events_
    // for the next delivery, not in the list being walked.
    std::swap(events_, delivering_);
    for (const Event& e : delivering_) {
        deliver(e.data, e.kind, false);
        deliver(e.data, e.kind, true);
    }
    delivering_.clear();
}

// Sends one event to one side of the contact. The colliders are held by handle, so an event whose
// collider has gone since it was recorded is dropped.
void PhysicsWorld2D::deliver(const Collision2D& d, EventKind kind, bool flipped) {
    Collider2D* self = (flipped ? d.otherCollider : d.collider).get();
    Collider2D* other = (flipped ? d.collider : d.otherCollider).get();
    if (!self || !other || self->isDestroyed() || other->isDestroyed()) return;
    Collision2D view = d;
    if (flipped) {
        std::swap(view.collider, view.otherCollider);
        std::swap(view.rigidbody, view.otherRigidbody);
        view.gameObject = &other->gameObject();
        // The stored normal points towards the first collider. Negating it, and the relative
        // velocity, makes both read the same way for whichever side receives them.
        for (auto& p : view.points) p.normal = -p.normal;
        view.relativeVelocity = -view.relativeVelocity;
    }
    GameObject* o = &self->gameObject();
    sendTo(o, kind, view, *other);
    // A rigidbody's object also hears about contacts of colliders on its children. The comparison
    // keeps it from being told twice when the collider sits on the same object.
    if (Rigidbody2D* rb = view.rigidbody.get(); rb && &rb->gameObject() != o && !rb->isDestroyed())
        sendTo(&rb->gameObject(), kind, view, *other);
}

void PhysicsWorld2D::sendTo(GameObject* o, EventKind kind, const Collision2D& view, Collider2D& other) {
    if (!o->activeInHierarchy() || o->isDestroyed()) return;
    // Handlers may add components or destroy things: walk a copy, by handle.
    const std::size_t base = scratch_.size();
    for (auto& c : o->components()) scratch_.emplace_back(c.get());
    Handle<Collider2D> otherHandle(&other);
    for (std::size_t i = base; i < scratch_.size(); ++i) {
        Component* c = scratch_[i].get();
        Collider2D* oc = otherHandle.get();
        // Checked before each component, since an earlier handler may have destroyed the other
        // collider; the remaining components then get no call.
        if (!oc || oc->isDestroyed()) break;
        if (!c || c->isDestroyed()) continue;
        switch (kind) {
            case EventKind::CollisionEnter:
                c->onCollisionEnter2D(view);
                break;
            case EventKind::CollisionExit:
                c->onCollisionExit2D(view);
                break;
            case EventKind::TriggerEnter:
                c->onTriggerEnter2D(*oc);
                break;
            case EventKind::TriggerExit:
                c->onTriggerExit2D(*oc);
                break;
        }
    }
    scratch_.resize(base);
}

// ---- queries ----

std::optional<RaycastHit2D> PhysicsWorld2D::raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                                    std::uint32_t mask, bool includeTriggers) {
    const float len = glm::length(direction);
    // The negated test also catches NaN, which would otherwise reach Box2D as a ray end.
    if (!(len > 0) || !std::isfinite(len)) {
        logWarning("Physics2D raycast: the direction ({}, {}) has no length", direction.x, direction.y);
        return std::nullopt;
    }
    if (!(distance > 0)) return std::nullopt;
    // Makes an infinite distance finite, because the ray's end point is computed from it.
    distance = std::min(distance, kMaxRayDistance);
    sync();
    const glm::vec2 dir = direction / len;
    RayCallback cb(mask, includeTriggers);
    world_.RayCast(&cb, toB2(origin), toB2(origin + dir * distance));
    // Box2D reports how far along the ray the hit lies: a fraction of 0.25 on a ray of 20 m is 5
    // m.
    if (cb.hit) cb.hit->distance = cb.hit->fraction * distance;
    return cb.hit;
}

// Searches a tiny box around the point, then tests the real shapes. Edge shapes have no inside and
// Box2D's TestPoint is false for them, so colliders made of edges are not found this way.
std::vector<Collider2D*> PhysicsWorld2D::collidersAt(glm::vec2 point, std::uint32_t mask, bool includeTriggers) {
    sync();
    QueryCallback cb;
    cb.mask = mask;
    cb.triggers = includeTriggers;
    const b2Vec2 p = toB2(point);
    cb.test = [p](b2Fixture& f) { return f.TestPoint(p); };
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_.QueryAABB(&cb, box);
    return std::move(cb.found);
}

std::vector<Collider2D*> PhysicsWorld2D::collidersInCircle(glm::vec2 center, float radius, std::uint32_t mask,
                                                           bool includeTriggers) {
    if (!(radius > 0)) return {};
    sync();
    b2CircleShape circle;
    circle.m_p.SetZero();
    circle.m_radius = radius;
    // The circle's centre is at its own origin and this transform puts it in the world, for both
    // the overlap test and the bounding box.
    b2Transform xf(toB2(center), b2Rot(0));
    QueryCallback cb;
    cb.mask = mask;
    cb.triggers = includeTriggers;
    cb.test = [&](b2Fixture& f) {
        for (int child = 0; child < f.GetShape()->GetChildCount(); ++child)
            if (b2TestOverlap(&circle, 0, f.GetShape(), child, xf, f.GetBody()->GetTransform())) return true;
        return false;
    };
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    world_.QueryAABB(&cb, box);
    return std::move(cb.found);
}

}  // namespace eng
