// Fills a text label from the localisation table by key, on every enable and
// whenever the language changes. Without a label or a key it removes itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace eng::ui {
class Text;
}

namespace game {

class TextLocalizer final : public eng::Component {
    ENG_COMPONENT(TextLocalizer)
public:
    std::string key;

    void start() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void refresh();
    eng::Handle<eng::ui::Text> text;
    int subscription_ = 0;
    bool started_ = false;
};

}  // namespace game
