// A scene object: a name, a tag, a layer, an active flag, a transform,
// ordered children and components.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyRequested_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const;
    std::size_t childCount() const { return transform_.childCount(); }
    GameObject* child(std::size_t i) const;
    void setParent(GameObject* parent, bool keepWorld = true);
    // Finds a descendant by a path of names ("panel/btnNext"), inactive ones included.
    GameObject* find(std::string_view path) const;
    // Path from the scene root, for log lines ("GameUI/PanelTask").
    std::string path() const;

    // Adds a component: awake and onEnable run at once when the object is
    // active (and the scene is not still being built).
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(std::unique_ptr<Component>(new T())));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    Component* addComponent(const TypeInfo& type) { return addComponent(type.create()); }

    // Lookups by type go through Component::as: a type, a base class or an
    // interface; components marked for destruction are skipped.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (T* t = c->template as<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        appendComponents<T>(out);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : transform_.children())
            if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Appends what getComponents would give, without a list of its own.
    template <class T>
    void appendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (T* t = c->template as<T>()) out.push_back(t);
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        appendComponents<T>(out);
        for (auto* c : transform_.children()) c->gameObject().collectInChildren<T>(out, includeInactive);
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the named operation on every component of this object that binds
    // it; an unknown name is logged and skipped. Returns how many ran.
    int sendMessage(std::string_view op, const Arg& arg = {});

    int rootIndex() const;
    bool persistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Transform;
    void parentChanged(bool wasActive);
    void refreshActive();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
