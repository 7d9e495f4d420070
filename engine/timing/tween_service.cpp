// The tween service: records in two parallel arrays (what every tick reads,
// and what only starting and completing read), a slot table behind handles,
// and a count of live tweens per target for isTweening.
#include "engine/timing/tween_service.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using tween_value::pack;

// A point of the shake path: a repeatable random offset in -1..1 per axis.
// Point 0 is no offset, so a shake starts smoothly from where the object is.
glm::vec4 shakePoint(std::uint32_t seed, std::uint32_t index) {
    if (index == 0) return glm::vec4(0);
    glm::vec4 out(0);
    for (int axis = 0; axis < 3; ++axis) {
        // splitmix-style mixing of seed, point and axis
        std::uint64_t z = (std::uint64_t(seed) << 32) ^ (std::uint64_t(index) * 3 + std::uint64_t(axis));
        z += 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly. Dividing by 2^24 gives 0 to just under 1, which is
        // then stretched to -1 to just under 1; for example 2^23 gives 0.5 and then 0.
        out[axis] = float(z >> 40) / float(1u << 24) * 2.0f - 1.0f;
    }
    return out;
}

// Walks straight lines between neighbouring shake points. With vibrato 10 and progress 0.25, x is
// 2.5, so the result lies halfway between points 2 and 3. At least one segment is kept however
// small the vibrato.
glm::vec4 shakeOffset(std::uint32_t seed, float progress, float vibrato) {
    float segments = std::max(1.0f, vibrato);
    float x = progress * segments;
    auto k = std::uint32_t(x);
    float f = x - float(k);
    return glm::mix(shakePoint(seed, k), shakePoint(seed, k + 1), f);
}

}  // namespace

TweenService::~TweenService() = default;

// Queues the record in the pending arrays, never in hot_, so it can be called from callbacks while
// tick() walks hot_. The `from` given here only lasts if there is no getter, as begin() overwrites
// it otherwise.
Tween TweenService::add(SlotRef target, const glm::vec4& from, const glm::vec4& to, float seconds, Setter set,
                        Getter get, std::uint8_t flags) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation that was raised when its last tween ended, so old
        // handles to it no longer match.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    // The index counts within the pending arrays while `pending` is set; sweep() rewrites both
    // when the record joins the main arrays.
    s.index = std::uint32_t(pendingHot_.size());
    s.pending = true;
    s.live = true;

    Hot& h = pendingHot_.emplace_back();
    h.set = std::move(set);
    h.from = from;
    h.delta = to;
    h.duration = std::max(0.0f, seconds);
    // A zero length gets an inverse of 0 to avoid dividing by zero; advance() deals with that case
    // before using it.
    h.invDuration = h.duration > 0 ? 1.0f / h.duration : 0.0f;
    h.target = target;
    h.params = defaultEaseParams(h.ease);
    h.flags = flags;
    Cold& c = pendingCold_.emplace_back();
    c.get = std::move(get);
    c.slot = slot;

    // A target's first tween creates its entry at 0 and raises it to 1; markDead() takes the count
    // back down.
    ++perTarget_[target.key()];
    ++live_;
    return Tween(this, slot, s.generation);
}

// Both the live flag and the generation must match, so neither an ended tween nor a reused slot is
// reached. The pointer is for immediate use: adding a tween or sweeping can move the record.
TweenService::Hot* TweenService::hotOf(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.live && s.generation == generation ? &hotAt(s) : nullptr;
}

TweenService::Cold* TweenService::coldOf(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.live && s.generation == generation ? &coldAt(s) : nullptr;
}

// ---- transform shorthands ----

Tween TweenService::transformTween(Transform& t, Getter get, Setter set, const glm::vec4& to, float seconds,
                                   std::uint8_t flags) {
    // The zero start is a placeholder that the getter's value replaces in begin().
    return add(t.gameObject().slot(), glm::vec4(0), to, seconds, std::move(set), std::move(get), flags);
}

Tween TweenService::move(Transform& t, const glm::vec3& to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->position()); }, [p = &t](const glm::vec4& v) { p->setPosition(glm::vec3(v)); },
        pack(to), seconds);
}

Tween TweenService::moveLocal(Transform& t, const glm::vec3& to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->localPosition()); },
        [p = &t](const glm::vec4& v) { p->setLocalPosition(glm::vec3(v)); }, pack(to), seconds);
}

