// The pool of audio sources on the surviving "music" object: plays clips for
// the sound service, recycles finished one-shot sources, and answers the back
// key with menu navigation. Only the first pool of the process lives on.
#pragma once

#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace eng {
class AudioClip;
class AudioSource;
class Routine;
}  // namespace eng

namespace game {

class musicScript final : public eng::Component {
    ENG_COMPONENT(musicScript)
public:
    static constexpr int kRecycleAbove = 30;  // one-shot sources kept before a batch goes
    static constexpr int kRecycleBatch = 15;
    static constexpr float kRecycleEverySeconds = 0.1f;
    static constexpr float kMinDistance = 1;
    static constexpr float kMaxDistance = 50;

    static musicScript* instance() { return m_instance.get(); }
    // A fresh launch has no pool yet (Singletons::reset); the next one to wake claims the place.
    static void forgetInstance() { m_instance.reset(); }

    // Plays a clip: looping clips reuse the source that already has them.
    eng::AudioSource* PlayAudioClip(const std::shared_ptr<const eng::AudioClip>& clip, bool isloop);
    const std::vector<eng::Handle<eng::AudioSource>>& asgroups() const { return asgroups_; }

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void claimOrLeave();
    eng::Routine recycle();
    std::vector<eng::AudioSource*> sources() const;

    static eng::Handle<musicScript> m_instance;
    std::vector<eng::Handle<eng::AudioSource>> asgroups_;
};

}  // namespace game
