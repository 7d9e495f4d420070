// The engine: object bookkeeping, lifecycle hooks and the frame order.
#include "engine/core/engine.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/localization.h"
#include "engine/store/settings_store.h"
#include "engine/timing/routine.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"

#include <algorithm>
#include <unordered_set>

namespace eng {

namespace {
// Shared by every engine in the process. The first engine built claims it, step() points it at the
// engine being stepped and puts the earlier one back, and the destructor clears it only if it
// still names the engine going away.
Engine* gCurrent = nullptr;
constexpr int kMaxSweepRounds = 16;  // destruction that keeps destroying stops here
}  // namespace

Engine* Engine::current() { return gCurrent; }
void Engine::setCurrent(Engine* engine) { gCurrent = engine; }

// Member order matters: config_ is declared first because the other initialisers read it after the
// parameter has been moved from, and time_ precedes the timer and routine services that keep its
// address. The scene manager is made in the body, since it takes the engine itself and the other
// services then exist.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      timers_(std::make_unique<TimerService>(&time_)),
      tweens_(std::make_unique<TweenService>()),
      routines_(std::make_unique<RoutineScheduler>(&time_)),
      input_(std::make_unique<Input>()),
      locale_(std::make_unique<Localization>(config_.assetDir / "locale")),
      resources_(std::make_unique<Resources>(config_.assetDir)) {
    store_ = config_.dataDir.empty() ? SettingsStore::inMemory() : SettingsStore::open(config_.dataDir);
    scenes_ = std::make_unique<SceneManager>(*this);
    // Without an asset directory there is no locale folder to read, so the language is left unset.
    if (!config_.assetDir.empty() && !config_.language.empty()) locale_->setLanguage(config_.language);
    if (!gCurrent) gCurrent = this;
}

Engine::~Engine() {
    // Objects go first, so that their onDestroy hooks still find every service.
    while (!roots_.empty()) destroyImmediate(roots_.back());
    // Scheduled work is dropped before the subsystems go. gCurrent is cleared last, so code run by
    // these steps can still reach the engine through current().
    routines_->clear();
    tweens_->clear();
    timers_->clear();
    subsystems_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

// The previous store is freed here, so a reference obtained earlier from store() must not be kept
// across this call.
void Engine::setStore(std::unique_ptr<SettingsStore> store) { store_ = std::move(store); }

// A new object is listed as a root first, even when a parent is given; parentChanged takes it out
// of roots_ once it has that parent. The engine keeps ownership, and the returned pointer is valid
// until freeObject runs.
GameObject* Engine::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = obj.get();
    objects_.push_back(std::move(obj));
    roots_.push_back(o);
    treeChanged();
    if (parent) o->setParent(parent, false);
    return o;
}

// Per-frame hooks are read from lookupType_, so a component whose exact type has no matching
// record joins none of the update lists, though it still waits for start. If a build is open, or
// the object is inactive, activation is left to endBuild or hierarchyActiveChanged.
void Engine::registerComponent(Component* c) {
    const FrameHooks hooks = c->lookupType_ ? c->lookupType_->frameHooks() : FrameHooks{};
    if (hooks.update) updaters_.push_back(c);
    if (hooks.fixedUpdate) fixedUpdaters_.push_back(c);
    if (hooks.lateUpdate) lateUpdaters_.push_back(c);
    pendingStart_.push_back(c);
    if (!building() && c->object_->activeInHierarchy()) activate(c);
}

// Can be called repeatedly: awoken_ limits awake to one run, and enabledCalled_ allows one
// onEnable until deactivate resets it. Both flags are set before their hook, so a hook that leads
// back here does not run twice.
void Engine::activate(Component* c) {
    if (c->destroyRequested_ || !c->object_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
    }
    // The conditions are tested again because awake may have disabled or destroyed the component,
    // or switched its object off.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyRequested_ && c->object_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

// Runs onDisable only to match an earlier onEnable. The destroy flag is not tested, so a component
// being destroyed still gets its onDisable.
void Engine::deactivate(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->onDisable();
}

namespace {
void collect(GameObject& o, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}
}  // namespace

// Handles are gathered before any hook runs, because a hook may free objects further down the
// list. Activity is read afresh for each component, so if one hook flips the object back, the
// components after it follow the new state.
void Engine::hierarchyActiveChanged(GameObject& root) {
    if (building()) return;
    std::vector<Handle<GameObject>> objs;
    collect(root, objs);
    for (auto& h : objs) {
        GameObject* o = h.get();
        if (!o) continue;
        // Copy: a hook may add components to this object.
        std::vector<Handle<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& hc : comps) {
            Component* c = hc.get();
            if (!c) continue;
            if (o->activeInHierarchy())
                activate(c);
            else
                deactivate(c);
        }
    }
}

// Builds nest and only the outermost end runs hooks: with building_ at 2, the inner call lowers it
// to 1 and returns. A null root closes the build without waking anything.
void Engine::endBuild(GameObject* root) {
    if (building_ > 0) --building_;
    if (building_ > 0 || !root) return;
    std::vector<Handle<GameObject>> objs;
    collect(*root, objs);
    std::vector<Handle<Component>> comps;
    for (auto& h : objs)
        if (auto* o = h.get())
            for (auto& c : o->components_) comps.emplace_back(c.get());
    // Every awake of the tree runs before any onEnable, so references set up in
    // awake are there when the first onEnable looks.
    for (auto& hc : comps)
        if (Component* c = hc.get(); c && !c->awoken_ && c->object_->activeInHierarchy() && !c->destroyRequested_) {
            c->awoken_ = true;
            c->awake();
        }
    // activate finds awoken_ already set and goes on to onEnable. A disabled component has
    // therefore had awake but gets no onEnable here.
    for (auto& hc : comps)
        if (Component* c = hc.get()) activate(c);
}

// Marks now, frees in sweep(), so pointers held by running hooks stay valid until the end of the
// frame. With a delay nothing is marked until it is due: at time 10 a delay of 2 stores 12, and
// lookups find the object until then. The clock is scaled time, so a time scale of 0 holds the
// countdown.
void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, object, nullptr});
        return;
    }
    // The whole subtree is marked but only its top is queued, since freeObject collects the
    // descendants. Destroying a child afterwards returns early on its flag.
    markDestroyed(*object);
    treeChanged();
    destroyQueue_.emplace_back(object);
}