Tween TweenService::moveX(Transform& t, float to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->position().x); },
        [p = &t](const glm::vec4& v) {
            // The whole position is read again on each call and only x replaced, so a moveY() or
            // other code changing the other axes meanwhile is not undone.
            glm::vec3 pos = p->position();
            pos.x = v.x;
            p->setPosition(pos);
        },
        pack(to), seconds);
}

Tween TweenService::moveY(Transform& t, float to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->position().y); },
        [p = &t](const glm::vec4& v) {
            glm::vec3 pos = p->position();
            // A single number is packed into the first component, so the new y arrives in v.x.
            pos.y = v.x;
            p->setPosition(pos);
        },
        pack(to), seconds);
}

Tween TweenService::moveLocalX(Transform& t, float to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->localPosition().x); },
        [p = &t](const glm::vec4& v) {
            glm::vec3 pos = p->localPosition();
            pos.x = v.x;
            p->setLocalPosition(pos);
        },
        pack(to), seconds);
}

Tween TweenService::moveLocalY(Transform& t, float to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->localPosition().y); },
        [p = &t](const glm::vec4& v) {
            glm::vec3 pos = p->localPosition();
            pos.y = v.x;
            p->setLocalPosition(pos);
        },
        pack(to), seconds);
}

Tween TweenService::scale(Transform& t, const glm::vec3& to, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->localScale()); }, [p = &t](const glm::vec4& v) { p->setLocalScale(glm::vec3(v)); },
        pack(to), seconds);
}

Tween TweenService::scale(Transform& t, float uniform, float seconds) { return scale(t, glm::vec3(uniform), seconds); }

Tween TweenService::rotate(Transform& t, const glm::vec3& eulerTo, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->eulerAngles()); },
        [p = &t](const glm::vec4& v) { p->setEulerAngles(glm::vec3(v)); }, pack(eulerTo), seconds);
}

Tween TweenService::rotateLocal(Transform& t, const glm::vec3& eulerTo, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->localEulerAngles()); },
        [p = &t](const glm::vec4& v) { p->setLocalEulerAngles(glm::vec3(v)); }, pack(eulerTo), seconds);
}

Tween TweenService::rotateZ(Transform& t, float degrees, float seconds) {
    return transformTween(
        t, [p = &t] { return pack(p->localEulerAngles().z); },
        [p = &t](const glm::vec4& v) {
            // Only z is replaced, so changes made to the other two angles while the tween runs are
            // kept.
            glm::vec3 e = p->localEulerAngles();
            e.z = v.x;
            p->setLocalEulerAngles(e);
        },
        pack(degrees), seconds);
}

Tween TweenService::punch(Transform& t, Getter get, Setter set, const glm::vec3& amount, float seconds, float vibrato,
                          float elasticity) {
    // Being relative, `amount` stays an offset from the start value, and the Punch curve scales
    // it. The curve's parameters carry the vibrato and the elasticity, the latter held to 0..1.
    return transformTween(t, std::move(get), std::move(set), pack(amount), seconds, kRelative)
        .ease(Ease::Punch, {vibrato, std::clamp(elasticity, 0.0f, 1.0f)});
}

Tween TweenService::punchScale(Transform& t, const glm::vec3& amount, float seconds, float vibrato, float elasticity) {
    return punch(
        t, [p = &t] { return pack(p->localScale()); }, [p = &t](const glm::vec4& v) { p->setLocalScale(glm::vec3(v)); },
        amount, seconds, vibrato, elasticity);
}

Tween TweenService::punchPosition(Transform& t, const glm::vec3& amount, float seconds, float vibrato,
                                  float elasticity) {
    return punch(
        t, [p = &t] { return pack(p->localPosition()); },
        [p = &t](const glm::vec4& v) { p->setLocalPosition(glm::vec3(v)); }, amount, seconds, vibrato, elasticity);
}

Tween TweenService::punchRotation(Transform& t, const glm::vec3& degrees, float seconds, float vibrato,
                                  float elasticity) {
    return punch(
        t, [p = &t] { return pack(p->localEulerAngles()); },
        [p = &t](const glm::vec4& v) { p->setLocalEulerAngles(glm::vec3(v)); }, degrees, seconds, vibrato, elasticity);
}

