// Tracks, queues, cross-fades, completes and events.
#include "engine/skeleton/animation_state.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A huge frame over a tiny loop notes at most this many passes.
constexpr long kMaxPassesPerFrame = 1000;
// Queued entries that may start one after another within one frame.
constexpr int kMaxStartsPerFrame = 16;
// Stands for "before the first key", since index 0 is a real key.
constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);

// Brings an angle into -180 up to but not including 180: 350 becomes -10 and 180 becomes -180.
// fmod keeps the sign of its input, hence the correction for negative results.
float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

// The last key at or before t; kNoKey when t is before the first.
template <class Key>
std::size_t keyAt(const std::vector<Key>& keys, float t) {
    // Finds the first key later than t and steps back one, so keys must be sorted by time. With
    // keys at 0, 0.5 and 1, t = 0.5 gives index 1, and of several keys at one time the last wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return it == keys.begin() ? kNoKey : static_cast<std::size_t>(it - keys.begin() - 1);
}

// The eased fraction between key i and the next, or -1 when i is the last.
template <class Key>
float between(const std::vector<Key>& keys, std::size_t i, float t) {
    if (i + 1 >= keys.size()) return -1;
    const float span = keys[i + 1].time - keys[i].time;
    // The curve belongs to the earlier key and shapes the whole span up to the next one.
    return keys[i].curve.apply(span > 0 ? (t - keys[i].time) / span : 1.0f);
}

// Holds the first value before the first key and the last value after the last. The keys must not
// be empty, so applyEntry() skips empty timelines first.
glm::vec2 sample(const std::vector<BoneKey>& keys, float t) {
    const std::size_t i = keyAt(keys, t);
    if (i == kNoKey) return keys.front().value;
    const float f = between(keys, i, t);
    return f < 0 ? keys[i].value : keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

Color sample(const std::vector<ColourKey>& keys, float t) {
    const std::size_t i = keyAt(keys, t);
    if (i == kNoKey) return keys.front().colour;
    const float f = between(keys, i, t);
    return f < 0 ? keys[i].colour : lerp(keys[i].colour, keys[i + 1].colour, f);
}

// Moves the bone from its present pose towards the keyed one by weight a, so each call layers over
// what earlier calls left. Keys are relative to the setup pose: rotation and translation add to
// it, scale multiplies it.
void applyBone(Bone& bone, BoneProperty property, glm::vec2 v, float a) {
    const BoneData& setup = *bone.data;
    switch (property) {
        case BoneProperty::Rotate:
            // Turns the short way round: from 170 towards -170 the difference wraps from -340 to
            // 20, so half weight gives 180.
            bone.rotation += wrapDegrees(setup.rotation + v.x - bone.rotation) * a;
            break;
        case BoneProperty::Translate:
            // An animation that keys the bone's position takes it back from code.
            if (bone.positionOverridden) {
                bone.positionOverridden = false;
                bone.baseX = setup.x;
                bone.baseY = setup.y;
            }
            bone.x += (setup.x + v.x - bone.x) * a;
            bone.y += (setup.y + v.y - bone.y) * a;
            break;
        case BoneProperty::Scale:
            bone.scaleX += (setup.scaleX * v.x - bone.scaleX) * a;
            bone.scaleY += (setup.scaleY * v.y - bone.scaleY) * a;
            break;
    }
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), defaultMix_(data_ ? data_->defaultMix : 0) {}

// Keeps slot() from being given a negative index or growing without bound. Anything that creates
// an entry checks here before it reaches slot().
bool AnimationState::validTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    logOnce(LogLevel::Warning,
            fmt::format("skeleton '{}': track {} is outside 0..{}", data_->name, track, kMaxTracks - 1));
    return false;
}

// Grows the list on demand. A later call may resize it and leave an earlier reference dangling.
AnimationState::EntryPtr& AnimationState::slot(int track) {
    const auto i = static_cast<std::size_t>(track);
    if (tracks_.size() <= i) tracks_.resize(i + 1);
    return tracks_[i];
}