void Engine::destroy(Component* component, float delay) {
    if (!component || component->destroyRequested_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, nullptr, component});
        return;
    }
    // Only the flag changes here. The component stays in its object and in the update lists, which
    // skip it, until sweep() removes it.
    component->destroyRequested_ = true;
    treeChanged();
    componentDestroyQueue_.emplace_back(component);
}

void Engine::markDestroyed(GameObject& o) {
    o.destroyRequested_ = true;
    for (auto& c : o.components_) c->destroyRequested_ = true;
    for (std::size_t i = 0; i < o.childCount(); ++i) markDestroyed(*o.child(i));
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    // The flag is put on the topmost ancestor, whichever object of the tree was passed in.
    root->persistent_ = true;
}

void Engine::destroyImmediate(GameObject* object) {
    if (!object) return;
    markDestroyed(*object);
    freeObject(object);
}

// Runs in phases: onDisable for the tree, onDestroy, subsystem notices, removal from every list,
// then the actual free. Raw pointers sit in several lists, so all of them must be purged before
// objects_ releases the memory.
void Engine::freeObject(GameObject* object) {
    treeChanged();
    std::vector<Handle<GameObject>> objs;
    collect(*object, objs);
    // Hooks first, while every object of the tree is still there.
    for (auto& h : objs)
        if (auto* o = h.get())
            for (auto& c : o->components_) deactivate(c.get());
    for (auto& h : objs)
        if (auto* o = h.get())
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                if (o->components_[i]->awoken_) o->components_[i]->onDestroy();  // never woken: never destroyed
    for (auto& h : objs)
        if (auto* o = h.get())
            for (std::size_t si = 0; si < subsystems_.size(); ++si) subsystems_[si]->objectDestroyed(*this, *o);

    // Object and component addresses share one set, so a single predicate serves every list below.
    std::unordered_set<const void*> dying;
    for (auto& h : objs)
        if (auto* o = h.get()) {
            dying.insert(o);
            for (auto& c : o->components_) dying.insert(c.get());
        }
    auto isDying = [&](const void* p) { return dying.count(p) > 0; };
    std::erase_if(updaters_, isDying);
    std::erase_if(fixedUpdaters_, isDying);
    std::erase_if(lateUpdaters_, isDying);
    std::erase_if(pendingStart_, isDying);
    // Detaching comes before the roots are purged because parentChanged lists an object without a
    // parent as a root. In the other order a dying object could be left in roots_.
    if (object->transform().parent()) object->transform().detach();
    std::erase_if(roots_, isDying);
    // Children are freed with the tree; unlink them so no destructor walks links.
    for (auto& h : objs)
        if (auto* o = h.get()) {
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return isDying(p.get()); });
}

