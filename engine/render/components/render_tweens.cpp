// Tween shorthands for the render components.
#include "engine/render/components/render_tweens.h"

#include "engine/render/components/camera.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/components/text_mesh.h"
#include "engine/timing/tween_service.h"

namespace eng {

namespace {
// Each public shorthand picks a component and a value, then passes through one of three templates
// that build a getter and setter for the tween service. The component goes in as the first
// argument, which ties the tween to it, and both lambdas hold it by reference, so they must not
// run once it is gone. The returned Tween is the service's own, handed back unchanged.
template <class C>
Tween colourOf(TweenService& tweens, C& c, const Color& to, float seconds) {
    return tweens.to<Color>(
        c, [&c] { return c.color; }, [&c](const Color& v) { c.color = v; }, to, seconds);
}
// Writes the alpha channel alone, so red, green and blue can change while it runs. A whole-colour
// tween on the same component also writes alpha, so the two would overwrite each other.
template <class C>
Tween alphaOf(TweenService& tweens, C& c, float to, float seconds) {
    return tweens.to<float>(
        c, [&c] { return c.color.a; }, [&c](float a) { c.color.a = a; }, to, seconds);
}
template <class C>
Tween floatOf(TweenService& tweens, C& c, float C::*member, float to, float seconds) {
    return tweens.to<float>(
        c, [&c, member] { return c.*member; }, [&c, member](float v) { c.*member = v; }, to, seconds);
}
}  // namespace

Tween tweenColor(TweenService& tweens, SpriteRenderer& sprite, const Color& to, float seconds) {
    return colourOf(tweens, sprite, to, seconds);
}
Tween tweenAlpha(TweenService& tweens, SpriteRenderer& sprite, float to, float seconds) {
    return alphaOf(tweens, sprite, to, seconds);
}
Tween tweenColor(TweenService& tweens, TextMesh& text, const Color& to, float seconds) {
    return colourOf(tweens, text, to, seconds);
}
Tween tweenAlpha(TweenService& tweens, TextMesh& text, float to, float seconds) {
    return alphaOf(tweens, text, to, seconds);
}
Tween tweenOrthographicSize(TweenService& tweens, Camera& camera, float to, float seconds) {
    return floatOf(tweens, camera, &Camera::orthographicSize, to, seconds);
}
// Animates the follow camera's own orthographicSize field; this call does not touch a Camera's
// field of the same name.
Tween tweenOrthographicSize(TweenService& tweens, FollowCamera& follow, float to, float seconds) {
    return floatOf(tweens, follow, &FollowCamera::orthographicSize, to, seconds);
}
Tween tweenScreenY(TweenService& tweens, FollowCamera& follow, float to, float seconds) {
    return floatOf(tweens, follow, &FollowCamera::screenY, to, seconds);
}

}  // namespace eng
