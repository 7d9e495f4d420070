// A gate in front of what leads outside the game (more games, the review
// page): it runs its operation only after a hold of three seconds, shown by
// a ring that fills and a note for the adult. A child's tap shows the note
// and does nothing else; lifting the finger or sliding off starts over.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace eng::ui {
class Image;
}

namespace game {

class ParentalGate final : public eng::Component {
    ENG_COMPONENT(ParentalGate)
public:
    static constexpr float kHoldSeconds = 3.0f;
    // How long the note stays after the finger lifts.
    static constexpr float kNoteSeconds = 3.0f;

    // Scene fields: what runs after the hold (like a button's binding, with
    // this object as the argument), the filling ring and the adults' note.
    eng::Handle<eng::GameObject> target;
    std::string onHold;
    eng::Handle<eng::ui::Image> ring;
    eng::Handle<eng::GameObject> note;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onUiPress(const eng::PointerEvent& e) override;
    void onUiRelease(const eng::PointerEvent& e) override;
    void onUiExit(const eng::PointerEvent& e) override;

    // From 0 (not held) to 1 (the hold is through).
    float progress() const { return held_ ? heldSeconds_ / kHoldSeconds : 0.0f; }

private:
    void cancel();
    void showRing(float fill);

    bool held_ = false;
    float heldSeconds_ = 0;
};

}  // namespace game
