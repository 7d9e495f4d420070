// Animator: state changes, time, and the pose of the current state.
#include "engine/render/components/animator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/animator_state.h"
#include "engine/render/components/render_system.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/sprite.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace eng {
namespace {
// A chain of states with no length (A -> B -> A ...) must not spin a frame forever.
constexpr int kMaxStateChangesPerFrame = 16;
// Plays one clip at a time and writes its pose to the transform, the alpha target or the
// SpriteRenderer. States are gathered on first use; enter() then selects one and shows its first
// pose at once, while update() moves time on, follows loops and next states, and applies the
// result. The current state is held as an index into states_, so entries may be replaced or
// appended but must not be removed or reordered.
const std::string kNoState;
}  // namespace

ENG_REGISTER(Animator)

void Animator::bind(Binder<Animator>& b) {
    b.field("state", &Animator::state)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .op("play", &Animator::play)
        .op("setTrigger", &Animator::setTrigger);
}

// Keys are sorted because sampling relies on their order. A state of the same name is replaced in
// its slot, which keeps current_ valid; if it is the one playing, the new clip goes on from the
// same time.
void Animator::addState(AnimatorClip clip) {
    clip.sortKeys();
    const int at = indexOf(clip.name);
    if (at >= 0) {
        states_[static_cast<std::size_t>(at)] = std::move(clip);
        return;
    }
    states_.push_back(std::move(clip));
}

int Animator::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorClip* Animator::find(const std::string& name) const {
    const int i = indexOf(name);
    return i >= 0 ? &states_[static_cast<std::size_t>(i)] : nullptr;
}

bool Animator::hasState(const std::string& name) const {
    // Gathers here too, so that a query made before start() already sees the scene's states.
    const_cast<Animator*>(this)->gatherStates();
    return find(name) != nullptr;
}

// Returns a reference into states_, or to kNoState when nothing plays; adding a state can move the
// entries, so copy the name to keep it.
const std::string& Animator::currentState() const {
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNoState;
}

// Runs once, so AnimatorState components added afterwards are not picked up. The object's own
// states come before those of its children, which decides both the default first state and which
// of two equal names is kept.
void Animator::gatherStates() {
    if (gathered_) return;
    gathered_ = true;
    std::vector<AnimatorState*> found = gameObject().getComponents<AnimatorState>();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        for (AnimatorState* s : gameObject().child(i)->getComponents<AnimatorState>()) found.push_back(s);
    // States added in code before this keep their place over scene ones.
    for (AnimatorState* s : found) {
        AnimatorClip c = s->clip();
        if (indexOf(c.name) < 0) states_.push_back(std::move(c));
    }
}

void Animator::warnOnce(const std::string& key, const std::string& line) {
    // insert() reports whether the key was new, so each key logs once. The prefixes in the keys
    // keep a state and a trigger of the same name apart.
    if (warned_.insert(key).second) logWarning("animator on '{}': {}", gameObject().path(), line);
}

void Animator::start() {
    gatherStates();
    if (current_ >= 0) return;  // something already chose a state
    play({});
}

void Animator::play(const std::string& name) {
    gatherStates();
    // With neither a name nor a starting state, the first entry plays; with no states at all
    // nothing happens.
    if (name.empty() && state.empty()) {
        if (!states_.empty()) enter(0, 0);
        return;
    }
    const std::string& wanted = name.empty() ? state : name;
    const int i = indexOf(wanted);
    if (i < 0) {
        warnOnce("state:" + wanted, "no state '" + wanted + "'; it keeps its current state");
        return;
    }
    enter(i, 0);
}

void Animator::setTrigger(const std::string& trigger) {
    gatherStates();
    // The first state with this trigger wins, and if it is already playing it restarts.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].trigger == trigger) {
            enter(static_cast<int>(i), 0);
            return;
        }
    }
    warnOnce("trigger:" + trigger, "no state answers the trigger '" + trigger + "'");
}

void Animator::enter(int index, float time) {
    current_ = index;
    time_ = time;
    finished_ = false;
    // Forgets the shown frame, since index 0 of the new state may be a different sprite from index
    // 0 of the old one.
    shownFrame_ = -1;
    apply();
}

