// The scene-wide component of a type, found on first use or made when the
// scene has none. One that had to be made survives scene loads; a scene that
// brings its own is still heard, because the survivor would otherwise hide
// that scene's settings for the rest of the run.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"

#include <cstdint>
#include <mutex>

namespace game {

template <class T>
class Singleton : public eng::Component {
public:
    // The instance for this engine: the scene's own, else the one made for it.
    static T* Instance(eng::Engine& engine);
    // Forgets the instance (tests start from a fresh launch).
    static void reset() {
        std::scoped_lock hold(lock_);
        instance_.reset();
        lookedAt_ = kNeverLooked;
    }
    bool madeBySingleton() const { return madeBySingleton_; }

private:
    static constexpr std::uint64_t kNeverLooked = ~std::uint64_t(0);
    static T* lookUp(eng::Engine& engine, T* survivor);

    bool madeBySingleton_ = false;
    static inline eng::Handle<T> instance_;
    static inline std::uint64_t lookedAt_ = kNeverLooked;  // tree generation of the last search
    static inline std::mutex lock_;
};

template <class T>
T* Singleton<T>::Instance(eng::Engine& engine) {
    std::scoped_lock hold(lock_);
    T* live = instance_.get();
    if (live != nullptr && &live->engine() != &engine) live = nullptr;
    // A scene's own instance answers at once; a made one is asked again only
    // when the tree has changed, in case a scene with its own has come in.
    if (live != nullptr && (!live->madeBySingleton_ || engine.treeGeneration() == lookedAt_)) return live;
    return lookUp(engine, live);
}

template <class T>
T* Singleton<T>::lookUp(eng::Engine& engine, T* survivor) {
    const std::string& typeName = T::staticType().name();
    T* own = nullptr;
    int owned = 0;
    for (T* t : engine.findObjectsOfType<T>()) {
        if (t->madeBySingleton_ || t->gameObject().isDestroyed()) continue;
        if (own == nullptr) own = t;
        ++owned;
    }
    lookedAt_ = engine.treeGeneration();
    if (own == nullptr && survivor != nullptr) return survivor;
    if (owned > 1) {
        instance_ = own;
        eng::logError(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
        return own;
    }
    if (own != nullptr) {
        instance_ = own;
        eng::logInfo("[Singleton] Using instance already created: {}", own->gameObject().name());
        return own;
    }
    eng::GameObject* holder = engine.createObject("(singleton) " + typeName);
    T* made = holder->addComponent<T>();
    made->madeBySingleton_ = true;
    engine.dontDestroyOnLoad(holder);
    instance_ = made;
    lookedAt_ = engine.treeGeneration();
    eng::logInfo("[Singleton] An instance of {} is needed in the scene, so '{}' was created with DontDestroyOnLoad.",
                 typeName, holder->name());
    return made;
}

}  // namespace game
