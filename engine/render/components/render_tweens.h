// Tween shorthands for the render components, on top of the tween service:
// each tween is attached to the component it animates, so it ends silently
// with it. Start values are read when the tween starts.
#pragma once

#include "engine/core/color.h"
#include "engine/timing/tween.h"

namespace eng {

class Camera;
class FollowCamera;
class SpriteRenderer;
class TextMesh;
class TweenService;

Tween tweenColor(TweenService& tweens, SpriteRenderer& sprite, const Color& to, float seconds);
Tween tweenAlpha(TweenService& tweens, SpriteRenderer& sprite, float to, float seconds);
Tween tweenColor(TweenService& tweens, TextMesh& text, const Color& to, float seconds);
Tween tweenAlpha(TweenService& tweens, TextMesh& text, float to, float seconds);
// The zoom: half the visible height in world units.
Tween tweenOrthographicSize(TweenService& tweens, Camera& camera, float to, float seconds);
Tween tweenOrthographicSize(TweenService& tweens, FollowCamera& follow, float to, float seconds);
// The follow camera's vertical framing (0 bottom to 1 top of the screen).
Tween tweenScreenY(TweenService& tweens, FollowCamera& follow, float to, float seconds);

}  // namespace eng
