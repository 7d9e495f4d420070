// The skeleton component: loading, per-frame update and draws.
#include "engine/skeleton/skeleton_animation.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton_json.h"

namespace eng {

// Loads a skeleton on demand and keeps its pose and animation tracks running. Calls that need the
// skeleton go through ensureLoaded(), which tries again only when skeletonName changes, so the
// component can be used before start(). Each update() advances the tracks, applies them to the
// pose and then refreshes world transforms; collectDraws() reads that pose. Without a skeleton,
// calls do nothing or give null, zero, white or an empty value. build() replaces skeleton_ and
// state_ together, so pointers, listeners and mixes from before do not carry over.
ENG_REGISTER(SkeletonAnimation)
void SkeletonAnimation::bind(Binder<SkeletonAnimation>& b) {
    b.field("skeletonName", &SkeletonAnimation::skeletonName)
        .field("skin", &SkeletonAnimation::skin)
        .field("animationName", &SkeletonAnimation::animationName)
        .field("loop", &SkeletonAnimation::loop)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("sortingLayer", &SkeletonAnimation::sortingLayer)
        .field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .field("initialFlipX", &SkeletonAnimation::initialFlipX)
        .op("play", &SkeletonAnimation::play)
        .op("setSkin", &SkeletonAnimation::setSkin)
        .op("setToSetupPose", &SkeletonAnimation::setToSetupPose);
}

void SkeletonAnimation::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Marks the current name as handled, so ensureLoaded() keeps this data instead of loading over
    // it. Changing skeletonName later still triggers a load that replaces it.
    loadTried_ = true;
    loadedName_ = skeletonName;
    build(std::move(data));
}

void SkeletonAnimation::build(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // The old pair goes even when the new data is null, which leaves the component empty.
    skeleton_.reset();
    state_.reset();
    if (!data_) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    skeleton_->flipX = initialFlipX;
    if (!skin.empty()) skeleton_->setSkin(skin);
    if (!animationName.empty()) state_->setAnimation(0, animationName, loop);
    // Poses at once, so a draw before the first update() shows the animation's start. applyNow()
    // calls ensureLoaded() again, which returns early only because both callers of build() set
    // loadTried_ and loadedName_ first; otherwise this would recurse.
    applyNow();
}

bool SkeletonAnimation::ensureLoaded() {
    // Failures are remembered too: if "a" fails to load, later calls return false without another
    // attempt until the name becomes, say, "b".
    if (loadTried_ && loadedName_ == skeletonName) return skeleton_ != nullptr;
    loadTried_ = true;
    loadedName_ = skeletonName;
    if (skeletonName.empty()) {
        logOnce(LogLevel::Warning, fmt::format("SkeletonAnimation on '{}': no skeletonName", gameObject().name()));
        // Drops a skeleton left from an earlier name when the name has been cleared.
        build(nullptr);
        return false;
    }
    build(SkeletonJson::load(engine().resources(), skeletonName));
    return skeleton_ != nullptr;
}

// Does not load, so it is false until start() or another call has done so.
bool SkeletonAnimation::valid() const { return skeleton_ != nullptr; }

// The component owns the result; do not keep the pointer across a rebuild.
Skeleton* SkeletonAnimation::skeleton() { return ensureLoaded() ? skeleton_.get() : nullptr; }
AnimationState* SkeletonAnimation::state() { return ensureLoaded() ? state_.get() : nullptr; }

// Changes only the track. The pose follows at the next update(), or at once through applyNow().
SkeletonAnimation::EntryPtr SkeletonAnimation::setAnimation(int track, std::string_view name, bool loopIt) {
    return ensureLoaded() ? state_->setAnimation(track, name, loopIt) : nullptr;
}

SkeletonAnimation::EntryPtr SkeletonAnimation::addAnimation(int track, std::string_view name, bool loopIt,
                                                            float delay) {
    return ensureLoaded() ? state_->addAnimation(track, name, loopIt, delay) : nullptr;
}

SkeletonAnimation::EntryPtr SkeletonAnimation::setEmptyAnimation(int track, float mixDuration) {
    return ensureLoaded() ? state_->setEmptyAnimation(track, mixDuration) : nullptr;
}

SkeletonAnimation::EntryPtr SkeletonAnimation::addEmptyAnimation(int track, float mixDuration, float delay) {
    return ensureLoaded() ? state_->addEmptyAnimation(track, mixDuration, delay) : nullptr;
}

SkeletonAnimation::EntryPtr SkeletonAnimation::current(int track) {
    return ensureLoaded() ? state_->current(track) : nullptr;
}

std::string SkeletonAnimation::currentAnimationName(int track) {
    return ensureLoaded() ? state_->currentAnimationName(track) : std::string();
}

