// The key is known only once the scene has set the fields, so the label and
// the subscription are taken at start rather than at creation.
#include "game/flow/text_localizer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/localization.h"
#include "engine/ui/text.h"

namespace game {

ENG_REGISTER(TextLocalizer)
void TextLocalizer::bind(eng::Binder<TextLocalizer>& b) { b.field("key", &TextLocalizer::key); }

void TextLocalizer::start() {
    text = gameObject().getComponent<eng::ui::Text>();
    if (!text || key.empty()) {
        eng::logInfo("TextLocalizer: {} has no label or no key; removed", gameObject().path());
        engine().destroy(this);
        return;
    }
    subscription_ = engine().locale().subscribe([this](const std::string&) { refresh(); });
    started_ = true;
    refresh();
}

void TextLocalizer::onEnable() {
    if (started_) refresh();
}

void TextLocalizer::onDestroy() {
    if (subscription_) engine().locale().unsubscribe(subscription_);
    subscription_ = 0;
}

void TextLocalizer::refresh() {
    if (eng::ui::Text* label = text.get()) label->text = engine().locale().text(key);
}

}  // namespace game
