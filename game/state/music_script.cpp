// The sound pool on the "music" object.
#include "game/state/music_script.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/timing/routine.h"
#include "game/state/shared_names.h"

namespace game {

// Keeps one sound pool alive across scenes and lets it grow and shrink with use. The first
// component to wake claims m_instance; a later one destroys its own object. start makes the object
// survive scene loads and launches recycle. PlayAudioClip adds sources to the object and lists the
// one-shot ones in asgroups_, which recycle trims; looping sources are not listed and so are not
// trimmed.
eng::Handle<musicScript> musicScript::m_instance;

ENG_REGISTER(musicScript)
void musicScript::bind(eng::Binder<musicScript>&) {}

void musicScript::awake() { claimOrLeave(); }
void musicScript::onEnable() { claimOrLeave(); }

void musicScript::claimOrLeave() {
    musicScript* current = m_instance.get();
    if (!current) {
        m_instance = this;
        return;
    }
    // awake and onEnable both come here, so the owner must pass its second call unharmed.
    if (current == this || isDestroyed()) return;
    eng::logWarning("There is already an instance of musicScript created ({}). Destroying new one.",
                    current->gameObject().name());
    engine().destroy(&gameObject());
}

void musicScript::start() {
    engine().dontDestroyOnLoad(&gameObject());
    startRoutine(recycle());
}

eng::Routine musicScript::recycle() {
    for (;;) {
        co_await eng::waitSeconds(kRecycleEverySeconds);
        // Dropping empty handles first makes the count below cover live sources only.
        std::erase_if(asgroups_, [](const eng::Handle<eng::AudioSource>& h) { return !h; });
        // 30 sources are left alone; at 31 the first 15 go and 16 remain. New sources are
        // appended, so the front holds the oldest, and they are stopped even if still playing.
        if (int(asgroups_.size()) <= kRecycleAbove) continue;
        for (int i = 0; i < kRecycleBatch; ++i)
            if (auto* s = asgroups_[std::size_t(i)].get()) {
                s->stop();
                engine().destroy(s);
            }
        asgroups_.erase(asgroups_.begin(), asgroups_.begin() + kRecycleBatch);
    }
}

void musicScript::update() {
    auto& input = engine().input();
    if (!input.keyDownThisFrame("Escape") && !input.keyDownThisFrame("AC Back")) return;
    // A level may be left while lockGame holds time at 0; without this the next scene would start
    // frozen.
    engine().time().timeScale = 1;
    const std::string& scene = engine().scenes().activeSceneName();
    eng::logInfo("{}", scene);
    // The match is case-sensitive: "level3" fits the prefix but "LevelMenu" does not, so the menu
    // reaches its own branch below.
    if (scene.starts_with(shared_names::kLevelPrefix))
        engine().scenes().loadScene(shared_names::kLevelMenu);
    else if (scene == shared_names::kLevelMenu)
        engine().scenes().loadScene(shared_names::kMainMenu);
}

std::vector<eng::AudioSource*> musicScript::sources() const {
    return gameObject().getComponentsInChildren<eng::AudioSource>(true);
}

eng::AudioSource* musicScript::PlayAudioClip(const std::shared_ptr<const eng::AudioClip>& clip, bool isloop) {
    if (!clip) return nullptr;
    if (isloop) {
        for (auto* s : sources()) {
            auto c = s->clip();
            if (c && c->name() == clip->name()) {
                s->play();  // looping music is reused by name, never doubled
                return s;
            }
        }
    }
    auto* s = gameObject().addComponent<eng::AudioSource>();
    // Leaves the start to the play() below, once clip, distances and loop are set.
    s->playOnAwake = false;
    s->setClip(clip);
    s->minDistance = kMinDistance;
    s->maxDistance = kMaxDistance;
    s->loop = isloop;
    s->play();
    if (!isloop) asgroups_.emplace_back(s);
    return s;
}

}  // namespace game
