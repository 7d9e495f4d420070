// Level 8's shake and tap. A shake goes on for many physics steps and each
// of them tells "shake"; the bread is pushed every time, but the camera's
// shake is started only when none is running, since a shake restarted from
// a displaced camera would end off-centre.
#include "game/puzzles/level8.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/camera.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

ENG_REGISTER(Level8)
void Level8::bind(eng::Binder<Level8>& b) {
    b.field("bread", &Level8::bread).op(puzzle_names::kMsgShake, &Level8::shake);
}

void Level8::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

void Level8::shake() {
    eng::Camera* camera = eng::Camera::main(engine());
    if (camera && !cameraShake_.active()) {
        cameraShake_ = engine()
                           .tweens()
                           .shakePosition(camera->transform(), kCameraShakeSeconds, kCameraShakeAmplitude)
                           .ease(eng::Ease::InOutQuint);
    }
    eng::GameObject* b = bread.get();
    if (!b) return;  // taken already
    auto* rb = b->getComponent<eng::Rigidbody>();
    if (!rb) {
        eng::logOnce(eng::LogLevel::Warning, "Level8: the bread has no rigid body to knock down");
        return;
    }
    rb->setIsKinematic(false);
    rb->addForce(kPushForce, eng::ForceMode::Force);
}

void Level8::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* b = bread.get();
    if (!PuzzleRules::is(tap->selection.get(), b)) return;
    PuzzleRules::takeBread(engine(), *b);
}

}  // namespace game
