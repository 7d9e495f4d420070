// The engine context: owns every object and every service, and runs the frame.
// Tests build their own engine with null backends; the app builds one with
// real backends. Engine::current() serves the few static entry points.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/view.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TimerService;
class TweenService;
class RoutineScheduler;
class Input;
class SettingsStore;
class Localization;
class SceneManager;
class Resources;

struct EngineConfig {
    std::filesystem::path assetDir;  // the built asset tree
    std::filesystem::path dataDir;   // where the settings store lives; empty = in memory
    std::uint64_t seed = 1;
    bool headless = true;
    std::string language = "es";
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    static void setCurrent(Engine* engine);

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    TimerService& timers() { return *timers_; }
    TweenService& tweens() { return *tweens_; }
    RoutineScheduler& routines() { return *routines_; }
    Input& input() { return *input_; }
    SettingsStore& store() { return *store_; }
    Localization& locale() { return *locale_; }
    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }
    void setStore(std::unique_ptr<SettingsStore> store);

    // Subsystems from the other engine modules, called in the order added. One
    // added while the frame runs takes part from the next call on.
    template <class S>
    S* subsystem() const {
        const std::uint32_t key = detail::lookupKey<S>();
        return key < subsystemsByKey_.size() ? static_cast<S*>(subsystemsByKey_[key]) : nullptr;
    }
    const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }
    template <class S>
    S& addSubsystem(std::unique_ptr<S> s) {
        S& ref = *s;
        const std::uint32_t key = detail::lookupKey<S>();
        if (key >= subsystemsByKey_.size()) subsystemsByKey_.resize(key + 1, nullptr);
        subsystemsByKey_[key] = s.get();
        subsystems_.push_back(std::move(s));
        return ref;
    }

    // Objects.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component, float delay = 0);
    // Frees at once (scene unloads and tests); hooks run as for destroy.
    void destroyImmediate(GameObject* object);
    void dontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // An active object by name, roots first then depth first.
    GameObject* find(std::string_view name) const;
    // By path from a root ("GameUI/PanelTask"), inactive objects included.
    GameObject* findByPath(std::string_view path) const;
    // By name anywhere, inactive objects included.
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto* r : roots_)
            if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : roots_)
            for (auto* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // Moves whenever the tree changes shape: an object made, destroyed,
    // moved, reordered, activated or deactivated, or retagged; a component
    // added or destroyed. Lists built from the tree (the canvas's elements,
    // the renderer's cameras and drawables) are rebuilt when it has moved.
    // Enabling a component and setting fields do not move it: such lists
    // read those as they are each time.
    std::uint64_t treeGeneration() const { return treeGeneration_; }
    void treeChanged() { ++treeGeneration_; }

    // Runs one frame of dt unscaled seconds.
    void step(float dt);
    // The part of the frame running now (Between outside step()), for a
    // module that must know whether game code may have run since an earlier
    // point of the same frame. In the order they run.
    enum class Stage { Between, Input, FixedSteps, PointerEvents, Updates, Render, EndOfFrame };
    Stage stage() const { return stage_; }
    // Runs frames of a fixed length until the given simulated time has passed.
    void runFor(float seconds, float frameTime = 1.0f / 60.0f);
    void runFrames(int frames, float frameTime = 1.0f / 60.0f);

    // While a scene or template is being built, awake/onEnable wait for the
    // whole tree; endBuild runs them.
    void beginBuild() { ++building_; }
    void endBuild(GameObject* root);
    bool building() const { return building_ > 0; }

    // The main camera's view; the render module's camera keeps it current.
    View& mainView() { return mainView_; }
    const View& mainView() const { return mainView_; }
    // Where an object shows on screen: asks the subsystems, else projects its
    // world position through the main view.
    glm::vec2 screenPointOf(GameObject& object);

    // Input routing hook for the platform layer: called at the frame's start.
    void setEventPump(std::function<void(Engine&)> pump) { eventPump_ = std::move(pump); }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

private:
    friend class GameObject;
    friend class Component;
    void registerComponent(Component* c);
    void activate(Component* c);
    void deactivate(Component* c);
    void hierarchyActiveChanged(GameObject& root);
    void markDestroyed(GameObject& object);
    void sweep();
    void freeObject(GameObject* object);
    void runFixedSteps();
    void runStarts();

    EngineConfig config_;
    Time time_;
    View mainView_;
    Random random_;
    std::unique_ptr<TimerService> timers_;
    std::unique_ptr<TweenService> tweens_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Localization> locale_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    // By the same process-wide type keys as component lookups: asked every
    // frame from several modules, so no hashing of type names.
    std::vector<Subsystem*> subsystemsByKey_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // every live object
    std::vector<GameObject*> roots_;
    // Components whose type overrides each per-frame hook, in creation order
    // (the order the hooks run in).
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    struct Delayed {
        double at;
        Handle<GameObject> object;
        Handle<Component> component;
    };
    std::vector<Delayed> delayedDestroys_;
    bool componentsDirty_ = false;
    std::uint64_t treeGeneration_ = 0;
    Stage stage_ = Stage::Between;
    int building_ = 0;
    float accumulator_ = 0;
    bool quit_ = false;
    std::function<void(Engine&)> eventPump_;
};

}  // namespace eng
