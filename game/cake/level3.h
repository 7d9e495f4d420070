// The cake-decorating activity's controller: Rosalba fills a four-layer cake
// with the child. For each layer a colour is named on screen and aloud, the
// child taps the bowl of that colour (Rosalba fetches it) and then the cake
// (she spreads the layer); after the fourth layer the camera closes in on
// the cake and the child decorates it freely. One per scene, reachable
// through `instance`; the bowls and the cake call it from their BowlLogic.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>
#include <vector>

namespace eng {
class SkeletonAnimation;
}

namespace game {

class BowlLogic;

class Level3 final : public eng::Component {
    ENG_COMPONENT(Level3)
public:
    static constexpr int kLayers = 4;
    static constexpr int kFirstLayer = 1;
    static constexpr int kAllLayersDone = kLayers + 1;
    static constexpr int kNoBowl = -1;
    // The start: the dressing step, then the first colour.
    static constexpr float kDressSeconds = 0.01f;
    static constexpr float kOpeningSeconds = 1.5f;
    static constexpr float kTitleNarrationSeconds = 0.5f;
    // The arrow over the cake.
    static constexpr float kArrowBobHeight = 0.5f;   // world units
    static constexpr float kArrowBobSeconds = 1.0f;  // each way
    static constexpr float kArrowHideSeconds = 0.1f;
    // The colour's name pops in and out.
    static constexpr float kNamePopSeconds = 0.3f;
    static constexpr float kChooseNarrationSeconds = 0.1f;
    static constexpr float kColourNarrationSeconds = 2.5f;
    // The next colour comes this long after a layer is spread.
    static constexpr float kNextColourSeconds = 1.0f;
    // The final close-up on the cake.
    static constexpr float kZoomSize = 0.88f;  // orthographic size, world units
    static constexpr float kZoomSeconds = 2.5f;
    static constexpr float kDecorateNarrationSeconds = 0.01f;
    static constexpr float kStepAsideSeconds = 1.5f;

    // Set when the controller is created; none once it is gone.
    static inline eng::Handle<Level3> instance;

    eng::Handle<eng::SkeletonAnimation> pet_clone_skeleton;
    bool hasColor = false;
    int relleno_id = kFirstLayer;
    eng::Color saved_color = eng::Color::white();
    eng::Color target_color = eng::Color::white();
    std::vector<eng::Color> colors;
    std::vector<std::string> nombresColores;
    std::vector<eng::Handle<eng::GameObject>> bowls;
    bool doing_cake = false;
    eng::Handle<eng::GameObject> arrow;
    int last_selected_bowl = kNoBowl;
    // Rosalba is on her way to a bowl or the cake: a second tap then (a
    // child's double tap) would send her twice.
    bool walking = false;
    // The decorating pieces and the finish button, hidden until the close-up
    // on the cake is done (optional).
    eng::Handle<eng::GameObject> toppings;
    eng::Handle<eng::GameObject> finishButton;
    // Where Rosalba steps to while the camera closes in, out of the close-up,
    // so it shows the cake and not half of her (optional: she stays).
    eng::Handle<eng::GameObject> decorateSpot;

    // Chooses and announces the next colour, or, with every layer done,
    // starts the final close-up.
    void setRandomTargetColor();
    // Plays the layer-filling animations; the cake's BowlLogic calls it.
    void showClone();
    void zoomTorta();
    // A whole number of [lowerBound, upperBound - 1] other than `disallowed`
    // (when it lies in that range), each equally likely.
    int RandomExcept(int lowerBound, int upperBound, int disallowed);

    // How many entries of the palette have a name too: the two lists are
    // read only as far as both go.
    int paletteSize() const;
    // A bowl adds itself on its first frame.
    void registerBowl(eng::GameObject& bowl);
    // A palette index for a bowl's cream, drawn among the colours no bowl
    // has yet while any are left, so four bowls of a four-colour palette
    // show four colours; -1 with an empty palette.
    int drawCreamColour();
    // True once the first colour has been chosen.
    bool opened() const { return opened_; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void dress();
    void tryOpening();
    void open();
    BowlLogic* bowlAt(int index) const;
    void popName(BowlLogic& bowl);
    void onGirlAnimationComplete(const std::string& animation);
    void finishZoom();
    void stepAside();

    std::vector<bool> colourTaken_;
    bool openingDue_ = false;  // the opening time has come; waits for the panel
    bool opened_ = false;
    // The layer animation whose end moves on to the next colour; empty when
    // none is awaited, so the looping idle's ends are not taken for it.
    std::string awaitedLayer_;
    int completeListener_ = 0;
    eng::Handle<eng::SkeletonAnimation> listenedGirl_;
};

}  // namespace game
