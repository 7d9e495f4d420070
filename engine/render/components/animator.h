// A small animator: named states (clips of keyframes on the local
// transform, alpha and sprite frames), moved between by play(state), by
// triggers, and by a state's "next" when it ends.
//
// States come from AnimatorState components on this object and on its
// direct children (see animator_state.h for the scene form), or from
// addState() in code. Alpha goes to the object's SpriteRenderer, unless an
// alpha target is set (UI elements hand one in, so that render stays apart
// from the UI). Frames set the SpriteRenderer's sprite.
#pragma once

#include "engine/core/component.h"
#include "engine/render/components/animator_clip.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Animator final : public Component {
    ENG_COMPONENT(Animator)
public:
    std::string state;  // the state to start in; empty: the first one found
    float speed = 1;
    bool unscaledTime = false;

    // Adds a state, or replaces the one of the same name.
    void addState(AnimatorClip clip);
    bool hasState(const std::string& name) const;
    // Starts the state from its beginning; an unknown name is logged once and
    // ignored. No name replays the starting state, so a bare "play" message
    // (sendMessage("play")) restarts the animation.
    void play(const std::string& name);
    // Moves to the state whose trigger this is; an unknown trigger is logged once.
    void setTrigger(const std::string& trigger);
    // Empty before any state plays.
    const std::string& currentState() const;
    float stateTime() const { return time_; }
    // True once a state that neither loops nor goes on has reached its end.
    bool finished() const { return finished_; }
    void setAlphaTarget(std::function<void(float)> target) { alphaTarget_ = std::move(target); }

    void start() override;
    void update() override;

private:
    const AnimatorClip* find(const std::string& name) const;
    int indexOf(const std::string& name) const;
    void gatherStates();
    void enter(int index, float time);
    void advance(float dt);
    void apply();
    void applyFrame(const AnimatorClip& clip);
    void warnOnce(const std::string& key, const std::string& line);

    std::vector<AnimatorClip> states_;
    int current_ = -1;
    float time_ = 0;
    bool finished_ = false;
    bool gathered_ = false;
    int shownFrame_ = -1;
    std::function<void(float)> alphaTarget_;
    std::set<std::string> warned_;
};

}  // namespace eng