// The caller gets an entry even on failure, marked Ended and never put on a track, so the result
// can be used without a null test. found is true only when both the animation and the track are
// valid.
AnimationState::EntryPtr AnimationState::makeEntry(int track, std::string_view name, bool loop, bool& found) {
    auto e = std::make_shared<TrackEntry>();
    e->track = track;
    e->loop = loop;
    // The real length is looked up in setCurrent(), when the predecessor is known. Until then a
    // caller may set its own on a queued entry.
    e->mixDuration = TrackEntry::kMixFromTable;
    e->animation = data_->findAnimation(name);
    e->animationName = std::string(name);
    found = e->animation != nullptr && validTrack(track);
    if (!e->animation) logOnce(LogLevel::Warning, fmt::format("skeleton '{}': no animation '{}'", data_->name, name));
    if (!found) e->state = TrackEntry::State::Ended;
    return e;
}

// Callers may still hold these entries, so their state must say they will not play. The links are
// left in place; the caller unhooks the chain.
void AnimationState::endChain(EntryPtr entry) {
    for (; entry; entry = entry->next) entry->state = TrackEntry::State::Ended;
}

// Puts an entry on the track and decides what it fades from. An outgoing entry never keeps a fade
// of its own, so at most two entries show on a track at once.
void AnimationState::setCurrent(int track, EntryPtr entry) {
    EntryPtr& cur = slot(track);
    EntryPtr from = cur;
    if (from) {
        // Whatever was queued behind the old entry is dropped. updateTrack() unhooks the entry it
        // promotes before calling this, or that entry's queue would be marked Ended here.
        endChain(from->next);
        from->next.reset();
        if (from->isEmpty() || from->trackTime < 0) {
            // Fading out or not started yet: fade from what still shows.
            EntryPtr older = std::move(from->mixingFrom);
            from->mixingFrom.reset();
            from->state = TrackEntry::State::Ended;
            from = std::move(older);
        } else if (from->mixingFrom) {
            // Interrupting a fade drops its older half: if A is fading into B when C arrives, A
            // ends and B alone fades under C.
            from->mixingFrom->state = TrackEntry::State::Ended;
            from->mixingFrom.reset();
        }
    }
    if (entry->mixDuration == TrackEntry::kMixFromTable)
        entry->mixDuration = from ? mixFor(from->animation, entry->animation) : 0;
    // Without anything to fade from, a table length becomes 0 and the entry shows at full weight
    // at once.
    entry->mixTime = 0;
    entry->state = TrackEntry::State::Playing;
    if (from && entry->mixDuration > 0) {
        from->state = TrackEntry::State::MixingOut;
        entry->mixingFrom = std::move(from);
    } else if (from) {
        from->state = TrackEntry::State::Ended;
    }
    cur = std::move(entry);
}

// A failed lookup leaves the track playing what it had.
AnimationState::EntryPtr AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    bool found = false;
    auto e = makeEntry(track, name, loop, found);
    if (found) setCurrent(track, e);
    return e;
}

// The track time at which an entry is finished, used when a queued entry gives no delay of its
// own.
float AnimationState::endOf(const TrackEntry& e) const {
    if (e.isEmpty()) return std::max(e.mixDuration, 0.0f);
    const float d = e.duration();
    const float t = std::max(e.trackTime, 0.0f);
    if (!e.loop) return d;
    // A looping pose has no pass to wait for, so its end is now. The test also keeps the division
    // below from dividing by zero.
    if (d <= 0) return t;
    // A queued loop has not begun, so it counts as one pass.
    if (e.state != TrackEntry::State::Playing) return d;
    // The end of the pass in progress: a loop of 2 seconds at track time 5 ends at 6.
    return (std::floor(t / d) + 1) * d;
}

AnimationState::EntryPtr AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    bool found = false;
    auto e = makeEntry(track, name, loop, found);
    if (!found) return e;
    EntryPtr& cur = slot(track);
    if (!cur) {
        // On an idle track the delay becomes negative track time: 0.5 starts at -0.5 and counts
        // up, and the entry neither shows nor gives notices before 0.
        e->trackTime = -std::max(delay, 0.0f);
        setCurrent(track, e);
        return e;
    }
    TrackEntry* last = cur.get();
    while (last->next) last = last->next.get();
    // The delay is compared with the predecessor's track time, so that entry's time scale
    // stretches or shortens the wait.
    e->delay = delay > 0 ? delay : endOf(*last);
    last->next = e;
    return e;
}

