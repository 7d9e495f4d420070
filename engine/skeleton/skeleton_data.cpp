// Look-ups in the shared skeleton data, and the key curves.
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Newton steps on the bezier's x, then bisection if they wander.
constexpr int kNewtonSteps = 6;
// Halving 0..1 this often leaves a span of about 6e-8, well below kCurveEpsilon.
constexpr int kBisectionSteps = 24;
constexpr float kCurveEpsilon = 1e-5f;

// One coordinate of a cubic curve whose ends are fixed at 0 and 1. With p1 0, p2 1 and s 0.5 it
// gives 0.375 + 0.125 = 0.5.
float bezier(float p1, float p2, float s) {
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// The derivative of bezier() by s. It is zero at s 0 when p1 is 0, a case the caller must not
// divide by.
float bezierSlope(float p1, float p2, float s) {
    const float u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

// Gives the first match when names repeat, or -1.
template <class List>
int indexByName(const List& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            // Holds the old key's value until the next key is reached.
            return t >= 1.0f ? 1.0f : 0.0f;
        case Kind::Bezier:
            break;
    }
    // Find s with x(s) = t, then give y(s).
    float s = t;
    bool found = false;
    for (int i = 0; i < kNewtonSteps; ++i) {
        const float err = bezier(cx1, cx2, s) - t;
        if (std::abs(err) < kCurveEpsilon) {
            found = true;
            break;
        }
        const float slope = bezierSlope(cx1, cx2, s);
        // Dividing by a nearly flat slope would throw s far away, so bisection takes over.
        if (std::abs(slope) < kCurveEpsilon) break;
        s -= err / slope;
        if (s < 0 || s > 1) break;
    }
    // Also reached when Newton runs out of steps. Halving relies on x rising with s, as it does
    // for cx1 and cx2 within 0..1. With cx1 0, cx2 1 and t 0.25, s 0.5 gives 0.5 and lowers hi; s
    // 0.25 gives about 0.156 and raises lo.
    if (!found) {
        float lo = 0, hi = 1;
        s = t;
        for (int i = 0; i < kBisectionSteps; ++i) {
            s = (lo + hi) * 0.5f;
            (bezier(cx1, cx2, s) < t ? lo : hi) = s;
        }
    }
    // Not clamped: cy1 or cy2 outside 0..1 can overshoot.
    return bezier(cy1, cy2, s);
}

const Attachment* Skin::find(int slot, std::string_view attachment) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return nullptr;
    const auto& table = slots[static_cast<std::size_t>(slot)];
    auto it = table.find(std::string(attachment));
    return it == table.end() ? nullptr : &it->second;
}

namespace {
constexpr std::uint8_t kAttachmentBit = 1;
constexpr std::uint8_t kColourBit = 2;
std::uint8_t bit(BoneProperty p) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(p)); }
// The range checks make masks that were never built answer false.
bool has(const std::vector<std::uint8_t>& mask, int i, std::uint8_t b) {
    return i >= 0 && static_cast<std::size_t>(i) < mask.size() && (mask[static_cast<std::size_t>(i)] & b) != 0;
}
}  // namespace

// Run again after changing timelines. Their bone and slot indices must lie below the counts given,
// as they are used unchecked.
void Animation::buildKeyMasks(std::size_t boneCount, std::size_t slotCount) {
    boneMask.assign(boneCount, 0);
    slotMask.assign(slotCount, 0);
    for (const auto& t : bones) boneMask[static_cast<std::size_t>(t.bone)] |= bit(t.property);
    for (const auto& t : attachments) slotMask[static_cast<std::size_t>(t.slot)] |= kAttachmentBit;
    for (const auto& t : colours) slotMask[static_cast<std::size_t>(t.slot)] |= kColourBit;
}

bool Animation::keysBone(int bone, BoneProperty property) const { return has(boneMask, bone, bit(property)); }
bool Animation::keysAttachment(int slot) const { return has(slotMask, slot, kAttachmentBit); }
bool Animation::keysColour(int slot) const { return has(slotMask, slot, kColourBit); }

int SkeletonData::findBone(std::string_view n) const { return indexByName(bones, n); }
int SkeletonData::findSlot(std::string_view n) const { return indexByName(slots, n); }
int SkeletonData::findEvent(std::string_view n) const { return indexByName(events, n); }

// Points into the skins vector, so adding skins later may invalidate it.
const Skin* SkeletonData::findSkin(std::string_view n) const {
    const int i = indexByName(skins, n);
    return i < 0 ? nullptr : &skins[static_cast<std::size_t>(i)];
}

const Animation* SkeletonData::findAnimation(std::string_view n) const {
    const int i = indexByName(animations, n);
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

}  // namespace eng