Tween TweenService::shake(Transform& t, Getter get, Setter set, const glm::vec3& strength, float seconds,
                          float vibrato) {
    Tween tw = transformTween(t, std::move(get), std::move(set), pack(strength), seconds, kRelative | kShake);
    if (Hot* h = hotOf(tw.slot_, tw.generation_)) {
        // One random draw fixes the whole path: shakePoint() works out each point from the seed
        // and its index, so no points need storing and neighbouring ticks agree on them.
        h->seed = std::uint32_t(t.gameObject().engine().random().generator()());
        // For a shake, apply() reads the first parameter as the vibrato and does not evaluate the
        // ease curve.
        h->params = {std::max(1.0f, vibrato), 0};
    }
    return tw;
}

Tween TweenService::shakePosition(Transform& t, float seconds, const glm::vec3& strength, float vibrato) {
    return shake(
        t, [p = &t] { return pack(p->localPosition()); },
        [p = &t](const glm::vec4& v) { p->setLocalPosition(glm::vec3(v)); }, strength, seconds, vibrato);
}

Tween TweenService::shakeRotation(Transform& t, float seconds, const glm::vec3& strength, float vibrato) {
    return shake(
        t, [p = &t] { return pack(p->localEulerAngles()); },
        [p = &t](const glm::vec4& v) { p->setLocalEulerAngles(glm::vec3(v)); }, strength, seconds, vibrato);
}

// ---- running ----

void TweenService::begin(std::uint32_t slot) {
    // Remembered so that, after the getter has run, a slot killed and reused meanwhile can be told
    // from this tween's own.
    const std::uint32_t generation = slots_[slot].generation;
    // Moved out first: the getter is user code and may add tweens, which can
    // move the record it lives in.
    Getter get = std::move(coldAt(slots_[slot]).get);
    glm::vec4 start(0);
    if (get) start = get();
    if (!slots_[slot].live || slots_[slot].generation != generation) return;  // killed by its own getter
    // Looked up only after the getter has run, because tweens added by it may have moved the
    // pending arrays.
    Hot& h = hotAt(slots_[slot]);
    if (get) h.from = start;
    // Turns an absolute end into a change: from 10 to 40 leaves 30. A relative tween already holds
    // its offset. This must happen once only, which kStarted ensures by keeping callers from
    // beginning the tween again.
    if (!(h.flags & kRelative)) h.delta -= h.from;
    h.flags |= kStarted;
}

// Computes the value from the start and the change each time rather than adding to the last one,
// so rounding does not build up. A shake is also scaled by the time left: at progress 0.75 its
// offsets are a quarter of full strength.
[[gnu::always_inline]] inline void TweenService::apply(Hot& h, float progress) {
    glm::vec4 v;
    if (h.flags & kShake)
        v = h.from + h.delta * shakeOffset(h.seed, progress, h.params.a) * (1 - progress);
    else
        v = h.from + h.delta * evaluateEase(h.ease, progress, h.params);
    h.set(v);
}

float TweenService::finalProgress(const Hot& h) {
    // A ping-pong with an even number of cycles ends on its way back.
    bool endsBackwards = (h.flags & kPingPong) && h.loops > 0 && (h.loops - 1) % 2 == 1;
    // Two ping-pong cycles give (2 - 1) % 2 = 1 and end at 0, the start; three give 0 and end at
    // 1. Endless tweens have a negative count and use 1.
    return endsBackwards ? 0.0f : 1.0f;
}

// On the last cycle it returns true without setting a value, leaving the end value to finish(), so
// that it is set exactly and once.
[[gnu::always_inline]] inline bool TweenService::advance(Hot& h, float dt) {
    if (h.duration <= 0) {
        if (h.loops > 0) return true;
        apply(h, finalProgress(h));  // an endless tween of no length holds its end
        return false;
    }
    h.elapsed += dt;
    if (h.elapsed >= h.duration) {
        // A long frame may span several cycles: with duration 0.5 and elapsed 1.3, two are passed
        // and 0.3 is left, giving u = 0.6. The minimum of 1 covers rounding that would put the
        // product just under 1.
        float cycles = std::max(1.0f, std::floor(h.elapsed * h.invDuration));
        // Compared as floats before any conversion, so a finite count that goes on to the integer
        // sum below is still under `loops`.
        if (h.loops > 0 && float(h.cycle) + cycles >= float(h.loops)) return true;
        // Rounding could leave the remainder slightly negative, which would put progress below 0.
        h.elapsed = std::max(0.0f, h.elapsed - cycles * h.duration);
        // An endless tween only needs the parity, and must never overflow.
        auto done = static_cast<std::int64_t>(cycles);
        h.cycle = h.loops > 0 ? std::int32_t(h.cycle + done) : std::int32_t((h.cycle + done) & 1);
    }
    float u = h.elapsed * h.invDuration;
    // Odd cycles run in reverse, and the curve is mirrored with them because the flip comes before
    // the easing.
    if ((h.flags & kPingPong) && (h.cycle & 1)) u = 1 - u;
    apply(h, u);
    return false;
}

