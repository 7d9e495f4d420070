// One character's pose: its bones (local values this frame and the world
// transform derived from them), its slots (what each shows, in which colour),
// the skin it wears and its overall colour. Many skeletons share one
// SkeletonData. The animation state writes the local values; this class
// turns them into world transforms and sprite draws.
#pragma once

#include "engine/render/draw_commands.h"
#include "engine/skeleton/skeleton_data.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local values of this frame (parent's space, world units, degrees).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Where the pose starts each frame: the setup position, or where code put
    // the bone (until an animation keys the bone's translation).
    float baseX = 0, baseY = 0;
    bool positionOverridden = false;
    // Skeleton-space transform: the 2x2 part (columns (a, c) and (b, d)) and
    // the origin. The skeleton's space is its object's local space.
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;
};

struct Slot {
    const SlotData* data = nullptr;
    std::string attachmentName;              // empty: shows nothing
    const Attachment* attachment = nullptr;  // resolved through the skin
    Color colour = Color::white();           // this frame's
    Color baseColour = Color::white();       // setup or set by code; animations blend from it
};

// How a skeleton's draws are keyed and tinted.
struct SkeletonDrawStyle {
    SortKey sort{};
    std::shared_ptr<const Material> material{};
};

class Skeleton final {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    // Missing names are logged once and give null.
    Bone* findBone(std::string_view name);
    const Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name);
    const Slot* findSlot(std::string_view name) const;

    void setToSetupPose();
    void setBonesToSetupPose();  // also drops positions set by code
    void setSlotsToSetupPose();
    // The start of every applied frame: bones back to their base, slot
    // colours back to their base colour; attachments stay as they are.
    void resetToBase();

    // The skin named, or the default skin: attachments are looked up in it
    // first, then in the default skin. An unknown name is logged and skipped.
    bool setSkin(std::string_view name);
    const Skin* skin() const { return skin_; }
    const Attachment* findAttachment(int slot, std::string_view name) const;
    // Empty name: the slot shows nothing. An unknown attachment is logged and skipped.
    bool setAttachment(std::string_view slot, std::string_view attachment);
    void setSlotAttachment(Slot& slot, std::string_view attachment);
    void setBoneLocalPosition(Bone& bone, glm::vec2 position);

    Color colour = Color::white();  // tints every slot; alpha fades the whole character
    bool flipX = false;             // mirrors inside the object, on top of its scale

    void updateWorldTransform();
    // Sprite draws in draw order, placed in the world by objectToWorld.
    void collectDraws(const glm::mat4& objectToWorld, const SkeletonDrawStyle& style,
                      std::vector<SpriteDraw>& out) const;

private:
    void resolveAttachments();
    void warnOnce(std::string_view what, std::string_view name) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
};

}  // namespace eng
