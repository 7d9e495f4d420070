// The explosion's animation: a puff sprite that pops up from small, swells
// and fades away. The engine has no sprite animator with triggers, so the
// "play" trigger is this component's operation of that name; a template
// instance (level 6's bomb) can also play it as soon as it starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class ExplodePuff final : public eng::Component {
    ENG_COMPONENT(ExplodePuff)
public:
    static constexpr float kDefaultSeconds = 0.6f;
    static constexpr float kStartScale = 0.3f;
    static constexpr float kPeakScale = 1.2f;
    static constexpr float kGrowShare = 0.4f;  // of the puff's time spent swelling

    float seconds = kDefaultSeconds;
    float peakScale = kPeakScale;
    bool playOnStart = false;

    void start() override;
    void play();
    bool played() const { return played_; }

private:
    bool played_ = false;
};

}  // namespace game
