// Tween shorthands for screen elements.
#include "engine/ui/ui_tweens.h"

#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {
// Builds tweens from a getter and a setter over one public field of a component. The setter is a
// plain write, so the change shows when the component is next read. The lambdas hold the component
// by reference, which is why it is also passed as the first argument, tying the tween to its
// lifetime. The two templates serve Image and Text alike, and fading writes only color.a, leaving
// the tint as it is.
template <class C>
Tween alphaOf(TweenService& tweens, C& c, float to, float seconds) {
    return tweens.to<float>(
        c, [&c] { return c.color.a; }, [&c](float a) { c.color.a = a; }, to, seconds);
}
// Animates all of the colour including its alpha, so running it together with tweenAlpha on one
// element makes both write color.a.
template <class C>
Tween colourOf(TweenService& tweens, C& c, const Color& to, float seconds) {
    return tweens.to<Color>(
        c, [&c] { return c.color; }, [&c](const Color& v) { c.color = v; }, to, seconds);
}
}  // namespace

Tween tweenAlpha(TweenService& tweens, CanvasGroup& group, float to, float seconds) {
    return tweens.to<float>(
        group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, to, seconds);
}
Tween tweenAlpha(TweenService& tweens, Image& image, float to, float seconds) {
    return alphaOf(tweens, image, to, seconds);
}
Tween tweenColor(TweenService& tweens, Image& image, const Color& to, float seconds) {
    return colourOf(tweens, image, to, seconds);
}
Tween tweenFillAmount(TweenService& tweens, Image& image, float to, float seconds) {
    return tweens.to<float>(
        image, [&image] { return image.fillAmount; }, [&image](float f) { image.fillAmount = f; }, to, seconds);
}
Tween tweenAlpha(TweenService& tweens, Text& text, float to, float seconds) {
    return alphaOf(tweens, text, to, seconds);
}
Tween tweenColor(TweenService& tweens, Text& text, const Color& to, float seconds) {
    return colourOf(tweens, text, to, seconds);
}
// Moves only anchoredPosition; the element's frame follows at the next layout.
Tween tweenAnchoredPosition(TweenService& tweens, RectTransform& rect, glm::vec2 to, float seconds) {
    return tweens.to<glm::vec2>(
        rect, [&rect] { return rect.anchoredPosition; }, [&rect](glm::vec2 p) { rect.anchoredPosition = p; }, to,
        seconds);
}

}  // namespace eng::ui
