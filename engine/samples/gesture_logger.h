// A small sample component: logs the name of every gesture it sees, with the
// object selected under the finger. Handy in sample scenes and walkthroughs.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace eng {

class GestureLogger final : public Component {
    ENG_COMPONENT(GestureLogger)
public:
    // Only gestures whose selection is this object, when set.
    bool onlyThisObject = false;

    void onEnable() override;
    void onDisable() override;

private:
    bool wants(const Handle<GameObject>& selection) const;
    void note(const char* gesture, const Handle<GameObject>& selection, const std::string& detail = {}) const;
};

}  // namespace eng
