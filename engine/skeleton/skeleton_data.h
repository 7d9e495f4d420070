// A skeleton as loaded from assets/skeletons/<name>.json, shared by every
// character that uses it: bones with their setup pose, slots in draw order,
// skins of sprite attachments, animations and event definitions.
//
// Lengths and positions are kept in world units (the file gives reference
// pixels; pixelsPerUnit converts). Rotations are degrees, counter-clockwise.
// Animation values are relative to the setup pose: a rotate key adds degrees,
// a translate key adds an offset, a scale key multiplies the setup scale.
#pragma once

#include "engine/core/color.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Resources;

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float x = 0, y = 0;
    float rotation = 0;  // degrees
    float scaleX = 1, scaleY = 1;
    float length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: none in the setup pose
    Color colour = Color::white();
};

// A sprite placed in its bone's space.
struct Attachment {
    std::string name;
    std::string sprite;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    std::optional<glm::vec2> size;  // world units; drawn stretched to it when set
};

struct Skin {
    std::string name;
    // One table per slot (by slot index): attachment name -> attachment.
    std::vector<std::unordered_map<std::string, Attachment>> slots;
    const Attachment* find(int slot, std::string_view attachment) const;
};

// The easing from one key to the next.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Maps the linear fraction between two keys (0..1) to the eased one.
    float apply(float t) const;
};

enum class BoneProperty { Rotate, Translate, Scale };

struct BoneKey {
    float time = 0;
    glm::vec2 value{0};  // rotate uses x only
    Curve curve;
};

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<BoneKey> keys;  // sorted by time
};

struct AttachmentKey {
    float time = 0;
    std::optional<std::string> attachment;  // none: the slot shows nothing
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct ColourKey {
    float time = 0;
    Color colour;
    Curve curve;
};

struct ColourTimeline {
    int slot = 0;
    std::vector<ColourKey> keys;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// An event as fired: its definition and the values its key gave.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct EventKey {
    float time = 0;
    int event = 0;  // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
    std::vector<ColourTimeline> colours;
    std::vector<EventKey> events;  // sorted by time

    // What the animation keys, for cross-fades: one bit per bone property,
    // and bit 0 attachment / bit 1 colour per slot. Built by buildKeyMasks().
    std::vector<std::uint8_t> boneMask;
    std::vector<std::uint8_t> slotMask;
    void buildKeyMasks(std::size_t boneCount, std::size_t slotCount);

    bool keysBone(int bone, BoneProperty property) const;
    bool keysAttachment(int slot) const;
    bool keysColour(int slot) const;
};

struct SkeletonData {
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    static constexpr const char* kDefaultSkin = "default";

    std::string name;
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    float defaultMix = 0;  // seconds of cross-fade between animations on a track
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;  // the default skin first
    std::vector<Animation> animations;
    std::vector<EventData> events;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const Skin* defaultSkin() const { return skins.empty() ? nullptr : &skins.front(); }
    const Animation* findAnimation(std::string_view name) const;
    int findEvent(std::string_view name) const;
};

}  // namespace eng