// Roots are checked first, so a root named "A" wins over a child "A" under an earlier root. The
// stack is filled in reverse so that the first root and first child are popped first.
GameObject* Engine::find(std::string_view name) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    // Roots first, then depth first, like the rest of the lookups.
    for (auto* r : roots_)
        if (r->activeInHierarchy() && r->name() == name && !r->isDestroyed()) return r;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an object skips its subtree too: its children are inactive or marked along with
        // it.
        if (!o->activeInHierarchy() || o->isDestroyed()) continue;
        if (o->name() == name) return o;
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
    return nullptr;
}

// "/GameUI/PanelTask" loses its leading slash, then splits into root "GameUI" and the rest
// "PanelTask". Root names may repeat, so a root without the rest of the path does not end the
// search.
GameObject* Engine::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    auto rootName = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name() != rootName || r->isDestroyed()) continue;
        if (slash == std::string_view::npos) return r;
        if (auto* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

// Plain depth-first order with no pass over the roots, so a match deep under the first root comes
// before a later root of that name.
GameObject* Engine::findIncludingInactive(std::string_view name) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->isDestroyed()) continue;
        if (o->name() == name) return o;
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->isDestroyed()) continue;
        if (o->tag() == tag) out.push_back(o);
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
    return out;
}

// Compacts the list in place while starting components. With A destroyed, B inactive and C ready,
// A is dropped, C starts, and B moves to slot 0 to wait for a later frame. The size is read on
// each turn, so components added by a start() are considered in this same pass.
void Engine::runStarts() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->destroyRequested_ || c->started_) continue;
        if (c->awoken_ && c->enabled_ && c->object_->activeInHierarchy_) {
            c->started_ = true;
            c->start();
        } else {
            pendingStart_[kept++] = c;
        }
    }
    pendingStart_.resize(kept);
}

void Engine::runFixedSteps() {
    const float step = time_.fixedDeltaTime;
    if (time_.timeScale <= 0 || step <= 0) return;
    accumulator_ += time_.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when float rounding leaves the accumulator just short of
    // it. That can leave a slightly negative remainder, which is reset to 0 at the end.
    while (accumulator_ + 1e-6f >= step && steps < time_.maxStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            // started_ is set later in the frame, by runStarts, so a new component gets its first
            // fixedUpdate in the following frame at the earliest.
            if (c->started_ && c->enabled_ && !c->destroyRequested_ && c->object_->activeInHierarchy_) c->fixedUpdate();
        }
        for (std::size_t si = 0; si < subsystems_.size(); ++si) subsystems_[si]->physicsStep(*this, step);
        time_.fixedTime += step;
        time_.inFixedStep = false;
        for (std::size_t si = 0; si < subsystems_.size(); ++si) subsystems_[si]->deliverPhysicsEvents(*this);
    }
    // A frame too long for the step budget drops the rest rather than spiralling.
    if (steps == time_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, step);
    if (accumulator_ < 0) accumulator_ = 0;
}

