// Level 6: a time bomb with a clock. Each tap on the bomb moves the clock on
// by one hour (the minute hand turns once, then the hour hand steps); the
// bread may only be taken at six o'clock, at any other hour the bomb goes off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"

namespace eng {
struct TapEvent;
}

namespace game {

class Level6 final : public eng::Component {
    ENG_COMPONENT(Level6)
public:
    static constexpr int kStartHour = 12;
    static constexpr int kWinningHour = 6;
    static constexpr int kWrapHour = 13;  // shown as 1
    static constexpr float kHalfTurnSeconds = 0.5f;
    static constexpr float kHourStepSeconds = 0.5f;
    static constexpr float kDegreesPerHour = 30;
    static constexpr float kExplosionLifeSeconds = 2;

    eng::TemplateRef explodeAnim;
    eng::Handle<eng::GameObject> bread;
    eng::Handle<eng::GameObject> timeBomb;
    eng::Handle<eng::GameObject> hourNeedle;
    eng::Handle<eng::GameObject> minuteNeedle;
    int cHour = kStartHour;
    bool islock = false;  // the hands are turning

    void start() override;
    void onTap(const eng::TapEvent* tap);
    // Tween completions of the minute hand's two half turns.
    void m1over();
    void moveh();

private:
    void tapBread();
    void tapBomb();
    void explode();
};

}  // namespace game
