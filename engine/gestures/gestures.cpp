// Gesture recognition, once a frame after the platform events: fingers are
// followed from down to up, and each recogniser reads the same finger state.
#include "engine/gestures/gestures.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

template <class E>
struct Channel {
    struct Sub {
        GestureSubscription id = 0;
        Handle<Object> owner;
        std::function<void(const E&)> fn;
        bool dead = false;
    };
    std::vector<Sub> subs;
};

struct Sample {
    double time = 0;
    glm::vec2 position{0};
};

struct Finger {
    int id = 0;
    glm::vec2 start{0}, position{0}, delta{0};
    double startTime = 0;
    float maxDistance = 0;  // furthest from where it came down
    Handle<GameObject> startSelection, hover, motionTarget;
    bool dragging = false;
    bool inPinch = false;  // took part in a pinch: no tap, drag or swipe any more
    bool motionActive = false;
    bool ended = false;
    bool seen = false;
    std::vector<Sample> history;  // the last swipe window of positions
};

// tracking means a baseline is set; started means listeners have been sent Started and are owed an
// Ended. Touch, mouse and wheel each keep their own, so one does not disturb another.
struct Pinch {
    bool tracking = false;
    bool started = false;
    int fingerA = 0, fingerB = 0;
    float startDistance = 0, lastDistance = 0;
    glm::vec2 center{0};
    Handle<GameObject> selection;
};

struct RawFinger {
    int id;
    glm::vec2 position;
    bool ended;
    bool pinchOnly = false;  // the two fingers of a Left Ctrl pinch: hover and motion only
};

// Decides whether an owner hears events now. Inactive or disabled owners keep their subscription
// and hear again once active; an owner that is neither a Component nor a GameObject is heard at
// all times.
bool listening(Object* owner) {
    if (auto* c = dynamic_cast<Component*>(owner)) return c->isActiveAndEnabled() && !c->isDestroyed();
    if (auto* g = dynamic_cast<GameObject*>(owner)) return g->activeInHierarchy() && !g->isDestroyed();
    return true;
}

}  // namespace

struct Gestures::State {
    Channel<TapEvent> tap;
    Channel<DragEvent> drag;
    Channel<SwipeEvent> swipe;
    Channel<PinchEvent> pinch;
    Channel<FingerHoverEvent> hover;
    Channel<FingerMotionEvent> motion;
    Channel<ShakeEvent> shake;
    // Shared by the channels, so an id names one subscription across them and unsubscribe needs no
    // event type. It starts at 1 because subscribe returns 0 when the owner is null or the
    // function is empty.
    GestureSubscription nextId = 1;
    // Counts emits in progress. Dead entries are erased only at 0, since a running loop may still
    // be indexing the lists.
    int emitting = 0;

    // Set by afterInput before the recognisers run; pickAt and worldAt dereference it, so they are
    // valid only from then on.
    Engine* engine = nullptr;
    double now = 0;
    float scale = 1;
    std::vector<Finger> fingers;
    Pinch touchPinch;
    // The mouse: Left Ctrl held while pressing pinches about the press point.
    bool ctrlPinching = false;
    glm::vec2 pivot{0};
    Pinch mousePinch;
    Pinch wheelPinch;
    double lastWheel = 0;
    // Shakes.
    bool haveMagnitude = false;
    float lastMagnitude = 0;
    double lastShake = -1e9;

    template <class E>
    GestureSubscription subscribe(Channel<E>& ch, Object* owner, std::function<void(const E&)> fn) {
        if (!owner || !fn) return 0;
        GestureSubscription id = nextId++;
        ch.subs.push_back({id, Handle<Object>(owner), std::move(fn), false});
        return id;
    }

    template <class Fn>
    void forEachChannel(Fn&& fn) {
        fn(tap);
        fn(drag);
        fn(swipe);
        fn(pinch);
        fn(hover);
        fn(motion);
        fn(shake);
    }

