// Tween shorthands for screen elements, on top of the tween service: each
// tween is attached to the component it animates, so it ends silently with
// it. Start values are read when the tween starts.
#pragma once

#include "engine/core/color.h"
#include "engine/timing/tween.h"

#include <glm/glm.hpp>

namespace eng {
class TweenService;
}

namespace eng::ui {

class CanvasGroup;
class Image;
class RectTransform;
class Text;

Tween tweenAlpha(TweenService& tweens, CanvasGroup& group, float to, float seconds);
Tween tweenAlpha(TweenService& tweens, Image& image, float to, float seconds);
Tween tweenColor(TweenService& tweens, Image& image, const Color& to, float seconds);
Tween tweenFillAmount(TweenService& tweens, Image& image, float to, float seconds);
Tween tweenAlpha(TweenService& tweens, Text& text, float to, float seconds);
Tween tweenColor(TweenService& tweens, Text& text, const Color& to, float seconds);
Tween tweenAnchoredPosition(TweenService& tweens, RectTransform& rect, glm::vec2 to, float seconds);

}  // namespace eng::ui
