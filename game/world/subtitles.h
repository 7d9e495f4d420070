// The subtitle box of the world narration: each line is made from a template
// (a text among its children, an animator with the states "In" and "Out") as
// a child of the box, and goes again after its time. The box's background
// image shows exactly while it holds a line that is not on its way out, so an
// empty box never stays up while the last line fades.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"

#include <string>
#include <vector>

namespace game {

class Subtitles final : public eng::Component {
    ENG_COMPONENT(Subtitles)
public:
    // A faded line is removed this long after it starts going out.
    static constexpr float kOutSeconds = 1.0f;
    static constexpr const char* kStateIn = "In";
    static constexpr const char* kStateOut = "Out";

    eng::TemplateRef line;

    // Shows `text` for `duration` seconds of game time; with `fade` the line
    // plays "In", then "Out", and is removed a second after.
    void Show(const std::string& text, float duration, bool fade);

    void update() override;

private:
    int lines_ = 0;                                      // names each line's timers apart
    std::vector<eng::Handle<eng::GameObject>> leaving_;  // lines playing "Out"
};

}  // namespace game