    // Walks by index because a handler that subscribes to the same channel can reallocate subs;
    // the copied fn stays valid for the same reason. An owner that is gone marks its entry dead,
    // while an inactive one is merely skipped.
    template <class E>
    void emit(Channel<E>& ch, const E& e) {
        ++emitting;
        // Subscriptions made by a handler hear the next event, not this one.
        const std::size_t n = ch.subs.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (ch.subs[i].dead) continue;
            Object* owner = ch.subs[i].owner.get();
            if (!owner) {
                ch.subs[i].dead = true;
                continue;
            }
            if (!listening(owner)) continue;
            auto fn = ch.subs[i].fn;  // a handler may unsubscribe itself
            fn(e);
        }
        if (--emitting == 0)
            forEachChannel([](auto& c) { std::erase_if(c.subs, [](const auto& s) { return s.dead; }); });
    }

    Handle<GameObject> pickAt(glm::vec2 screen) const {
        auto* pe = engine->subsystem<PointerEvents>();
        if (!pe) return {};
        auto hit = pe->pick(*engine, screen);
        return hit ? hit->object : Handle<GameObject>();
    }
    glm::vec3 worldAt(glm::vec2 screen) const {
        auto* pe = engine->subsystem<PointerEvents>();
        return pe ? pe->worldPoint(*engine, screen) : rayOnPlaneZ0(engine->mainView().rayThrough(screen));
    }

    Finger* find(int id) {
        for (auto& f : fingers)
            if (f.id == id) return &f;
        return nullptr;
    }

    std::vector<RawFinger> gather(Input& in);
    void follow(const std::vector<RawFinger>& raw);
    void pinchStep(Pinch& p, float distance, glm::vec2 center);
    void pinchEnd(Pinch& p);
    void updateTouchPinch();
    void updateWheel(Input& in);
    void updateDrag(Finger& f);
    void updateHoverAndMotion(Finger& f);
    void finish(Finger& f);
    void updateShake(Input& in);
};

std::vector<RawFinger> Gestures::State::gather(Input& in) {
    std::vector<RawFinger> raw;
    for (auto& t : in.touches())
        raw.push_back({t.id, t.position, t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled});
    if (in.touchCount() > 0) return raw;
    // The mouse is one finger while its button is held.
    const glm::vec2 pos = in.pointerPosition();
    if (in.pointerDown() && in.key(gesture::kPinchModifierKey)) {
        ctrlPinching = true;
        pivot = pos;
        mousePinch = {};
        mousePinch.tracking = true;
        mousePinch.center = pivot;
        mousePinch.selection = pickAt(pivot);
    }
    // Runs until the button is up, even if Ctrl is let go earlier. With the pivot at (400, 300)
    // and the mouse at (430, 340), the mirror finger is at (370, 260) and the distance is 100.
    if (ctrlPinching) {
        // The second finger mirrors the mouse about the press point.
        pinchStep(mousePinch, 2.0f * glm::length(pos - pivot), pivot);
        // Both fingers also touch what they pass over, so two things can be
        // touched at once with a mouse.
        const bool up = !in.pointerHeld();
        raw.push_back({gesture::kMouseFingerId, pos, up, true});
        raw.push_back({gesture::kMirrorFingerId, 2.0f * pivot - pos, up, true});
        if (up) {
            pinchEnd(mousePinch);
            ctrlPinching = false;
        }
        return raw;
    }
    if (in.pointerHeld() || in.pointerUp()) raw.push_back({gesture::kMouseFingerId, pos, !in.pointerHeld()});
    return raw;
}

void Gestures::State::follow(const std::vector<RawFinger>& raw) {
    for (auto& f : fingers) f.seen = false;
    for (const RawFinger& r : raw) {
        Finger* f = find(r.id);
        if (!f) {
            Finger nf;
            nf.id = r.id;
            nf.start = nf.position = r.position;
            nf.startTime = now;
            nf.startSelection = pickAt(r.position);
            nf.inPinch = r.pinchOnly;
            nf.history.push_back({now, r.position});
            fingers.push_back(std::move(nf));
            f = &fingers.back();
        }
        f->seen = true;
        f->delta = r.position - f->position;
        f->position = r.position;
        f->ended = r.ended;
        f->maxDistance = std::max(f->maxDistance, glm::length(r.position - f->start));
        f->history.push_back({now, r.position});
        // The small margin keeps a sample right on the window's edge from being lost to rounding.
        // The sample just added has the time now, so history is not left empty and finish can read
        // its front.
        const double oldest = now - gesture::kSwipeWindowSeconds - 1e-6;
        std::erase_if(f->history, [&](const Sample& s) { return s.time < oldest; });
    }
    // A finger the platform lost without an up ends here.
    for (auto& f : fingers)
        if (!f.seen) f.ended = true;
}

