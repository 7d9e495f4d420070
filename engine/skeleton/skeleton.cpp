// Poses, skins and the sprite draws of one skeleton.
#include "engine/skeleton/skeleton.h"

#include "engine/core/log.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace eng {

namespace {

// Keeps one changeable pose over shared setup data and turns it into sprites. Setup or base values
// are copied into the local bone and slot values, animation may then change those,
// updateWorldTransform() multiplies them down the parent chain, and collectDraws() reads the
// result. Apart from the constructor, nothing here refreshes world transforms after a local
// change, so a caller that moves a bone must run updateWorldTransform() before drawing.
// Attachments are pointers looked up by name through the current skin, so a skin change looks them
// all up again.
constexpr float kDegToRad = glm::pi<float>() / 180.0f;

// A 2D affine placement as a 4x4 matrix (columns: x axis, y axis, z, origin).
glm::mat4 affine(float a, float b, float c, float d, float x, float y) {
    glm::mat4 m(1.0f);
    // glm indexes the column first, so b goes into column 1, row 0; swapping the indices would
    // transpose the matrix and reverse rotations.
    m[0][0] = a;
    m[0][1] = c;
    m[1][0] = b;
    m[1][1] = d;
    m[3][0] = x;
    m[3][1] = y;
    return m;
}

// Scales along the sprite's own axes, then rotates, then offsets. With rotation 90, scaleX 2 and
// scaleY 1, the sprite's x axis becomes (0, 2).
glm::mat4 attachmentMatrix(const Attachment& att) {
    const float r = att.rotation * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return affine(cs * att.scaleX, -sn * att.scaleY, sn * att.scaleX, cs * att.scaleY, att.x, att.y);
}

}  // namespace

// The data must not be null. Bones and slots point into it, and data_ keeps it alive for them.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    // Must come before setToSetupPose(), which looks up the setup attachments through skin_.
    skin_ = data_->defaultSkin();
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::warnOnce(std::string_view what, std::string_view name) const {
    logOnce(LogLevel::Warning, fmt::format("skeleton '{}': no {} '{}'", data_->name, what, name));
}

Bone* Skeleton::findBone(std::string_view name) {
    return const_cast<Bone*>(static_cast<const Skeleton&>(*this).findBone(name));
}

const Bone* Skeleton::findBone(std::string_view name) const {
    const int i = data_->findBone(name);
    if (i < 0) {
        warnOnce("bone", name);
        return nullptr;
    }
    return &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    return const_cast<Slot*>(static_cast<const Skeleton&>(*this).findSlot(name));
}

const Slot* Skeleton::findSlot(std::string_view name) const {
    const int i = data_->findSlot(name);
    if (i < 0) {
        warnOnce("slot", name);
        return nullptr;
    }
    return &slots_[static_cast<std::size_t>(i)];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& bone : bones_) {
        const BoneData& d = *bone.data;
        bone.baseX = d.x;
        bone.baseY = d.y;
        bone.positionOverridden = false;
        bone.x = d.x;
        bone.y = d.y;
        bone.rotation = d.rotation;
        bone.scaleX = d.scaleX;
        bone.scaleY = d.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (auto& slot : slots_) {
        slot.baseColour = slot.colour = slot.data->colour;
        slot.attachmentName = slot.data->attachment;
    }
    // The loop above changed only the names, so the pointers still show the old attachments until
    // this runs.
    resolveAttachments();
}

// Only position has a base that code can move; rotation and scale come from the setup data, so
// values written to them by hand last until the next reset.
void Skeleton::resetToBase() {
    for (auto& bone : bones_) {
        const BoneData& d = *bone.data;
        bone.x = bone.baseX;
        bone.y = bone.baseY;
        bone.rotation = d.rotation;
        bone.scaleX = d.scaleX;
        bone.scaleY = d.scaleY;
    }
    for (auto& slot : slots_) slot.colour = slot.baseColour;
}