void SkeletonAnimation::setMix(std::string_view from, std::string_view to, float seconds) {
    if (ensureLoaded()) state_->setMix(from, to, seconds);
}

void SkeletonAnimation::setDefaultMix(float seconds) {
    if (ensureLoaded()) state_->setDefaultMix(seconds);
}

// Zero means nothing was registered; real ids start at 1.
int SkeletonAnimation::addCompleteListener(AnimationState::CompleteListener listener) {
    return ensureLoaded() ? state_->addCompleteListener(std::move(listener)) : 0;
}

int SkeletonAnimation::addEventListener(AnimationState::EventListener listener) {
    return ensureLoaded() ? state_->addEventListener(std::move(listener)) : 0;
}

// Without a state there are no listeners, so this does not load one just to remove something.
void SkeletonAnimation::removeListener(int id) {
    if (state_) state_->removeListener(id);
}

void SkeletonAnimation::setSkin(const std::string& name) {
    // Stored first, so a load started on the next line, or a later rebuild, wears this skin as
    // well.
    skin = name;
    if (ensureLoaded() && skeleton_->setSkin(name)) skeleton_->updateWorldTransform();
}

void SkeletonAnimation::setAttachment(std::string_view slot, std::string_view attachment) {
    if (ensureLoaded()) skeleton_->setAttachment(slot, attachment);
}

void SkeletonAnimation::setSlotColour(std::string_view slotName, Color c) {
    if (!ensureLoaded()) return;
    // colour shows the change now; baseColour makes it survive the resetToBase() of later frames.
    if (Slot* s = skeleton_->findSlot(slotName)) s->baseColour = s->colour = c;
}

void SkeletonAnimation::setColour(Color c) {
    if (ensureLoaded()) skeleton_->colour = c;
}

// Replaces only the alpha, while setColour() overwrites it too. Both live in the skeleton, so a
// rebuild returns to white.
void SkeletonAnimation::setAlpha(float alpha) {
    if (ensureLoaded()) skeleton_->colour.a = alpha;
}

Color SkeletonAnimation::colour() { return ensureLoaded() ? skeleton_->colour : Color::white(); }

void SkeletonAnimation::setSlotsToSetupPose() {
    if (ensureLoaded()) skeleton_->setSlotsToSetupPose();
}

// The tracks are left alone, so the next update() poses over this again.
void SkeletonAnimation::setToSetupPose() {
    if (!ensureLoaded()) return;
    skeleton_->setToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::applyNow() {
    if (!ensureLoaded()) return;
    state_->update(0);
    state_->apply(*skeleton_);
    // Has to come last, since apply() leaves the world transforms to its caller.
    skeleton_->updateWorldTransform();
}

Bone* SkeletonAnimation::findBone(std::string_view name) {
    return ensureLoaded() ? skeleton_->findBone(name) : nullptr;
}
Slot* SkeletonAnimation::findSlot(std::string_view name) {
    return ensureLoaded() ? skeleton_->findSlot(name) : nullptr;
}

std::optional<glm::vec2> SkeletonAnimation::boneWorldPosition(std::string_view name) {
    const Bone* bone = findBone(name);
    if (!bone) return std::nullopt;
    // worldX already includes flipX but not the object's transform. For an unrotated object at x
    // 10 with x scale -1, a bone at 2 is at world x 8.
    return glm::vec2(transform().transformPoint(glm::vec3(bone->worldX, bone->worldY, 0)));
}

void SkeletonAnimation::setBoneLocalPosition(std::string_view name, glm::vec2 position) {
    if (Bone* bone = findBone(name)) {
        skeleton_->setBoneLocalPosition(*bone, position);
        // Refreshed here so that boneWorldPosition() and child bones are right before the next
        // update().
        skeleton_->updateWorldTransform();
    }
}

void SkeletonAnimation::start() { ensureLoaded(); }

void SkeletonAnimation::update() {
    if (!ensureLoaded()) return;
    // A timeScale of 0 freezes the tracks, but the pose is still applied below.
    state_->update(engine().time().deltaTime * timeScale);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::collectDraws(std::vector<SpriteDraw>& out) const {
    // Being const, this cannot load; it draws nothing until something else has.
    if (!skeleton_ || !isActiveAndEnabled()) return;
    SkeletonDrawStyle style;
    style.sort = {sortingLayer, sortingOrder};
    style.material = material_;
    skeleton_->collectDraws(transform().localToWorld(), style, out);
}

void SkeletonAnimation::collectDraws(DrawSink& sink) const {
    std::vector<SpriteDraw> draws;
    collectDraws(draws);
    for (const SpriteDraw& d : draws) sink.drawSprite(d);
}

}  // namespace eng
