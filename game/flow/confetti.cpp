// The confetti pieces: one value tween each, from thrown to gone.
#include "game/flow/confetti.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <array>
#include <cmath>

namespace game {

namespace {

// Throws a handful of small rectangles from one point, each driven by its own tween. Random speed,
// angle and flutter are fixed in a Throw at the start; position, width and alpha are then computed
// from the elapsed time instead of being accumulated, so the frame rate does not bend the path.
// The tween's completion destroys the piece.
constexpr float kPieceWidth = 16;  // canvas units
constexpr float kPieceHeight = 24;
constexpr float kFadeFrom = 0.6f;  // of the life: the pieces start to fade here
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// The game's festive colours.
constexpr std::array<eng::Color, 5> kColours{{
    {1.00f, 0.78f, 0.24f, 1},
    {0.98f, 0.42f, 0.42f, 1},
    {0.36f, 0.75f, 0.98f, 1},
    {0.48f, 0.85f, 0.42f, 1},
    {0.80f, 0.55f, 0.95f, 1},
}};

struct Throw {
    glm::vec2 from;
    glm::vec2 velocity;
    float flutterPhase;
};

}  // namespace

void Confetti::burst(eng::Engine& engine, eng::GameObject& over, float atX, float atY) {
    eng::Random& random = engine.random();
    for (int i = 0; i < kPieces; ++i) {
        eng::GameObject* piece = engine.createObject("confetti", &over);
        auto* rt = piece->addComponent<eng::ui::RectTransform>();
        rt->sizeDelta = {kPieceWidth, kPieceHeight};
        rt->anchoredPosition = {atX, atY};
        auto* image = piece->addComponent<eng::ui::Image>();
        // Colours go round in turn: 28 pieces over 5 colours give the first three six pieces and
        // the last two five.
        image->color = kColours[std::size_t(i) % kColours.size()];
        image->raycast = false;
        const float angle = random.range(-kSpreadDegrees, kSpreadDegrees) * kDegreesToRadians;
        const float speed = random.range(kSpeedMin, kSpeedMax);
        // The angle is measured from straight up, hence sine for x and cosine for y: 820 at 70
        // degrees gives about (770, 280). The random phase keeps the pieces from fluttering in
        // step.
        const Throw t{{atX, atY}, {speed * std::sin(angle), speed * std::cos(angle)}, random.range(0.0f, 6.28f)};
        eng::Handle<eng::GameObject> hold(piece);
        // Running from 0 to kLifeSeconds in that same time, with linear ease, makes s the plain
        // seconds since the throw. Another ease would distort the fall.
        engine.tweens()
            .value<float>(*rt, 0.0f, kLifeSeconds, kLifeSeconds,
                          [rt, image, t](float s) {
                              rt->anchoredPosition = t.from + t.velocity * s + glm::vec2(0, -0.5f * kGravity * s * s);
                              rt->sizeDelta.x =
                                  kPieceWidth * std::abs(std::cos(t.flutterPhase + kFlutterPerSecond * s));
                              // Negative until 0.84 s, which leaves the piece opaque; at 1.12 s it
                              // is 0.5, so alpha is 0.5.
                              const float fade = (s / kLifeSeconds - kFadeFrom) / (1 - kFadeFrom);
                              image->color.a = fade > 0 ? 1 - std::min(fade, 1.0f) : 1;
                          })
            .ease(eng::Ease::Linear)
            .ignoreTimeScale()
            .onComplete([hold, e = &engine] {
                // The piece may already have gone with its parent, so the handle is asked first.
                if (auto* p = hold.get()) e->destroy(p);
            });
    }
}

}  // namespace game