// The caller's current engine and stage are saved and put back at the end, so one step may run
// inside another. A dt of 0.016 at time scale 0.5 advances time by 0.008 and unscaledTime by
// 0.016.
void Engine::step(float dt) {
    Engine* previous = gCurrent;
    const Stage outer = stage_;
    gCurrent = this;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    // 1. platform events, gestures
    stage_ = Stage::Input;
    if (eventPump_) eventPump_(*this);
    for (std::size_t si = 0; si < subsystems_.size(); ++si) subsystems_[si]->afterInput(*this);
    // 2. physics
    stage_ = Stage::FixedSteps;
    runFixedSteps();
    // 3. pointer events on screen elements and colliders
    stage_ = Stage::PointerEvents;
    for (std::size_t si = 0; si < subsystems_.size(); ++si) subsystems_[si]->pointerEvents(*this);
    // 4. start, update
    stage_ = Stage::Updates;
    // Starts come before updates, so a component started here gets its first update in the same
    // frame.
    runStarts();
    // Walked by index because update() may add components and reallocate the list. Those added
    // here have not started, so they are passed over until the next frame.
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->enabled_ && !c->destroyRequested_ && c->object_->activeInHierarchy_) c->update();
    }
    // 5. timers, tweens, routines
    timers_->tick(time_.deltaTime);
    tweens_->tick(time_.deltaTime, dt);
    routines_->tick(time_.time, time_.unscaledTime);
    // 6. after-frame updates
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->enabled_ && !c->destroyRequested_ && c->object_->activeInHierarchy_) c->lateUpdate();
    }
    // 7. render, end-of-frame routines
    stage_ = Stage::Render;
    for (std::size_t si = 0; si < subsystems_.size(); ++si) subsystems_[si]->render(*this);
    stage_ = Stage::EndOfFrame;
    routines_->endOfFrame();
    // 8. destruction, then a pending scene load
    sweep();
    input_->endFrame(time_.unscaledTime);
    // Scene changes wait until this frame's hooks have returned, when none of its loops is still
    // walking the object lists.
    scenes_->applyPending();
    stage_ = outer;
    gCurrent = previous ? previous : this;
}

void Engine::sweep() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->at <= time_.time + 1e-9) {
            // Copied before the erase, which invalidates the entry. Only one of the two handles
            // was filled in, and destroy() ignores a target already marked.
            auto d = *it;
            it = delayedDestroys_.erase(it);
            if (auto* o = d.object.get()) destroy(o);
            if (auto* c = d.component.get()) destroy(c);
        } else {
            ++it;
        }
    }
    // Hooks may destroy more things, which land in the emptied queues and are handled in the next
    // round. Whatever remains after the last round stays queued for the next frame's sweep.
    for (int round = 0; round < kMaxSweepRounds; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) break;
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            deactivate(c);
            if (c->awoken_) c->onDestroy();
            std::erase(updaters_, c);
            std::erase(fixedUpdaters_, c);
            std::erase(lateUpdaters_, c);
            std::erase(pendingStart_, c);
            auto& owned = c->object_->components_;
            std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            treeChanged();
        }
        // Objects follow components, so one destroyed along with its owner has had its hooks and
        // is gone before freeObject looks at the rest.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (auto* o = h.get()) freeObject(o);
    }
}

// The first subsystem with an answer wins, in the order they were added.
glm::vec2 Engine::screenPointOf(GameObject& object) {
    for (std::size_t si = 0; si < subsystems_.size(); ++si)
        if (auto p = subsystems_[si]->screenPoint(*this, object)) return *p;
    return mainView_.worldToScreen(object.transform().position());
}

// Counts unscaled time, so it ends even at time scale 0, but frameTime must be positive. Whole
// frames are run: 1 second at 0.3 takes four and ends at 1.2.
void Engine::runFor(float seconds, float frameTime) {
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !quit_) step(frameTime);
}

// A quit request is seen between frames; the frame in progress finishes.
void Engine::runFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !quit_; ++i) step(frameTime);
}

}  // namespace eng
