// Scene objects: activation cascades, lookups and messages.
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <typeinfo>

namespace eng {

// Construction alone does not list the object anywhere; Engine::createObject adds it to the
// engine's objects and roots.
GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::parent() const { return transform_.parent() ? &transform_.parent()->gameObject() : nullptr; }

GameObject* GameObject::child(std::size_t i) const {
    auto* t = transform_.child(i);
    return t ? &t->gameObject() : nullptr;
}

void GameObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    engine_.treeChanged();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    transform_.setParent(parent ? &parent->transform_ : nullptr, keepWorld);
}

// Keeps roots_ equal to the set of parentless objects; searching first prevents a double entry.
// The caller passes the activity from before the move, so hooks run only if the new parent changed
// it.
void GameObject::parentChanged(bool wasActive) {
    auto& roots = engine_.roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (parent() && it != roots.end()) roots.erase(it);
    if (!parent() && it == roots.end()) roots.push_back(this);
    engine_.treeChanged();
    refreshActive();
    if (wasActive != activeInHierarchy_) engine_.hierarchyActiveChanged(*this);
}

// Each object sets its own flag before its children read it. No hooks run here, so by the time
// hierarchyActiveChanged calls them the whole subtree is consistent.
void GameObject::refreshActive() {
    bool now = activeSelf_ && (!parent() || parent()->activeInHierarchy_);
    activeInHierarchy_ = now;
    for (auto* c : transform_.children()) c->gameObject().refreshActive();
}

// Under an inactive parent only activeSelf_ changes: the effective state stays false and no hook
// runs.
void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    engine_.treeChanged();
    refreshActive();
    if (was != activeInHierarchy_) engine_.hierarchyActiveChanged(*this);
}

// Follows the first live child with each name and does not back up: if the first "panel" lacks
// "btnNext", a second "panel" is not tried. Empty parts are skipped, so "a//b" equals "a/b" and an
// empty path gives this object.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto* c : cur->transform_.children())
            if (c->gameObject().name_ == part && !c->gameObject().destroyRequested_) {
                next = &c->gameObject();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent() ? parent()->path() + "/" + name_ : name_; }

// The owner, type record and list entry are set before registerComponent, because that call may
// run awake and onEnable, which can already look the component up.
Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->object_ = this;
    // Lookups trust the type record only for the type it was made for.
    const TypeInfo& type = c->typeInfo();
    // A class that inherits its base's record fails this exact match and keeps lookupType_ unset.
    if (type.cppType() && typeid(*c) == *type.cppType()) c->lookupType_ = &type;
    components_.push_back(std::move(component));
    engine_.treeChanged();
    engine_.registerComponent(c);
    return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeInfo().name() == typeName && !c->isDestroyed()) return c.get();
    return nullptr;
}

// Disabled components and inactive objects receive messages too; only those marked destroyed are
// passed over.
int GameObject::sendMessage(std::string_view op, const Arg& arg) {
    int ran = 0;
    // Index loop: an operation may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->isDestroyed()) continue;
        if (const OpInfo* info = c->typeInfo().op(op)) {
            info->call(*c, arg);
            ++ran;
        }
    }
    if (ran == 0) logWarning("message '{}' sent to '{}': no component of it has that operation", op, path());
    return ran;
}

// Gives -1 for an object that has a parent.
int GameObject::rootIndex() const {
    auto& roots = engine_.roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : int(it - roots.begin());
}

}  // namespace eng
