// Level 10: the shell game. Three cups drop over the bread, shuffle twelve
// times and then stop; one tap on a cup lifts them all, and the level is won
// when the tapped cup is the one the bread travelled with.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {
class Routine;
struct TapEvent;
}  // namespace eng

namespace game {

class Level10 final : public eng::Component {
    ENG_COMPONENT(Level10)
public:
    static constexpr int kCups = 3;
    static constexpr int kBreadCup = 1;  // the bread starts under cups[1]
    static constexpr int kSwaps = 12;
    static constexpr float kWaitSeconds = 2;
    static constexpr float kDropHeight = 0.6f;  // world units
    static constexpr float kDropSeconds = 1;
    static constexpr float kSwapSeconds = 0.4f;
    static constexpr float kLiftSeconds = 1;

    // Named "cup0", "cup1" and "cup2" in this order at the start; at any
    // moment "cup" + k is the cup standing in slot k.
    std::vector<eng::Handle<eng::GameObject>> cups;
    eng::Handle<eng::GameObject> bread;
    std::vector<glm::vec3> pos3;  // the resting place of each slot
    std::vector<int> moveround;   // the two slots of each swap
    std::vector<int> desround;
    int moveroundNo = 0;
    bool ismove = false;
    bool cantouch = false;

    void start() override;
    void onTap(const eng::TapEvent* tap);
    // Tween completions: a cup has dropped (the shuffle begins once), a swap is over.
    void playmove(eng::GameObject* cup);
    void cupmove1();

    static std::string slotName(int slot) { return "cup" + std::to_string(slot); }
    // The cup now standing in `slot`, or null.
    eng::GameObject* cupInSlot(int slot) const;

private:
    eng::Routine wait2();
    void performSwap(int k);
    void choose(eng::GameObject& cup);
    eng::GameObject* cupOf(const eng::GameObject* selection) const;
    void showBread(bool shown);
};

}  // namespace game