void Animator::update() {
    // A finished state is no longer applied, so other code can move the object without being
    // overwritten.
    if (current_ < 0 || finished_) return;
    const Time& t = engine().time();
    advance((unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed);
    apply();
}

// Carries time past a state's end into the next one. If a state of 0.5 s is at 0.45 and dt is 0.1,
// time becomes 0.55: the pose at 0.5 is applied and the next state begins at 0.05, which may end
// it too if it is short. When the limit on changes is reached, the time left over stays in time_
// for the next update.
void Animator::advance(float dt) {
    time_ += dt;
    for (int changes = 0; changes < kMaxStateChangesPerFrame; ++changes) {
        const AnimatorClip& clip = states_[static_cast<std::size_t>(current_)];
        const float length = clip.length();
        if (time_ < length) return;
        if (clip.loop) {
            // fmod() by zero gives NaN, so a loop without length is held at its start.
            if (length <= 0) {
                time_ = 0;
                return;
            }
            // Keeps the remainder rather than restarting at 0, so the rhythm holds: 1.2 s into a
            // 0.5 s loop becomes 0.2.
            time_ = std::fmod(time_, length);
            shownFrame_ = -1;
            return;
        }
        const int next = clip.next.empty() ? -1 : indexOf(clip.next);
        if (next < 0) {
            if (!clip.next.empty())
                warnOnce("state:" + clip.next, "no state '" + clip.next + "' to follow '" + clip.name + "'");
            // Held exactly at the end; the apply() that follows in update() shows this last pose
            // before updates stop.
            time_ = length;
            finished_ = true;
            return;
        }
        // The end pose of this state first, so nothing it sets is skipped.
        const float overflow = time_ - length;
        time_ = length;
        apply();
        current_ = next;
        time_ = overflow;
        shownFrame_ = -1;
    }
}

// Needs a valid current_: enter() sets it beforehand, and update() returns early without one.
void Animator::apply() {
    const AnimatorClip& clip = states_[static_cast<std::size_t>(current_)];
    Transform& tr = transform();
    if (!clip.positions.empty()) tr.setLocalPosition(AnimatorClip::sample(clip.positions, time_));
    if (!clip.scales.empty()) tr.setLocalScale(AnimatorClip::sample(clip.scales, time_));
    if (!clip.rotations.empty())
        tr.setLocalRotation(
            glm::angleAxis(glm::radians(AnimatorClip::sample(clip.rotations, time_)), glm::vec3(0, 0, 1)));
    if (!clip.alphas.empty()) {
        const float alpha = AnimatorClip::sample(clip.alphas, time_);
        // An alpha target replaces the SpriteRenderer as receiver; the two are not both written.
        if (alphaTarget_) {
            alphaTarget_(alpha);
        } else if (auto* sr = gameObject().getComponent<SpriteRenderer>()) {
            sr->color.a = alpha;
        }
    }
    applyFrame(clip);
}

void Animator::applyFrame(const AnimatorClip& clip) {
    const int frame = clip.frameAt(time_);
    if (frame < 0 || frame == shownFrame_) return;
    // Noted before the lookups below, so a missing renderer or sprite is not looked up again on
    // each update while the same frame lasts.
    shownFrame_ = frame;
    auto* sr = gameObject().getComponent<SpriteRenderer>();
    if (!sr) {
        warnOnce("renderer", "state '" + clip.name + "' has frames but there is no SpriteRenderer to show them");
        return;
    }
    const std::string& name = clip.frames[static_cast<std::size_t>(frame)];
    auto* rs = engine().subsystem<RenderSystem>();
    const Sprite* found = rs ? rs->device().sprite(name) : nullptr;
    // Without a RenderSystem the name cannot be checked, so it is set as it is.
    if (rs && (!found || found->placeholder)) {
        warnOnce("sprite:" + name, "no sprite '" + name + "'; the frame is skipped");
        return;
    }
    sr->sprite = name;
}

}  // namespace eng
