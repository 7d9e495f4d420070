// Transform math and the parent/child links.
#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

// Stores placement as local values and derives the world matrix from them on demand, through the
// chain of parents. Setters mark the node and its descendants dirty, and localToWorld rebuilds
// what is dirty, parents first. World setters convert their argument into the parent's space and
// go through the local setters. Reparenting reads the world placement, changes the links and then
// solves for new local values.
glm::quat quatFromEuler(const glm::vec3& d) {
    // Z first, then X, then Y, so that a 2D z rotation is exact on its own.
    glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    glm::mat4 m = glm::mat4_cast(q);
    float x, y, z;
    // The extraction order must mirror the Y * X * Z product in quatFromEuler, or angles would not
    // survive a round trip.
    glm::extractEulerAngleYXZ(m, y, x, z);
    // Brings an angle into [0, 360): -90 becomes 270. Values just under 360 snap to 0, so rounding
    // noise such as -0.0001 reads as 0 and not as 359.9999.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg > 359.9995f) deg = 0;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::markDirty() const {
    // Stopping here is sound because a dirty node's descendants are already dirty: rebuilding a
    // child rebuilds its parents first, so a clean node never sits under a dirty one.
    if (dirty_) return;
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

void Transform::setLocalRotation(const glm::quat& q) {
    // Kept at unit length, since the matrix conversion and the products in rotation() expect a
    // pure rotation.
    localRotation_ = glm::normalize(q);
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }
glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Read right to left: a point is scaled, then rotated, then moved, and only then taken
        // through the parent's matrix.
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

void Transform::setPosition(const glm::vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

// Multiplies the quaternions up the chain rather than reading the matrix, so scale does not
// distort the result.
glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent * local, so local is inverse(parent) * world: under a parent turned
    // 30 degrees about z, a wanted 90 gives a local 60.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1)); }
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
}
glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

void Transform::translate(const glm::vec3& delta) { setPosition(position() + delta); }
// Multiplying on the right is what makes the turn happen about the object's own axes.
void Transform::rotate(const glm::vec3& d) { setLocalRotation(localRotation_ * quatFromEuler(d)); }

int Transform::siblingIndex() const {
    if (!parent_) return owner_.rootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, so the index counts among the remaining siblings: with four
    // children, index 9 becomes 3, the last place.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, this);
    owner_.engine().treeChanged();
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// Only cuts the links. The local values and the dirty flag are left as they are, so setParent
// updates them afterwards.
void Transform::detach() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(this))) return;  // would make a cycle
    // World values and the active state must be read before detach, while the old parent still
    // defines them.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    detach();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (keepWorld) {
        glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1);
        // World scale 6 under a parent of scale 2 gives local 3. A zero parent component has no
        // quotient, so the world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        localRotation_ = parent ? glm::normalize(glm::inverse(parent->rotation()) * wr) : wr;
        localPosition_ = parent ? parent->inverseTransformPoint(wp) : wp;
    }
    // Needed even when the local values did not change, because the cached matrix was built
    // through the old parent.
    dirty_ = true;
    for (auto* c : children_) c->markDirty();
    owner_.parentChanged(wasActive);
}

}  // namespace eng
