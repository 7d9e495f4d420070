// The routine sample: each step logs the frame and the time it resumed in.
#include "engine/samples/routine_sample.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

// Starts one coroutine that waits in four ways and logs a numbered line after each wait. step_
// lives in the component, so the numbers run from 1 for "started" to 6 for "finished".
ENG_REGISTER(RoutineSample)
void RoutineSample::bind(Binder<RoutineSample>& b) {
    b.field("waitSeconds", &RoutineSample::waitSeconds).field("unscaledSeconds", &RoutineSample::unscaledSeconds);
}

void RoutineSample::start() { startRoutine(steps()); }

void RoutineSample::step(const char* what) {
    ++step_;
    logInfo("routine sample '{}': step {} {} (frame {}, {:.2f} s)", gameObject().name(), step_, what,
            engine().time().frameCount, engine().time().time);
}

Routine RoutineSample::steps() {
    step("started");
    co_await nextFrame();
    step("after the next frame");
    co_await endOfFrame();
    step("at the end of that frame");
    // The eng:: is needed: inside the class, plain waitSeconds names the float field, which hides
    // the function.
    co_await eng::waitSeconds(waitSeconds);
    step("after the scaled wait");
    co_await waitUnscaledSeconds(unscaledSeconds);
    step("after the unscaled wait");
    finished_ = true;
    step("finished");
}

}  // namespace eng