// Gives null when neither skin has the name. The def != skin_ test avoids searching the default
// skin twice.
const Attachment* Skeleton::findAttachment(int slot, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->find(slot, name)) return a;
    const Skin* def = data_->defaultSkin();
    return def && def != skin_ ? def->find(slot, name) : nullptr;
}

bool Skeleton::setSkin(std::string_view name) {
    const Skin* s = name.empty() ? data_->defaultSkin() : data_->findSkin(name);
    if (!s) {
        warnOnce("skin", name);
        return false;
    }
    skin_ = s;
    // Slots keep their attachment names, so one that shows nothing in this skin can show again
    // after a later change.
    resolveAttachments();
    return true;
}

void Skeleton::resolveAttachments() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment = findAttachment(static_cast<int>(i), slots_[i].attachmentName);
}

// Checks the name before touching the slot, so an unknown one leaves the old attachment showing.
// setSlotAttachment() instead stores the name and blanks the slot.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    // The index comes from the slot's place in slots_, so the slot has to be an element of that
    // vector.
    const int index = static_cast<int>(slot - slots_.data());
    if (!attachment.empty() && !findAttachment(index, attachment)) {
        warnOnce("attachment", fmt::format("{}/{}", slotName, attachment));
        return false;
    }
    setSlotAttachment(*slot, attachment);
    return true;
}

void Skeleton::setSlotAttachment(Slot& slot, std::string_view attachment) {
    if (slot.attachmentName == attachment) return;
    slot.attachmentName.assign(attachment);
    slot.attachment = findAttachment(static_cast<int>(&slot - slots_.data()), attachment);
    if (!attachment.empty() && !slot.attachment)
        warnOnce("attachment", fmt::format("{}/{}", slot.data->name, attachment));
}

// Writes the base as well, or the next resetToBase() would move the bone back.
void Skeleton::setBoneLocalPosition(Bone& bone, glm::vec2 position) {
    bone.baseX = bone.x = position.x;
    bone.baseY = bone.y = position.y;
    bone.positionOverridden = true;
}

void Skeleton::updateWorldTransform() {
    // The flip acts as the parent matrix of every root. Flipped and unrotated, a root at x 3 lands
    // at -3, and its child at x 2 lands at -5.
    const float flip = flipX ? -1.0f : 1.0f;
    for (auto& bone : bones_) {
        const float r = bone.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        // Parents come first in the list, so theirs is already this frame's.
        float pa = flip, pb = 0, pc = 0, pd = 1, px = 0, py = 0;
        if (bone.parent >= 0) {
            const Bone& p = bones_[static_cast<std::size_t>(bone.parent)];
            pa = p.a, pb = p.b, pc = p.c, pd = p.d, px = p.worldX, py = p.worldY;
        }
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
        // The origin goes through the parent's matrix alone; the bone's own rotation and scale
        // affect its children and sprites, not its position.
        bone.worldX = pa * bone.x + pb * bone.y + px;
        bone.worldY = pc * bone.x + pd * bone.y + py;
    }
}

void Skeleton::collectDraws(const glm::mat4& objectToWorld, const SkeletonDrawStyle& style,
                            std::vector<SpriteDraw>& out) const {
    if (colour.a <= 0) return;
    const glm::vec4 tint = colour.vec();
    // All draws share one sort key, so the slot order is carried only by their position in out.
    for (const Slot& slot : slots_) {
        const Attachment* att = slot.attachment;
        if (!att || slot.colour.a <= 0) continue;
        const Bone& bone = bones_[static_cast<std::size_t>(slot.data->bone)];
        SpriteDraw draw;
        draw.spriteName = att->sprite;
        // Read right to left: sprite to bone, bone to skeleton, skeleton to world.
        draw.model =
            objectToWorld * affine(bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY) * attachmentMatrix(*att);
        draw.colour = tint * slot.colour.vec();
        draw.sort = style.sort;
        draw.material = style.material;
        draw.slicedSize = att->size;
        out.push_back(std::move(draw));
    }
}

}  // namespace eng
