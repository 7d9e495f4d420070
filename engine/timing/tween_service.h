// The tween service: animates values through setters with an ease, a delay,
// loops and a completion callback or message. Every tween is attached to a
// target object; when the target is destroyed its tweens end silently, and
// killAll / isTweening work per target.
//
// Shorthands cover the transform (position, local position, x or y alone,
// scale, euler rotation, z rotation alone, punch and shake). Other modules
// add their own on top with value() or to(), passing the component that owns
// the value as the target, so that the setter can capture it by reference
// safely (a destroyed target's setter is never called again):
//
//   eng::Tween fadeTo(eng::TweenService& tweens, SpriteRenderer& sprite, float alpha, float seconds) {
//       return tweens.to<float>(sprite, [&sprite] { return sprite.color.a; },
//                               [&sprite](float a) { sprite.color.a = a; }, alpha, seconds);
//   }
//
// (colour, alpha, a rect's anchored position and a camera's orthographic
// size are written exactly so, by the modules that own those components.)
//
// Time: scaled tweens advance by the frame's scaled time and stop at time
// scale 0; tweens that ignore the time scale use unscaled time. Tweens added
// during a frame, from callbacks or anywhere else, first move on the next
// tick; a tween of duration 0 jumps to its end on that tick.
//
// Storage: tweens live contiguously (what every frame reads apart from what
// only starting and completing read), setters are small inline function
// objects, and ending tweens are only marked: the arrays are compacted at the
// start of the next tick, so callbacks may add or kill any tween, their own
// included.
#pragma once

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/timing/ease.h"
#include "engine/timing/small_function.h"
#include "engine/timing/tween.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class GameObject;
class Transform;

namespace tween_value {
// Every tweened value travels as a vec4; these pack and unpack the kinds the
// service animates.
inline glm::vec4 pack(float v) { return {v, 0, 0, 0}; }
inline glm::vec4 pack(const glm::vec2& v) { return {v, 0, 0}; }
inline glm::vec4 pack(const glm::vec3& v) { return {v, 0}; }
inline glm::vec4 pack(const glm::vec4& v) { return v; }
inline glm::vec4 pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }

template <class T>
T unpack(const glm::vec4& v);
template <>
inline float unpack<float>(const glm::vec4& v) {
    return v.x;
}
template <>
inline glm::vec2 unpack<glm::vec2>(const glm::vec4& v) {
    return {v.x, v.y};
}
template <>
inline glm::vec3 unpack<glm::vec3>(const glm::vec4& v) {
    return {v.x, v.y, v.z};
}
template <>
inline glm::vec4 unpack<glm::vec4>(const glm::vec4& v) {
    return v;
}
template <>
inline Color unpack<Color>(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}
}  // namespace tween_value

class TweenService {
public:
    // Room for a setter capturing two pointers inline; bigger ones are
    // allocated once, when the tween is made.
    static constexpr std::size_t kSetterBytes = 16;
    using Setter = SmallFunction<void(const glm::vec4&), kSetterBytes>;
    using Getter = SmallFunction<glm::vec4(), kSetterBytes>;

    TweenService() = default;
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Transform shorthands; the target is the transform's object. Start
    // values are read when the tween starts (after its delay), so tweens
    // chained by delays carry on from where the previous one ended.
    Tween move(Transform& t, const glm::vec3& to, float seconds);
    Tween moveLocal(Transform& t, const glm::vec3& to, float seconds);
    Tween moveX(Transform& t, float to, float seconds);
    Tween moveY(Transform& t, float to, float seconds);
    Tween moveLocalX(Transform& t, float to, float seconds);
    Tween moveLocalY(Transform& t, float to, float seconds);
    Tween scale(Transform& t, const glm::vec3& to, float seconds);
    Tween scale(Transform& t, float uniform, float seconds);
    // Euler angles in degrees, interpolated as numbers: 0 to 360 is a full
    // turn, not standing still.
    Tween rotate(Transform& t, const glm::vec3& eulerTo, float seconds);
    Tween rotateLocal(Transform& t, const glm::vec3& eulerTo, float seconds);
    Tween rotateZ(Transform& t, float degrees, float seconds);

    // Punch: a swing towards start + amount and back, fading over the tween
    // (vibrato: swings; elasticity 0..1: how far past the start it swings
    // back). Ends exactly where it started.
    Tween punchScale(Transform& t, const glm::vec3& amount, float seconds, float vibrato = kPunchVibrato,
                     float elasticity = kPunchElasticity);
    Tween punchPosition(Transform& t, const glm::vec3& amount, float seconds, float vibrato = kPunchVibrato,
                        float elasticity = kPunchElasticity);
    Tween punchRotation(Transform& t, const glm::vec3& degrees, float seconds, float vibrato = kPunchVibrato,
                        float elasticity = kPunchElasticity);
    // Shake: random offsets up to `strength` per axis (local position, or
    // local euler degrees), changing direction `vibrato` times and fading
    // to nothing; ends where it started. Seeded from the engine's Random.
    Tween shakePosition(Transform& t, float seconds, const glm::vec3& strength, float vibrato = kShakeVibrato);
    Tween shakeRotation(Transform& t, float seconds, const glm::vec3& strength, float vibrato = kShakeVibrato);

