// A scene object's placement: local position, rotation and scale relative to
// its parent, with world placement derived (and cached) through the parents.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);

    // Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw),
    // as a 2D game reads them: z is the rotation on screen.
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    // The world scale, ignoring any shear a rotated parent would add.
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;
    void translate(const glm::vec3& delta);      // in world space
    void rotate(const glm::vec3& eulerDegrees);  // about local axes

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform* ancestor) const;
    // Moves under a new parent (or to the root with nullptr); keeps the world
    // placement when asked to, else keeps the local values.
    void setParent(Transform* parent, bool keepWorld = true);

private:
    friend class GameObject;
    friend class Engine;
    void markDirty() const;
    void detach();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::mat4 world_{1};
    mutable bool dirty_ = true;
};

// Euler helpers used across the engine (degrees in, degrees out).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace eng