void TweenService::markDead(Hot& h, Cold& c) {
    // Makes a second call harmless; without it the slot would be put on the free list twice and
    // handed to two tweens, and the counts would drop too far.
    if (h.flags & kDead) return;
    h.flags |= kDead;
    Slot& s = slots_[c.slot];
    s.live = false;
    ++s.generation;
    // The slot can be reused at once, while the dead record stays in its array until sweep(). Code
    // walking the arrays must therefore check kDead before following a record's slot.
    freeSlots_.push_back(c.slot);
    // The entry goes when its count reaches 0, so isTweening() and killAll() need only test
    // whether the key exists.
    if (auto it = perTarget_.find(h.target.key()); it != perTarget_.end() && --it->second == 0) perTarget_.erase(it);
    --live_;
    anyDead_ = true;
}

void TweenService::finish(std::uint32_t slot) {
    const std::uint32_t generation = slots_[slot].generation;
    if (!slots_[slot].live) return;
    // A tween completed while still pending or delayed has no start value or change yet, and the
    // end value is computed from both.
    if (!(hotAt(slots_[slot]).flags & kStarted)) {
        begin(slot);
        if (!slots_[slot].live || slots_[slot].generation != generation) return;
    }
    const Slot s = slots_[slot];
    Hot& h = hotAt(s);
    Cold& c = coldAt(s);
    // Everything the end needs is taken out of the record before any user
    // code runs: the setter and the completion may add or kill tweens.
    Setter set = std::move(h.set);
    // A shake ends on its start value, hence the factor 0. Others evaluate the curve at their
    // final progress, which for a ping-pong of two cycles is 0.
    glm::vec4 end = h.from + h.delta * ((h.flags & kShake) ? 0.0f : evaluateEase(h.ease, finalProgress(h), h.params));
    auto callback = std::move(c.onComplete);
    auto receiver = c.messageTo;
    auto message = std::move(c.message);
    auto arg = std::move(c.messageArg);
    bool targetAlive = detail::resolveSlot(h.target) != nullptr;
    // Ended before the setter and completion run, so a kill of this tween from inside them finds
    // no live slot and cannot complete it twice. The references h and c must not be used past this
    // point, as user code may move the arrays.
    markDead(h, c);
    if (!targetAlive) return;
    if (set) set(end);
    if (callback) callback();
    if (!message.empty())
        if (GameObject* o = receiver.get()) o->sendMessage(message, arg);
}

// Takes no generation, so callers holding a handle or a saved list must check it first. Without
// `complete`, the record is only marked and no user code runs.
void TweenService::killBySlot(std::uint32_t slot, bool complete) {
    if (slot == 0 || slot >= slots_.size() || !slots_[slot].live) return;
    if (complete) {
        finish(slot);
        return;
    }
    const Slot& s = slots_[slot];
    markDead(hotAt(s), coldAt(s));
}

int TweenService::killAll(const Object& target, bool complete) {
    if (perTarget_.find(target.slot().key()) == perTarget_.end()) return 0;
    // Slots first: completions may add or kill tweens while we go.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    const SlotRef ref = target.slot();
    auto collect = [&](const std::vector<Hot>& hot, const std::vector<Cold>& cold) {
        for (std::size_t i = 0; i < hot.size(); ++i)
            if (!(hot[i].flags & kDead) && hot[i].target == ref)
                found.emplace_back(cold[i].slot, slots_[cold[i].slot].generation);
    };
    collect(hot_, cold_);
    collect(pendingHot_, pendingCold_);
    int killed = 0;
    for (auto [slot, generation] : found) {
        // An earlier completion may have ended this tween or let a new one take its slot; the
        // generation tells them apart. Tweens added by completions are not in the list and
        // survive.
        if (!slots_[slot].live || slots_[slot].generation != generation) continue;
        killBySlot(slot, complete);
        ++killed;
    }
    return killed;
}

