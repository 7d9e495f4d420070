// The base of every behaviour attached to a scene object, with the hooks the
// frame calls. See docs/architecture.md for the order in which they run.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/type_info.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace eng {

class Engine;
class GameObject;
class Transform;
class Routine;
struct RoutineId;
struct Collision2D;
class Collider2D;
struct Collision3D;
class Collider3D;
struct PointerEvent;

class Component : public Object {
public:
    ~Component() override;
    virtual const TypeInfo& typeInfo() const = 0;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyRequested_; }

    // This component as a T (its own type, a base class, or an interface it
    // mixes in, registered or not), or null: what dynamic_cast gives, which
    // it asks only the first time a component type is looked at as a T.
    template <class T>
    T* as();
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }

    // Runs an operation bound by name on this component; false when unknown.
    bool call(std::string_view op, const Arg& arg = {});

    // Timed routines owned by this component; they end with it.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}

    // Physics events, delivered after the step that found them.
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D&) {}
    virtual void onTriggerExit2D(Collider2D&) {}
    virtual void onCollisionEnter(const Collision3D&) {}
    virtual void onTriggerEnter(Collider3D&) {}
    virtual void onTriggerExit(Collider3D&) {}

    // Pointer events on this object's collider.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}

    // Pointer events on this screen element.
    virtual void onUiPress(const PointerEvent&) {}
    virtual void onUiRelease(const PointerEvent&) {}
    virtual void onUiDrag(const PointerEvent&) {}
    virtual void onUiEnter(const PointerEvent&) {}
    virtual void onUiExit(const PointerEvent&) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr;
    // The record of this component's most derived type, once added to an
    // object; null (lookups fall back to dynamic_cast) for a class that
    // inherits a registered one without registering itself.
    const TypeInfo* lookupType_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroyRequested_ = false;
};

template <class T>
T* Component::as() {
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
        // Nothing derives from T: a component is one exactly when its type is T.
        if (!lookupType_) return dynamic_cast<T*>(this);
        return lookupType_->lookupKey() == detail::lookupKey<T>() ? static_cast<T*>(this) : nullptr;
    } else {
        if (!lookupType_) return dynamic_cast<T*>(this);
        const std::uint32_t key = detail::lookupKey<T>();
        std::int32_t offset = lookupType_->castOffset(key);
        if (offset == TypeInfo::kUnknown) {
            T* t = dynamic_cast<T*>(this);
            offset = t ? std::int32_t(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(this)) : TypeInfo::kNotA;
            lookupType_->learnCast(key, offset);
            return t;
        }
        if (offset == TypeInfo::kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
    }
}

}  // namespace eng
