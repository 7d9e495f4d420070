// Decorations out of step: the same animation restarted at its own speed.
#include "game/world/simple_spine_anim.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

ENG_REGISTER(SimpleSpineAnim)
void SimpleSpineAnim::bind(eng::Binder<SimpleSpineAnim>& b) {
    b.field("skeletonAnimation", &SimpleSpineAnim::skeletonAnimation);
}

void SimpleSpineAnim::awake() {
    // The first in the children, the object's own included, as a scene has it built.
    if (!skeletonAnimation) skeletonAnimation = gameObject().getComponentInChildren<eng::SkeletonAnimation>(true);
}

void SimpleSpineAnim::start() {
    eng::SkeletonAnimation* s = skeletonAnimation.get();
    if (!s) {
        eng::logWarning("SimpleSpineAnim: no skeleton under {}", gameObject().path());
        return;
    }
    const std::string name = s->currentAnimationName(0);
    if (name.empty() || name == eng::TrackEntry::kEmptyName) return;
    if (auto entry = s->setAnimation(0, name, true)) entry->timeScale = engine().random().range(kMinSpeed, kMaxSpeed);
}

}  // namespace game
