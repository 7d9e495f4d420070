// Subtitle lines as children of the box; their timers sit on the box, so a
// line lives its time out even while its own object is being animated away.
#include "game/world/subtitles.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/animator.h"
#include "engine/render/components/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/timing/timer_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace game {

// Puts narration lines on screen as child objects and takes them away on timers. Show makes a line
// from the template, writes its text and schedules its end: a plain line is destroyed at once,
// while a fading one plays its out state first and is listed in leaving_. Each frame update counts
// the children not in that list and switches the background image to match.
ENG_REGISTER(Subtitles)
void Subtitles::bind(eng::Binder<Subtitles>& b) { b.field("line", &Subtitles::line); }

// With fade and a duration of 3, the out state starts at 3 s and the object goes at 4 s, since
// kOutSeconds is added after the duration.
void Subtitles::Show(const std::string& text, float duration, bool fade) {
    eng::GameObject* made = line ? engine().scenes().instantiate(line, &gameObject()) : nullptr;
    if (!made) {
        eng::logWarning("Subtitles: {} has no line template; '{}' is not shown", gameObject().name(), text);
        return;
    }
    if (auto* label = made->getComponentInChildren<eng::ui::Text>(true))
        label->text = text;
    else if (auto* mesh = made->getComponentInChildren<eng::TextMesh>(true))
        mesh->text = text;
    else
        eng::logWarning("Subtitles: the line template {} has no text", line.name());
    // The timer callbacks hold a handle, not the raw pointer, because the line may be destroyed by
    // something else before its time is up.
    eng::Handle<eng::GameObject> handle(made);
    const std::string key = "line" + std::to_string(lines_++);
    auto& timers = engine().timers();
    if (!fade) {
        timers.schedule(*this, key, duration, [this, handle] {
            if (eng::GameObject* o = handle.get()) engine().destroy(o);
        });
        return;
    }
    auto* animator = made->getComponent<eng::Animator>();
    if (animator) animator->play(kStateIn);
    timers.schedule(*this, key, duration, [this, handle] {
        eng::GameObject* o = handle.get();
        if (!o) return;
        if (auto* a = o->getComponent<eng::Animator>()) a->play(kStateOut);
        // Listing the line here lets the background go while the line is still a child playing its
        // out state.
        leaving_.push_back(handle);
        engine().destroy(o, kOutSeconds);
    });
}

void Subtitles::update() {
    auto* background = gameObject().getComponent<eng::ui::Image>();
    if (!background) return;
    // Handles of lines that are gone are dropped first, so the list holds only lines still fading.
    std::erase_if(leaving_, [](const eng::Handle<eng::GameObject>& h) { return !h.get(); });
    std::size_t staying = 0;
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        eng::GameObject* shownLine = gameObject().child(i);
        const bool leaving =
            std::any_of(leaving_.begin(), leaving_.end(),
                        [shownLine](const eng::Handle<eng::GameObject>& h) { return h.get() == shownLine; });
        if (!shownLine->isDestroyed() && !leaving) ++staying;
    }
    const bool shown = staying > 0;
    if (background->enabled() != shown) background->setEnabled(shown);
}

}  // namespace game
