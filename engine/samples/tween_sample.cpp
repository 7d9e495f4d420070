// The tween sample: reads its kind and ease from the scene, logs what it
// shows and starts the tween.
#include "engine/samples/tween_sample.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/tween_service.h"

namespace eng {

namespace {
constexpr float kSpinDegrees = 360.0f;  // one full turn per cycle
}

ENG_REGISTER(TweenSample)
void TweenSample::bind(Binder<TweenSample>& b) {
    b.field("kind", &TweenSample::kind)
        .field("ease", &TweenSample::ease)
        .field("offset", &TweenSample::offset)
        .field("seconds", &TweenSample::seconds)
        .field("delay", &TweenSample::delay);
}

// The ease name is checked before the kind, so an unknown ease stops even a punch or a shake,
// which would not use it. Either warning returns with no tween started.
void TweenSample::start() {
    auto parsed = easeFromName(ease);
    if (!parsed) {
        logWarning("tween sample '{}': no ease named '{}'", gameObject().path(), ease);
        return;
    }
    TweenService& tweens = engine().tweens();
    Tween t;
    if (kind == "move") {
        // The target is fixed here from the position at start: with the default offset, an object
        // at y 1 moves between 1 and 4.
        t = tweens.moveLocal(transform(), transform().localPosition() + offset, seconds)
                .loops(Tween::kForever, LoopType::PingPong);
    } else if (kind == "punch") {
        t = tweens.punchScale(transform(), offset, seconds).loops(Tween::kForever);
    } else if (kind == "shake") {
        t = tweens.shakePosition(transform(), seconds, offset).loops(Tween::kForever);
    } else if (kind == "spin") {
        // Counting from the current angle makes each cycle a whole turn: from 30 degrees it runs
        // to 390, which is the same pose.
        t = tweens.rotateZ(transform(), transform().localEulerAngles().z + kSpinDegrees, seconds)
                .loops(Tween::kForever);
    } else {
        logWarning("tween sample '{}': no kind named '{}' (move, punch, shake or spin)", gameObject().path(), kind);
        return;
    }
    // These two kinds keep the ease the service gave them, though the log line below still names
    // the parsed one.
    if (kind != "punch" && kind != "shake") t.ease(*parsed);
    t.delay(delay);
    logInfo("tween sample '{}': {} with {} over {} s", gameObject().name(), kind, easeName(*parsed), seconds);
}

}  // namespace eng
