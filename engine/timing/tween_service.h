// The tween service: animates values through setters with eases, delays,
// loops and completion callbacks. (Being filled in: see the timing work.)
#pragma once

namespace eng {

class TweenService {
public:
    // Advances every running tween: scaled ones by scaledDt, those that
    // ignore the time scale by unscaledDt.
    void tick(float scaledDt, float unscaledDt);
    void clear();
};

}  // namespace eng
