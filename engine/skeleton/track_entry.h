// One animation placed on a track: what plays, how (loop, speed, weight),
// where it is in its time, and the cross-fade from the entry before it.
// Entries are shared: a caller may keep one and read it after it has ended.
#pragma once

#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <string>

namespace eng {

struct TrackEntry {
    enum class State { Queued, Playing, MixingOut, Ended };
    static constexpr const char* kEmptyName = "<empty>";
    // A mix duration not chosen yet: taken from the mix table when the entry starts.
    static constexpr float kMixFromTable = -1.0f;

    int track = 0;
    const Animation* animation = nullptr;  // null: the empty animation (fades the track out)
    std::string animationName = kEmptyName;
    bool loop = false;
    float timeScale = 1;
    float alpha = 1;  // the entry's weight over lower tracks
    // When a queued entry starts, in the previous entry's time since its start.
    float delay = 0;
    float trackTime = 0;  // seconds of this entry's own time; below 0 while it waits
    float mixDuration = 0;
    float mixTime = 0;
    int completions = 0;  // loops (or the one end) completed
    State state = State::Queued;
    std::shared_ptr<TrackEntry> mixingFrom;  // fading out under this one
    std::shared_ptr<TrackEntry> next;        // queued after this one

    bool isEmpty() const { return animation == nullptr; }
    bool ended() const { return state == State::Ended; }
    float duration() const { return animation ? animation->duration : 0.0f; }
    // Where the animation is: wrapped for a loop, held at the end otherwise.
    float animationTime() const;
    // How far the cross-fade into this entry has gone, 0..1.
    float mixFraction() const;
};

}  // namespace eng