// An entry without an animation takes the track, so the old one fades towards whatever lies
// beneath. updateTrack() frees the slot once the fade is over.
AnimationState::EntryPtr AnimationState::setEmptyAnimation(int track, float mixDuration) {
    auto e = std::make_shared<TrackEntry>();
    e->track = track;
    e->mixDuration = std::max(mixDuration, 0.0f);
    if (!validTrack(track) || !current(track)) {
        e->state = TrackEntry::State::Ended;  // nothing to fade
        return e;
    }
    setCurrent(track, e);
    return e;
}

AnimationState::EntryPtr AnimationState::addEmptyAnimation(int track, float mixDuration, float delay) {
    auto e = std::make_shared<TrackEntry>();
    e->track = track;
    e->mixDuration = std::max(mixDuration, 0.0f);
    if (!validTrack(track) || !current(track)) {
        e->state = TrackEntry::State::Ended;
        return e;
    }
    TrackEntry* last = current(track).get();
    while (last->next) last = last->next.get();
    e->delay = delay > 0 ? delay : endOf(*last);
    last->next = e;
    return e;
}

// Cuts at once, without a fade. A bad track number is ignored without a warning.
void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    EntryPtr& cur = tracks_[static_cast<std::size_t>(track)];
    if (!cur) return;
    if (cur->mixingFrom) cur->mixingFrom->state = TrackEntry::State::Ended;
    endChain(cur);
    cur.reset();
}

void AnimationState::clearTracks() {
    for (int t = 0; t < trackCount(); ++t) clearTrack(t);
}

