// Level 19: two breads that must be touched at the same time. Touching one
// alone makes the other vanish a moment later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Routine;
struct FingerHoverEvent;
}  // namespace eng

namespace game {

class Level19 final : public eng::Component {
    ENG_COMPONENT(Level19)
public:
    static constexpr float kTogetherSeconds = 0.1f;
    static constexpr int kBreads = 2;

    eng::Handle<eng::GameObject> bread1;
    eng::Handle<eng::GameObject> bread2;
    int npick = 0;

    void start() override;
    void onFingerHover(const eng::FingerHoverEvent* hover);

private:
    void pick(eng::GameObject& picked, eng::Handle<eng::GameObject> other);
    eng::Routine disappear(eng::Handle<eng::GameObject> other);
};

}  // namespace game