// lastDistance is left alone until the slop is passed, so Started carries the whole change so far.
// If a pinch begins at 200 pixels and passes the slop at 230, it sends a delta of 30, and a move
// to 236 then sends 6.
void Gestures::State::pinchStep(Pinch& p, float distance, glm::vec2 center) {
    p.center = center;
    if (!p.started) {
        if (std::abs(distance - p.startDistance) < gesture::kPinchSlopPixels * scale) return;
        p.started = true;
        emit(pinch, PinchEvent{GesturePhase::Started, distance - p.lastDistance, distance, center, p.selection});
        p.lastDistance = distance;
        return;
    }
    if (distance == p.lastDistance) return;
    emit(pinch, PinchEvent{GesturePhase::Updated, distance - p.lastDistance, distance, center, p.selection});
    p.lastDistance = distance;
}

void Gestures::State::pinchEnd(Pinch& p) {
    if (p.started) emit(pinch, PinchEvent{GesturePhase::Ended, 0, p.lastDistance, p.center, p.selection});
    p = {};
}

// Follows the two touch fingers that have been down longest, as fingers keeps them in order of
// arrival. It runs before updateDrag so that a pinch starting this frame already stops both
// fingers from dragging.
void Gestures::State::updateTouchPinch() {
    Finger* a = nullptr;
    Finger* b = nullptr;
    for (auto& f : fingers) {
        if (f.id == gesture::kMouseFingerId || f.id == gesture::kMirrorFingerId) continue;
        if (!a)
            a = &f;
        else if (!b)
            b = &f;
    }
    Pinch& p = touchPinch;
    if (!a || !b) {
        if (p.tracking) pinchEnd(p);
        return;
    }
    const float d = glm::length(a->position - b->position);
    const glm::vec2 center = (a->position + b->position) * 0.5f;
    // A new pair takes a fresh baseline; measured against the old pair's, the distance would jump
    // without any finger having moved.
    if (!p.tracking || p.fingerA != a->id || p.fingerB != b->id) {
        if (p.tracking) pinchEnd(p);
        p.tracking = true;
        p.fingerA = a->id;
        p.fingerB = b->id;
        p.startDistance = p.lastDistance = d;
        p.center = center;
        p.selection = pickAt(center);
    } else {
        const bool wasStarted = p.started;
        pinchStep(p, d, center);
        // Only the step that starts the pinch takes the fingers over. A drag in progress gets its
        // Ended here, and dragging is cleared so that finish does not send a second one.
        if (p.started && !wasStarted)
            for (Finger* f : {a, b}) {
                f->inPinch = true;
                if (f->dragging) {
                    f->dragging = false;
                    emit(drag, DragEvent{GesturePhase::Ended,
                                         f->id,
                                         f->position,
                                         f->start,
                                         {0, 0},
                                         worldAt(f->position),
                                         f->startSelection});
                }
            }
    }
    if (a->ended || b->ended) pinchEnd(p);
}

// The distance is a running total of wheel travel from 0, not a gap between fingers, so it can be
// negative. Wheel values of 1, 1 and -1 give totals of 1, 2 and 1 steps. With no release to wait
// for, idle time ends the pinch.
void Gestures::State::updateWheel(Input& in) {
    Pinch& p = wheelPinch;
    if (in.wheel() != 0) {
        const glm::vec2 at = in.pointerPosition();
        const bool first = !p.tracking;
        if (first) {
            p = {};
            p.tracking = p.started = true;  // each notch counts at once: no slop
            p.selection = pickAt(at);
        }
        const float d = p.lastDistance + in.wheel() * gesture::kWheelPinchPixels * scale;
        emit(pinch,
             PinchEvent{first ? GesturePhase::Started : GesturePhase::Updated, d - p.lastDistance, d, at, p.selection});
        p.lastDistance = d;
        p.center = at;
        lastWheel = now;
    } else if (p.tracking && now - lastWheel >= gesture::kWheelPinchIdleSeconds) {
        pinchEnd(p);
    }
}