AnimationState::EntryPtr AnimationState::current(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

std::string AnimationState::currentAnimationName(int track) const {
    auto e = current(track);
    return e && !e->isEmpty() ? e->animationName : std::string();
}

float AnimationState::trackAlpha(int track) const {
    auto e = current(track);
    if (!e) return 0;
    if (!e->isEmpty()) return e->alpha;
    // During a fade-out the strength is that of the entry still showing: alpha 0.8 at a mix
    // fraction of 0.25 gives 0.6.
    return e->mixingFrom ? e->mixingFrom->alpha * (1 - e->mixFraction()) : 0;
}

// The pair is ordered, so the way back needs its own entry. Negative lengths become 0, a straight
// cut.
void AnimationState::setMix(std::string_view from, std::string_view to, float seconds) {
    mixes_[{std::string(from), std::string(to)}] = std::max(seconds, 0.0f);
}

float AnimationState::mixFor(const Animation* from, const Animation* to) const {
    if (from && to && !mixes_.empty()) {
        auto it = mixes_.find(std::make_pair(from->name, to->name));
        if (it != mixes_.end()) return it->second;
    }
    return defaultMix_;
}

// Both kinds of listener draw from one counter, so an id is unique across the two lists and
// removeListener() can search both.
int AnimationState::addCompleteListener(CompleteListener listener) {
    completeListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

int AnimationState::addEventListener(EventListener listener) {
    eventListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void AnimationState::removeListener(int id) {
    std::erase_if(completeListeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(eventListeners_, [id](const auto& l) { return l.first == id; });
}

// Listeners run only after all tracks have moved, so they see the whole frame's result and may
// change tracks without disturbing the loop.
void AnimationState::update(float dt) {
    for (int t = 0; t < trackCount(); ++t) updateTrack(t, dt);
    dispatch();
}

// The outgoing entry keeps playing at its own time scale, while the fade runs on plain frame time.
// It moves here without notePasses(), so it gives no more completes or events.
void AnimationState::advanceMix(TrackEntry& e, float dt) {
    if (!e.mixingFrom) return;
    e.mixingFrom->trackTime += dt * e.mixingFrom->timeScale;
    e.mixTime += dt;
    if (e.mixTime >= e.mixDuration) {
        e.mixingFrom->state = TrackEntry::State::Ended;
        e.mixingFrom.reset();
    }
}

void AnimationState::updateTrack(int track, float dt) {
    // Each turn may start one queued entry and hand it the rest of the frame. When the cap is
    // reached, the remaining entries wait for the next update.
    for (int starts = 0; starts < kMaxStartsPerFrame; ++starts) {
        // A copy, so the entry stays alive when setCurrent() replaces the slot below.
        EntryPtr cur = tracks_[static_cast<std::size_t>(track)];
        if (!cur) return;
        advanceMix(*cur, dt);
        const float before = cur->trackTime;
        cur->trackTime += dt * cur->timeScale;
        EntryPtr next = cur->next;
        const bool starting = next && cur->trackTime >= next->delay;
        // Notices only up to the moment the next entry takes over.
        if (!cur->isEmpty()) notePasses(cur, before, starting ? std::max(before, next->delay) : cur->trackTime);
        if (starting) {
            // Turns the overshoot back into frame time: 0.3 past the delay at time scale 2 leaves
            // 0.15 seconds for the next entry.
            const float over = cur->timeScale > 0 ? (cur->trackTime - next->delay) / cur->timeScale : 0.0f;
            cur->next.reset();
            next->trackTime = 0;
            setCurrent(track, next);
            // A delay may lie far in the past when the entry was queued late. The clamp keeps it
            // from receiving more time than the frame had.
            dt = std::clamp(over, 0.0f, dt);
            continue;
        }
        // With an entry still queued, the empty one stays, since its track time is what the queue
        // waits on.
        if (cur->isEmpty() && !cur->mixingFrom && !cur->next) {
            cur->state = TrackEntry::State::Ended;
            tracks_[static_cast<std::size_t>(track)].reset();
        }
        return;
    }
}

// Queues the events and completes between two track times. Nothing is called from here; dispatch()
// delivers them later.
void AnimationState::notePasses(const EntryPtr& e, float fromTime, float toTime) {
    const double from = std::max(fromTime, 0.0f);
    const double to = toTime;
    if (to < from) return;  // still waiting for its delay
    const double d = e->duration();
    auto complete = [&] {
        ++e->completions;
        notices_.push_back({e, true, {}});
    };
    if (d <= 0) {
        // A single pose: it completes once, on the first frame that moves it.
        if (e->completions == 0 && to > from) {
            noteEvents(e, 0, 0, true);
            complete();
        }
        return;
    }
    if (!e->loop) {
        // The end was reached on an earlier frame, so an entry that holds its last pose does not
        // complete again.
        if (from >= d) return;
        const bool reaches = to >= d;
        // The range leaves out its end, so an event exactly at this frame's time is reported once,
        // by the next frame that starts there. Only the final frame includes it, as nothing
        // follows.
        noteEvents(e, static_cast<float>(from), static_cast<float>(std::min(to, d)), reaches);
        if (reaches) complete();
        return;
    }
    long kTo = static_cast<long>(std::floor(to / d));
    // For a length of 1, going from 0.8 to 2.3 visits passes 0, 1 and 2 with ranges 0.8 to 1, 0 to
    // 1 and 0 to 0.3, and completes twice.
    long kFrom = std::max(static_cast<long>(std::floor(from / d)), kTo - kMaxPassesPerFrame);
    for (long k = kFrom; k <= kTo; ++k) {
        const double base = static_cast<double>(k) * d;
        const double lo = std::max(from - base, 0.0);
        const double hi = k < kTo ? d : to - base;
        // A finished pass includes its end, because the next one begins again at 0 and would miss
        // an event on the last moment. Events go before the complete of their pass.
        noteEvents(e, static_cast<float>(lo), static_cast<float>(hi), k < kTo);
        if (k < kTo) complete();
    }
}

// Event keys must be sorted by time, since the loop stops at the first one past the range. The
// entry must have an animation; updateTrack() keeps empty ones away.
void AnimationState::noteEvents(const EntryPtr& e, float lo, float hi, bool inclusiveEnd) {
    for (const EventKey& key : e->animation->events) {
        if (key.time < lo) continue;
        if (key.time > hi || (key.time == hi && !inclusiveEnd)) break;
        Event ev;
        ev.data = &data_->events[static_cast<std::size_t>(key.event)];
        ev.time = key.time;
        ev.intValue = key.intValue;
        ev.floatValue = key.floatValue;
        ev.stringValue = key.stringValue;
        // The notice shares ownership of the entry, so it outlives a track change made by an
        // earlier listener.
        notices_.push_back({e, false, std::move(ev)});
    }
}

void AnimationState::dispatch() {
    // A listener that calls update() only adds notices. The outer call's loop delivers them, in
    // order, after the present batch.
    if (dispatching_) return;
    dispatching_ = true;
    while (!notices_.empty()) {
        std::vector<Notice> batch;
        // Emptying the queue first lets listeners add to it while the batch is walked. Listeners
        // added or removed meanwhile count from the next batch on.
        batch.swap(notices_);
        // Copies, so a listener may add or remove listeners as it runs.
        const auto completes = completeListeners_;
        const auto events = eventListeners_;
        for (const Notice& n : batch) {
            if (n.complete) {
                for (const auto& [id, fn] : completes) fn(*n.entry);
            } else {
                for (const auto& [id, fn] : events) fn(*n.entry, n.event);
            }
        }
    }
    dispatching_ = false;
}

// Rebuilds the pose from the base on each call. Tracks go in index order, so a higher track covers
// a lower one where both key the same thing.
void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.resetToBase();
    for (const EntryPtr& cur : tracks_) {
        if (!cur) continue;
        const float m = cur->mixFraction();
        // The outgoing entry is laid down first and the incoming one blends over it by m.
        if (cur->mixingFrom) applyEntry(*cur->mixingFrom, skeleton, cur->mixingFrom->alpha, 1 - m, cur->animation);
        if (!cur->isEmpty() && cur->trackTime >= 0) applyEntry(*cur, skeleton, cur->alpha * m, 1, nullptr);
    }
}

// fade scales what the successor (the entry fading in over this one) does not
// key; what it keys stays at full weight so the two cross-fade.
void AnimationState::applyEntry(const TrackEntry& e, Skeleton& skeleton, float alpha, float fade,
                                const Animation* successor) const {
    if (!e.animation || alpha <= 0) return;
    const Animation& anim = *e.animation;
    const float t = e.animationTime();
    auto& bones = skeleton.bones();
    for (const BoneTimeline& tl : anim.bones) {
        if (tl.keys.empty()) continue;
        // A property both entries key is not faded here: 10 at full weight, then 30 at m = 0.25,
        // gives 15. Weakening the first as well would let the base pose show through mid-fade.
        const float a = alpha * (successor && successor->keysBone(tl.bone, tl.property) ? 1.0f : fade);
        if (a <= 0) continue;
        applyBone(bones[static_cast<std::size_t>(tl.bone)], tl.property, sample(tl.keys, t), a);
    }
    auto& slots = skeleton.slots();
    // Attachments cannot be blended, so the outgoing one is applied whole while any weight is
    // left, except on slots the successor keys itself.
    if (alpha * fade > 0) {
        for (const AttachmentTimeline& tl : anim.attachments) {
            if (successor && successor->keysAttachment(tl.slot)) continue;
            const std::size_t i = keyAt(tl.keys, t);
            // Before its first key an attachment timeline leaves the slot alone, whereas bones and
            // colours hold their first key.
            if (i == kNoKey) continue;
            skeleton.setSlotAttachment(slots[static_cast<std::size_t>(tl.slot)], tl.keys[i].attachment.value_or(""));
        }
    }
    for (const ColourTimeline& tl : anim.colours) {
        if (tl.keys.empty()) continue;
        const float a = alpha * (successor && successor->keysColour(tl.slot) ? 1.0f : fade);
        if (a <= 0) continue;
        Slot& slot = slots[static_cast<std::size_t>(tl.slot)];
        slot.colour = lerp(slot.colour, sample(tl.keys, t), a);
    }
}

}  // namespace eng
