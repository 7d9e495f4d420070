// The one clickable button of the world levels. A string `id` chosen per
// object picks what a click does (the operations live on the world level
// controller and the general's movement); the button itself gives the press
// feedback (a squash and pop of its scale, a click sound), the red shake of
// a wrong choice and, on the instruction panel's OK button, a fill-up delay
// before it can be pressed. HUD buttons answer the screen's press and
// release; world buttons answer their collider's pointer events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/world/custom_tiled_property.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace game {

class ButtonEffect final : public eng::Component {
    ENG_COMPONENT(ButtonEffect)
public:
    // The press squash and pop, as a share of the rest x scale on every axis.
    static constexpr float kSquashShare = 0.15f;
    static constexpr float kHudPopSeconds = 0.2f;
    static constexpr float kWorldPopSeconds = 0.1f;
    static constexpr float kWorldReleaseSeconds = 0.5f;
    // The OK button of the instruction panel.
    static constexpr float kFillSecondsMobile = 2.0f;
    static constexpr float kFillSecondsTutorial = 1.0f;
    static constexpr float kFillWidthEnd = 0.1f;
    static constexpr float kCheckHalfAlpha = 0.5f;
    static constexpr float kCheckFadeSeconds = 0.25f;
    static constexpr float kCheckPunchSeconds = 0.5f;
    static constexpr float kPanelFadeSeconds = 0.5f;
    // The wrong choice.
    static constexpr float kNopeSeconds = 0.5f;
    static constexpr float kNopeDegrees = 20.0f;
    static constexpr float kDragStopVolume = 0.5f;
    // The tree.
    static constexpr int kTreeLife = 10;
    static constexpr float kChopReach = 1.5f;  // world units from the general
    static constexpr float kChopMixSeconds = 0.5f;
    static constexpr float kChopEmptyDelaySeconds = 1.0f;
    static constexpr int kWoodSounds = 8;
    static constexpr float kWoodPitch = 0.9f;
    static constexpr float kWoodPitchSpread = 0.2f;
    // The attack button goes away this long after its press.
    static constexpr float kAttackHideSeconds = 0.25f;

    bool wrongChoice = true;
    bool btn_consigna_ok = false;
    bool DoNotAnimate = false;
    std::string id;
    std::string FunctionToCall;
    eng::Handle<eng::GameObject> EnableGameObject;
    bool NoFetch = false;
    bool InformationOnly = false;
    std::string SpecialAudio;  // a clip name under the sound folder
    // Narration lines started after "quest_accept"; without the field the
    // level's default narration plays, an empty list narrates nothing.
    std::vector<CustomTiledProperty> SpecialNarration;
    bool hasSpecialNarration = false;

    void start() override;
    void update() override;
    void onUiPress(const eng::PointerEvent& e) override;
    void onUiRelease(const eng::PointerEvent& e) override;
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onPointerEnter(const eng::PointerEvent& e) override;
    void onPointerExit(const eng::PointerEvent& e) override;

    // The OK button has finished filling.
    bool canBeClicked() const { return canBeClicked_; }
    int treeLife() const { return tree_life; }
    const glm::vec3& restScale() const { return originalScale; }
    // The soldier's object that owns this world button: the first parent
    // upwards with a soldier on it, or none.
    eng::GameObject* owningSoldier() const;

private:
    void startFill();
    void filled();
    glm::vec3 squashedScale() const;
    void checkHitbox() const;
    void registerWithLevel();
    void runHudAction();
    void runWorldPressAction();
    void runWorldReleaseAction();
    void showWrongChoice();
    void chopTree();
    void playPressSound();
    void squash();
    void closeInstructions();
    // Calls an operation of the world level controller by name; false
    // (logged once) when there is no controller or it does not have one.
    bool callLevel(std::string_view op, const eng::Arg& arg = {}) const;
    bool instructionsShown() const;

    glm::vec3 originalScale{1};
    bool alreadyClicked = false;
    eng::Handle<eng::GameObject> fill;
    glm::vec2 bRect{0};  // the fill bar's right edge, carried while it is tweened
    bool canBeClicked_ = false;
    int tree_life = kTreeLife;
};

}  // namespace game