// Started carries the whole way from the down point, so the deltas add up to the full offset. Down
// at (100, 100) and past the slop at (100, 130) sends (0, 30); moving on to (100, 135) sends (0,
// 5).
void Gestures::State::updateDrag(Finger& f) {
    if (f.inPinch) return;
    if (!f.dragging) {
        if (f.maxDistance <= gesture::kDragSlopPixels * scale) return;
        f.dragging = true;
        emit(drag, DragEvent{GesturePhase::Started, f.id, f.position, f.start, f.position - f.start,
                             worldAt(f.position), f.startSelection});
    } else if (f.delta != glm::vec2(0)) {
        emit(drag, DragEvent{GesturePhase::Updated, f.id, f.position, f.start, f.delta, worldAt(f.position),
                             f.startSelection});
    }
}

// On a change of object the old one gets Exit before the new one gets Enter, and the old motion is
// ended before a new one can start.
void Gestures::State::updateHoverAndMotion(Finger& f) {
    Handle<GameObject> under = pickAt(f.position);
    if (!(under == f.hover)) {
        if (f.hover) emit(hover, FingerHoverEvent{HoverPhase::Exit, f.id, f.position, f.hover});
        f.hover = under;
        if (under) emit(hover, FingerHoverEvent{HoverPhase::Enter, f.id, f.position, under});
    }
    if (f.motionActive && !(f.motionTarget == under)) {
        emit(motion, FingerMotionEvent{GesturePhase::Ended, f.id, f.position, f.delta, f.motionTarget});
        f.motionActive = false;
    }
    // A resting finger sends no motion but keeps it active, so moving again over the same object
    // continues with Updated.
    if (!under || glm::length(f.delta) < gesture::kMotionMinPixels) return;
    const GesturePhase phase = f.motionActive ? GesturePhase::Updated : GesturePhase::Started;
    f.motionActive = true;
    f.motionTarget = under;
    emit(motion, FingerMotionEvent{phase, f.id, f.position, f.delta, under});
}

// Runs after the finger's last updateDrag and updateHoverAndMotion, so a quick move and release in
// one frame still gives Started before Ended. Tap and swipe are tested apart from the drag, so one
// finger may give both a drag and a swipe.
void Gestures::State::finish(Finger& f) {
    if (f.dragging)
        emit(drag,
             DragEvent{GesturePhase::Ended, f.id, f.position, f.start, {0, 0}, worldAt(f.position), f.startSelection});
    if (!f.inPinch) {
        if (now - f.startTime <= gesture::kTapMaxSeconds + 1e-6 && f.maxDistance <= gesture::kTapSlopPixels * scale)
            emit(tap, TapEvent{f.id, f.position, worldAt(f.position), f.startSelection});
        // The swipe is measured over the last window only: a finger that travels far and then
        // rests for longer than the window has no length left. A swipe of 300 pixels in 0.1 s has
        // a speed of 3000.
        const Sample& from = f.history.front();
        const glm::vec2 move = f.position - from.position;
        const float length = glm::length(move);
        if (length >= gesture::kSwipeMinPixels * scale) {
            const float seconds = std::max(float(now - from.time), 1e-3f);
            emit(swipe, SwipeEvent{f.id, from.position, f.position, move / length, length / seconds, f.startSelection});
        }
    }
    if (f.motionActive) emit(motion, FingerMotionEvent{GesturePhase::Ended, f.id, f.position, {0, 0}, f.motionTarget});
    if (f.hover) emit(hover, FingerHoverEvent{HoverPhase::Exit, f.id, f.position, f.hover});
}

void Gestures::State::updateShake(Input& in) {
    const float magnitude = glm::length(in.acceleration());
    // Only a rise counts: every real shake has one, and a jolt that settles
    // back to rest must not count twice.
    if (haveMagnitude && magnitude - lastMagnitude >= gesture::kShakeJumpG &&
        now - lastShake >= gesture::kShakeCooldownSeconds) {
        lastShake = now;
        emit(shake, ShakeEvent{magnitude - lastMagnitude, in.acceleration()});
    }
    haveMagnitude = true;
    lastMagnitude = magnitude;
}

Gestures::Gestures() : s_(std::make_unique<State>()) {}
Gestures::~Gestures() = default;

// Repeated calls return the same instance. PointerEvents is installed first because picking and
// world points go through it.
Gestures& Gestures::install(Engine& engine) {
    PointerEvents::install(engine);
    if (auto* g = engine.subsystem<Gestures>()) return *g;
    return engine.addSubsystem(std::make_unique<Gestures>());
}