    // A value from `from` to `to` (float, vec2, vec3, vec4 or Color) through
    // a setter, attached to `target`.
    template <class T, class Set>
    Tween value(const Object& target, const T& from, const T& to, float seconds, Set set) {
        return add(target.slot(), tween_value::pack(from), tween_value::pack(to), seconds,
                   wrapSetter<T>(std::move(set)), Getter{}, 0);
    }
    // A value read through `get` when the tween starts, towards `end`.
    template <class T, class Get, class Set>
    Tween to(const Object& target, Get get, Set set, const T& end, float seconds) {
        return add(target.slot(), glm::vec4(0), tween_value::pack(end), seconds, wrapSetter<T>(std::move(set)),
                   Getter([g = std::move(get)]() mutable { return tween_value::pack(T(g())); }), 0);
    }

    // Kills every tween of `target`; with `complete`, each first jumps to its
    // end and runs its completion. Returns how many were killed.
    int killAll(const Object& target, bool complete = false);
    bool isTweening(const Object& target) const;
    // Tweens not yet ended.
    std::size_t count() const { return live_; }

    void tick(float scaledDt, float unscaledDt);
    void clear();

    static constexpr float kShakeVibrato = 10.0f;

private:
    friend class Tween;

    enum Flag : std::uint8_t {
        kIgnoreTimeScale = 1 << 0,
        kStarted = 1 << 1,
        kDead = 1 << 2,
        kRelative = 1 << 3,  // the end is an offset from the start value
        kShake = 1 << 4,
        kPingPong = 1 << 5,
    };

    // What every tick reads and writes. Before the tween starts, `delta`
    // holds the end value (or the offset, when relative).
    struct Hot {
        Setter set;
        glm::vec4 from{0};
        glm::vec4 delta{0};
        float elapsed = 0;
        float duration = 0;
        float invDuration = 0;
        float delay = 0;
        EaseParams params;
        SlotRef target;
        std::int32_t loops = 1;
        std::int32_t cycle = 0;
        std::uint32_t seed = 0;
        Ease ease = kDefaultEase;
        std::uint8_t flags = 0;
    };
    // What only starting and completing read.
    struct Cold {
        Getter get;
        std::function<void()> onComplete;
        Handle<GameObject> messageTo;
        std::string message;
        Arg messageArg;
        std::uint32_t slot = 0;
    };
    struct Slot {
        std::uint32_t index = 0;
        std::uint32_t generation = 1;
        bool pending = false;
        bool live = false;
    };

    template <class T, class Set>
    static Setter wrapSetter(Set set) {
        return Setter([s = std::move(set)](const glm::vec4& v) mutable { s(tween_value::unpack<T>(v)); });
    }

    Tween add(SlotRef target, const glm::vec4& from, const glm::vec4& to, float seconds, Setter set, Getter get,
              std::uint8_t flags);
    Tween transformTween(Transform& t, Getter get, Setter set, const glm::vec4& to, float seconds,
                         std::uint8_t flags = 0);
    Tween punch(Transform& t, Getter get, Setter set, const glm::vec3& amount, float seconds, float vibrato,
                float elasticity);
    Tween shake(Transform& t, Getter get, Setter set, const glm::vec3& strength, float seconds, float vibrato);

    // Record lookup through a handle's slot; null when the tween has ended.
    Hot* hotOf(std::uint32_t slot, std::uint32_t generation);
    Cold* coldOf(std::uint32_t slot, std::uint32_t generation);
    Hot& hotAt(const Slot& s) { return s.pending ? pendingHot_[s.index] : hot_[s.index]; }
    Cold& coldAt(const Slot& s) { return s.pending ? pendingCold_[s.index] : cold_[s.index]; }

    // Reads the start value (a getter's, unless given) and fixes the change.
    void begin(std::uint32_t slot);
    static void apply(Hot& h, float progress);
    static float finalProgress(const Hot& h);
    // Returns true when the tween has played its last cycle.
    static bool advance(Hot& h, float dt);
    void markDead(Hot& h, Cold& c);
    void killBySlot(std::uint32_t slot, bool complete);
    // Sets the end value, ends the tween and runs its completion.
    void finish(std::uint32_t slot);
    void sweep();

    std::vector<Hot> hot_;
    std::vector<Cold> cold_;
    // Tweens added since the last tick; they join at the start of the next.
    std::vector<Hot> pendingHot_;
    std::vector<Cold> pendingCold_;
    std::vector<Slot> slots_{Slot{}};  // slot 0 is never issued
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<std::uint64_t, std::uint32_t> perTarget_;  // live tweens per target
    std::size_t live_ = 0;
    bool anyDead_ = false;
    bool ticking_ = false;
};

}  // namespace eng
