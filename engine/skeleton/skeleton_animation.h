// The component that puts an animated skeleton on an object: it loads the
// skeleton by name (skeletons/<name>.json, shared through the resource
// cache), plays animations on tracks every frame with the scaled frame time,
// and hands the render subsystem its sprite draws in world space.
//
// Characters face right; an object x scale of -1 mirrors them to face left.
// Missing skeletons, animations, bones, slots, skins and attachments are
// logged once per name and skipped.
#pragma once

#include "engine/core/component.h"
#include "engine/render/drawable.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Material;

class SkeletonAnimation final : public Component, public Drawable {
    ENG_COMPONENT(SkeletonAnimation)
public:
    using EntryPtr = AnimationState::EntryPtr;

    // Scene fields; they are read when the skeleton loads (at start, or at
    // the first call that needs it).
    std::string skeletonName;
    std::string skin;           // empty: the default skin
    std::string animationName;  // played on track 0 from the start
    bool loop = true;
    float timeScale = 1;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool initialFlipX = false;

    // Uses skeleton data made elsewhere (tests, tools) instead of loading by name.
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool valid() const;  // a skeleton is loaded
    Skeleton* skeleton();
    AnimationState* state();

    EntryPtr setAnimation(int track, std::string_view name, bool loop);
    EntryPtr addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    EntryPtr setEmptyAnimation(int track, float mixDuration);
    EntryPtr addEmptyAnimation(int track, float mixDuration, float delay = 0);
    EntryPtr current(int track);
    std::string currentAnimationName(int track);
    void setMix(std::string_view from, std::string_view to, float seconds);
    void setDefaultMix(float seconds);

    int addCompleteListener(AnimationState::CompleteListener listener);
    int addEventListener(AnimationState::EventListener listener);
    void removeListener(int id);

    void setSkin(const std::string& name);
    // Empty attachment: the slot shows nothing.
    void setAttachment(std::string_view slot, std::string_view attachment);
    void setSlotColour(std::string_view slot, Color colour);
    void setColour(Color colour);
    void setAlpha(float alpha);
    Color colour();
    void setSlotsToSetupPose();
    void setToSetupPose();
    // Poses the skeleton now from the tracks as they stand (no time passes).
    void applyNow();

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    // The bone's origin in world space (Bone::worldX/worldY are in the object's).
    std::optional<glm::vec2> boneWorldPosition(std::string_view bone);
    // Moves a bone in its parent's space, in world units; it stays there
    // until an animation keys the bone's position.
    void setBoneLocalPosition(std::string_view bone, glm::vec2 position);

    // Drawn over every part of the skeleton (a glow); null for the plain one.
    void setMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }
    const std::shared_ptr<const Material>& material() const { return material_; }

    void start() override;
    void update() override;

    void collectDraws(std::vector<SpriteDraw>& out) const;
    void collectDraws(DrawSink& sink) const override;

    // Scene operations.
    void play(const std::string& name) { setAnimation(0, name, loop); }

private:
    bool ensureLoaded();
    void build(std::shared_ptr<const SkeletonData> data);

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::shared_ptr<const Material> material_;
    std::string loadedName_;
    bool loadTried_ = false;
};

}  // namespace eng
