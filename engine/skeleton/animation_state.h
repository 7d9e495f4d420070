// Plays animations on numbered tracks over a skeleton: each track has a
// current entry and a queue; a new entry cross-fades from the one it replaces.
// Higher tracks are applied over lower ones. Complete and event notices are
// gathered during update() and handed to listeners after it, so a listener may
// set or queue animations freely.
//
// Entries fading out keep their pose but fire no more events.
#pragma once

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/track_entry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class AnimationState final {
public:
    static constexpr int kMaxTracks = 100;
    using EntryPtr = std::shared_ptr<TrackEntry>;
    using CompleteListener = std::function<void(const TrackEntry&)>;
    using EventListener = std::function<void(const TrackEntry&, const Event&)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's entry (and its queue), cross-fading from it. An
    // unknown animation or track is logged once and nothing changes; the
    // entry given back then belongs to no track.
    EntryPtr setAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry. delay > 0: seconds after that entry
    // starts; delay <= 0: when it ends (a looping entry: the end of its loop).
    EntryPtr addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    // Fades the track out over mixDuration, then the track is empty.
    EntryPtr setEmptyAnimation(int track, float mixDuration);
    EntryPtr addEmptyAnimation(int track, float mixDuration, float delay = 0);
    void clearTrack(int track);
    void clearTracks();

    EntryPtr current(int track) const;
    // The current entry's animation name; empty when the track plays nothing.
    std::string currentAnimationName(int track) const;
    // How much of the track's animation shows: 1 when playing, falling to 0 as
    // an empty animation fades it out, 0 when the track is empty.
    float trackAlpha(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Cross-fade seconds: per pair of animations, else the default.
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float defaultMix() const { return defaultMix_; }
    void setMix(std::string_view from, std::string_view to, float seconds);
    float mixFor(const Animation* from, const Animation* to) const;

    int addCompleteListener(CompleteListener listener);
    int addEventListener(EventListener listener);
    void removeListener(int id);

    // Advances every track by dt seconds (each entry by dt times its time scale).
    void update(float dt);
    // Poses the skeleton from the tracks (world transforms are the caller's).
    void apply(Skeleton& skeleton) const;

private:
    struct Notice {
        EntryPtr entry;
        bool complete = false;
        Event event;
    };

    EntryPtr makeEntry(int track, std::string_view name, bool loop, bool& found);
    bool validTrack(int track) const;
    EntryPtr& slot(int track);
    void setCurrent(int track, EntryPtr entry);
    void endChain(EntryPtr entry);
    float endOf(const TrackEntry& entry) const;
    void updateTrack(int track, float dt);
    void advanceMix(TrackEntry& entry, float dt);
    void notePasses(const EntryPtr& entry, float from, float to);
    void noteEvents(const EntryPtr& entry, float from, float to, bool inclusiveEnd);
    void dispatch();
    void applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha, float fade,
                    const Animation* successor) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<EntryPtr> tracks_;
    float defaultMix_ = 0;
    std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
    std::vector<std::pair<int, CompleteListener>> completeListeners_;
    std::vector<std::pair<int, EventListener>> eventListeners_;
    int nextListener_ = 1;
    std::vector<Notice> notices_;
    bool dispatching_ = false;
};

}  // namespace eng
