// The audio sample's conductor: plays its sources one after another, every
// `interval` seconds, round and round, and logs what it plays and how far
// from the listener, so a headless run shows what would have been heard.
#pragma once

#include "engine/core/component.h"

#include <vector>

namespace eng {

class AudioSource;

class AudioDemo final : public Component {
    ENG_COMPONENT(AudioDemo)
public:
    std::vector<Handle<AudioSource>> sources;
    float interval = 1.5f;  // seconds between two plays
    int played() const { return played_; }

    void update() override;
    void playNext();

private:
    float wait_ = 0;
    std::size_t next_ = 0;
    int played_ = 0;
};

}  // namespace eng
