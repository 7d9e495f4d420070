// The timer sample. "replaced" schedules a first action and, half an
// interval later, the same action again: only the second one fires.
// "cancelled" schedules one and cancels it half an interval later.
#include "engine/samples/timer_sample.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/timer_service.h"

namespace eng {

namespace {
// Schedules the timer scenario named by mode when the object starts, and logs the actions as they
// fire. Timers are told apart by owner and key, so scheduling under a key already in use replaces
// the pending action. The helper therefore has a key of its own, or it would push out the very
// action it is meant to act on later.
constexpr const char* kActionKey = "sample";
constexpr const char* kHelperKey = "sample-helper";
}  // namespace

ENG_REGISTER(TimerSample)
void TimerSample::bind(Binder<TimerSample>& b) {
    b.field("mode", &TimerSample::mode).field("interval", &TimerSample::interval).field("times", &TimerSample::times);
}

void TimerSample::fire(const char* what) {
    ++fired_;
    logInfo("timer sample '{}': {} fired ({}) at {:.2f} s", gameObject().name(), what, fired_, engine().time().time);
}

// mode is read once here, so changing it later has no effect on what is already scheduled.
void TimerSample::start() {
    TimerService& timers = engine().timers();
    const float half = interval / 2;
    if (mode == "once") {
        timers.schedule(*this, kActionKey, interval, [this] { fire("once"); });
    } else if (mode == "times") {
        timers.schedule(
            *this, kActionKey, interval, [this] { fire("repeat"); }, times);
    } else if (mode == "forever") {
        timers.schedule(
            *this, kActionKey, interval, [this] { fire("forever"); }, TimerService::kForever);
    } else if (mode == "replaced") {
        timers.schedule(*this, kActionKey, interval, [this] { fire("first (should have been replaced)"); });
        timers.schedule(*this, kHelperKey, half, [this] {
            logInfo("timer sample '{}': scheduling again replaces the pending action", gameObject().name());
            // With an interval of 1 s the helper runs at 0.5 s and the new action is due at 1.5 s,
            // while the first one, due at 1 s, never fires. interval is read again at that moment,
            // so a change made in between counts.
            engine().timers().schedule(*this, kActionKey, interval, [this] { fire("replacement"); });
        });
    } else if (mode == "cancelled") {
        timers.schedule(*this, kActionKey, interval, [this] { fire("cancelled action (should not run)"); });
        timers.schedule(*this, kHelperKey, half, [this] {
            // Runs at half the interval, while the action is still pending; the log shows what
            // cancel() answered.
            bool was = engine().timers().cancel(*this, kActionKey);
            logInfo("timer sample '{}': cancelled a pending action: {}", gameObject().name(), was);
        });
    } else {
        logWarning("timer sample '{}': no mode named '{}' (once, times, forever, replaced or cancelled)",
                   gameObject().path(), mode);
        // Returns before the closing log line, so an unknown mode leaves just the warning and no
        // timer.
        return;
    }
    logInfo("timer sample '{}': mode '{}', interval {} s", gameObject().name(), mode, interval);
}

}  // namespace eng
