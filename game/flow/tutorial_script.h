// An instruction card of the world levels' tutorial. While a card is up the
// world waits (the controller's `paused`: the general ignores taps); its close
// button fades it away and, some seconds later, pops the next card of the
// chain in. Its timers live on this component, so they still fire after the
// card's own object has been hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class TutorialScript final : public eng::Component {
    ENG_COMPONENT(TutorialScript)
public:
    static constexpr float kEnableDelaySeconds = 1.5f;
    static constexpr float kPopDelaySeconds = 0.7f;
    static constexpr float kPopFadeSeconds = 0.3f;
    static constexpr float kPopScaleSeconds = 0.5f;
    static constexpr float kCloseFadeSeconds = 0.5f;
    static constexpr float kDisableDelaySeconds = 1.5f;
    static constexpr int kDefaultWaitSeconds = 10;

    eng::Handle<eng::GameObject> NextTutorial;
    eng::Handle<eng::GameObject> EnableWhenStarts;
    eng::Handle<eng::GameObject> DisableWhenFinished;
    int TimeToNextTutorial = kDefaultWaitSeconds;

    void start() override;
    void CloseTutorial();

    // Shows a card transparent at once, then fades and grows it in.
    static void popIn(eng::GameObject& card);

private:
    bool closed_ = false;
};

}  // namespace game
