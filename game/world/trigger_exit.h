// The way out of the mountains: every soldier that walks into it leaves the
// scene in a burst of hearts and counts as escaped for the crossing's win.
// The general and anything else pass through untouched. A soldier touches
// the zone with each of its colliders, so each is counted once by object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace game {

class TriggerExit final : public eng::Component {
    ENG_COMPONENT(TriggerExit)
public:
    static constexpr const char* kHeartPoof = "HeartPoof";

    void onTriggerEnter2D(eng::Collider2D& other) override;

private:
    std::vector<eng::Handle<eng::GameObject>> escaped;
};

}  // namespace game