bool TweenService::isTweening(const Object& target) const { return perTarget_.count(target.slot().key()) > 0; }

// Moves records, so it runs only from tick(), before the loop holds any reference. Live records
// keep their order, and pending ones are appended after them.
void TweenService::sweep() {
    if (anyDead_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < hot_.size(); ++i) {
            if (hot_[i].flags & kDead) continue;
            // Skips moving a record onto itself. With records A, dead B and C, A stays put and C
            // moves to index 1.
            if (kept != i) {
                hot_[kept] = std::move(hot_[i]);
                cold_[kept] = std::move(cold_[i]);
            }
            // The slot must follow its record, or handles would reach the wrong tween.
            slots_[cold_[kept].slot].index = std::uint32_t(kept);
            ++kept;
        }
        hot_.erase(hot_.begin() + std::ptrdiff_t(kept), hot_.end());
        cold_.erase(cold_.begin() + std::ptrdiff_t(kept), cold_.end());
        anyDead_ = false;
    }
    for (std::size_t i = 0; i < pendingHot_.size(); ++i) {
        // A tween killed before its first tick is dropped here; its slot may already belong to
        // another pending record, so it must not be touched.
        if (pendingHot_[i].flags & kDead) continue;
        Slot& s = slots_[pendingCold_[i].slot];
        s.pending = false;
        // Taken before the push, so it equals the position the record is about to get.
        s.index = std::uint32_t(hot_.size());
        hot_.push_back(std::move(pendingHot_[i]));
        cold_.push_back(std::move(pendingCold_[i]));
    }
    pendingHot_.clear();
    pendingCold_.clear();
}

void TweenService::tick(float scaledDt, float unscaledDt) {
    // A tick called from inside a callback does nothing; sweeping there would move records the
    // outer loop is still using.
    if (ticking_) return;
    sweep();
    ticking_ = true;
    // Nothing moves hot_ while ticking: new tweens wait in the pending arrays.
    const std::size_t n = hot_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Hot& h = hot_[i];
        if (h.flags & kDead) continue;
        if (!detail::resolveSlot(h.target)) {  // target destroyed: end silently
            markDead(h, cold_[i]);
            continue;
        }
        float dt = (h.flags & kIgnoreTimeScale) ? unscaledDt : scaledDt;
        if (h.delay > 0) {
            h.delay -= dt;
            if (h.delay > 0) continue;
            // The time beyond the delay counts towards the first cycle: a delay of 0.1 and a step
            // of 0.25 leave 0.15, so chained tweens do not drift by a frame.
            dt = -h.delay;
            h.delay = 0;
        }
        if (!(h.flags & kStarted)) {
            begin(cold_[i].slot);
            // The getter may have killed its own tween. Reading h is still valid, because hot_ is
            // neither resized nor compacted during the loop.
            if (h.flags & kDead) continue;
        }
        if (advance(h, dt) && !(h.flags & kDead)) finish(cold_[i].slot);
    }
    ticking_ = false;
}

void TweenService::clear() {
    if (ticking_) {
        // From inside a callback: end everything, free it on the next tick.
        for (std::size_t i = 0; i < hot_.size(); ++i) markDead(hot_[i], cold_[i]);
        for (std::size_t i = 0; i < pendingHot_.size(); ++i) markDead(pendingHot_[i], pendingCold_[i]);
        return;
    }
    // No completions run here. Slots already ended are on the free list, so only live ones are
    // added, and raising their generation makes remaining handles inactive. The table itself is
    // kept, since clearing it would restart the generations and let old handles match new tweens.
    for (std::size_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].live) {
            slots_[i].live = false;
            ++slots_[i].generation;
            freeSlots_.push_back(std::uint32_t(i));
        }
    hot_.clear();
    cold_.clear();
    pendingHot_.clear();
    pendingCold_.clear();
    perTarget_.clear();
    live_ = 0;
    anyDead_ = false;
}

}  // namespace eng