// Ratio of the screen diagonals, by which pixel thresholds are multiplied: twice the reference
// diagonal doubles them. An empty screen size gives 1.
float Gestures::pixelScale(const Input& input) {
    const float ref = glm::length(gesture::kReferenceScreen);
    const float now = glm::length(input.screenSize());
    return now > 0 ? now / ref : 1.0f;
}

GestureSubscription Gestures::onTap(Object* o, std::function<void(const TapEvent&)> fn) {
    return s_->subscribe(s_->tap, o, std::move(fn));
}
GestureSubscription Gestures::onDrag(Object* o, std::function<void(const DragEvent&)> fn) {
    return s_->subscribe(s_->drag, o, std::move(fn));
}
GestureSubscription Gestures::onSwipe(Object* o, std::function<void(const SwipeEvent&)> fn) {
    return s_->subscribe(s_->swipe, o, std::move(fn));
}
GestureSubscription Gestures::onPinch(Object* o, std::function<void(const PinchEvent&)> fn) {
    return s_->subscribe(s_->pinch, o, std::move(fn));
}
GestureSubscription Gestures::onFingerHover(Object* o, std::function<void(const FingerHoverEvent&)> fn) {
    return s_->subscribe(s_->hover, o, std::move(fn));
}
GestureSubscription Gestures::onFingerMotion(Object* o, std::function<void(const FingerMotionEvent&)> fn) {
    return s_->subscribe(s_->motion, o, std::move(fn));
}
GestureSubscription Gestures::onShake(Object* o, std::function<void(const ShakeEvent&)> fn) {
    return s_->subscribe(s_->shake, o, std::move(fn));
}

// May be called from a handler: the entry stops being called at once but is erased when the
// running emit finishes. An unknown id, or 0, changes nothing.
void Gestures::unsubscribe(GestureSubscription id) {
    s_->forEachChannel([&](auto& ch) {
        for (auto& sub : ch.subs)
            if (sub.id == id) sub.dead = true;
    });
    if (s_->emitting == 0)
        s_->forEachChannel([](auto& c) { std::erase_if(c.subs, [](const auto& s) { return s.dead; }); });
}

// Collects the ids first, as unsubscribe can erase from the lists being walked.
void Gestures::unsubscribeAll(Object* owner) {
    std::vector<GestureSubscription> ids;
    s_->forEachChannel([&](auto& ch) {
        for (auto& sub : ch.subs)
            if (sub.owner.get() == owner) ids.push_back(sub.id);
    });
    for (auto id : ids) unsubscribe(id);
}

std::size_t Gestures::subscriptionCount() const {
    std::size_t n = 0;
    s_->forEachChannel([&](auto& ch) {
        for (auto& sub : ch.subs) n += (!sub.dead && sub.owner) ? 1 : 0;
    });
    return n;
}

// Uses unscaled time, so gestures keep working when game time is slowed or stopped. Fingers are
// followed first, then come wheel and pinch, then each finger's drag and hover; finish runs last,
// and ended fingers are erased only after it.
void Gestures::afterInput(Engine& engine) {
    State& s = *s_;
    Input& in = engine.input();
    s.engine = &engine;
    s.now = engine.time().unscaledTime;
    s.scale = pixelScale(in);

    const float dt = engine.time().unscaledDeltaTime;
    // Share of the gap to close this frame, capped at 1 so a long frame cannot overshoot. With dt
    // a quarter of the smoothing time, tilt goes from 0 towards 1 as 0.25, then 0.4375. A dt of
    // zero jumps straight to the reading.
    const float k = dt >= gesture::kTiltSmoothingSeconds || dt <= 0 ? 1.0f : dt / gesture::kTiltSmoothingSeconds;
    const glm::vec2 a = glm::clamp(glm::vec2(in.acceleration()), glm::vec2(-1), glm::vec2(1));
    tilt_ += (a - tilt_) * k;
    s.updateShake(in);

    s.follow(s.gather(in));
    s.updateWheel(in);
    s.updateTouchPinch();
    for (std::size_t i = 0; i < s.fingers.size(); ++i) {
        s.updateDrag(s.fingers[i]);
        s.updateHoverAndMotion(s.fingers[i]);
    }
    for (auto& f : s.fingers)
        if (f.ended) s.finish(f);
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
}

}  // namespace eng
