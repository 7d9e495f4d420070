// The main menu's buttons, toggles, quality choice and fades.
#include "game/flow/panel_main.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/components/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/config_file.h"
#include "engine/services/open_url.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/flow/extra_activities.h"
#include "game/flow/mask_fade.h"
#include "game/flow/menu_names.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/shared_names.h"

namespace game {

// Runs the main menu from three entry points: start prepares it, while OnClick and OnToggle tell
// the scene's buttons and toggles apart by object name. Choices go into GameData and, when there
// is a store, into the store as well. Every change of scene passes through fadeTo, which loads the
// new scene from the fade's callback.
ENG_REGISTER(PanelMain)
void PanelMain::bind(eng::Binder<PanelMain>& b) {
    b.field("toggleMusic", &PanelMain::toggleMusic)
        .field("toggleSFX", &PanelMain::toggleSFX)
        .field("mask", &PanelMain::mask)
        .field("panelShop", &PanelMain::panelShop)
        .field("music", &PanelMain::music)
        .op("OnClick", &PanelMain::OnClick)
        .op("OnToggle", &PanelMain::OnToggle);
}

// init comes first because the quality and both toggles are then read from GameData. The toggles
// are set before the menu music is requested.
void PanelMain::start() {
    auto& gm = GameManager::getInstance();
    gm.init();
    applyQuality(engine(), GameData::getInstance().low_quality);
    readLinks();
    MaskFade::in(engine(), mask.get(), kFadeSeconds);
    showToggles();
    if (!music.empty()) gm.playMusic(music, false);
}

// Called once from start; OnClick later opens the addresses as they were read here.
void PanelMain::readLinks() {
    const auto links = eng::ConfigFile::read(engine().resources(), kLinksFile);
    if (!links.loaded()) eng::logWarning("main menu: the more-games and review buttons open nothing");
    moreGamesUrl = links.text("moreGames");
    // An id without its page is no address.
    const std::string reviewPage = links.text("reviewPage");
    // A page "P" with the id "7" gives "P7"; an id without a page gives an empty address.
    reviewUrl = reviewPage.empty() ? std::string() : reviewPage + links.text("appStoreId");
}

void PanelMain::showToggles() {
    const auto& gd = GameData::getInstance();
    // Showing the stored state is not a change: nothing may click or stop.
    if (auto* t = toggleMusic.get()) t->setIsOnWithoutNotify(gd.isSoundOn == 1);
    if (auto* t = toggleSFX.get()) t->setIsOnWithoutNotify(gd.isSfxOn == 1);
}

void PanelMain::pop() { GameManager::getInstance().playSfx(shared_names::kSfxPop); }

// The quality and activity buttons are tested first and return early. A null button or an unknown
// name does nothing, not even the click sound.
void PanelMain::OnClick(eng::GameObject* button) {
    if (!button) return;
    const std::string& name = button->name();
    auto& gm = GameManager::getInstance();
    if (name == menu::kBtnLow || name == menu::kBtnHigh) {
        // 1 stands for low and 0 for high, the same values that GameData and the store hold.
        chooseQuality(name == menu::kBtnLow ? 1 : 0);
        return;
    }
    // The lookup is also the test: an empty scene name means this is no activity button, and the
    // checks below go on.
    if (const std::string activity = ExtraActivities::sceneFor(name); !activity.empty()) {
        // The click and the fade sit in the callback, so they happen only once open calls it with
        // a scene.
        ExtraActivities::open(engine(), activity, [this](const std::string& scene) {
            pop();
            fadeTo(scene);
        });
        return;
    }
    if (name == menu::kBtnStart) {
        pop();
        // Start does not leave the menu: it gives way to the two quality buttons, and
        // chooseQuality does the leaving.
        button->setActive(false);
        // The search must include inactive objects, since the quality buttons are switched on only
        // here. A missing canvas gives null, which findBelow accepts.
        eng::GameObject* canvas = engine().findIncludingInactive(menu::kCanvas);
        for (const char* quality : {menu::kBtnLow, menu::kBtnHigh})
            if (auto* b = findBelow(canvas, quality)) b->setActive(true);
    } else if (name == menu::kBtnTutorial) {
        pop();
        fadeTo(shared_names::kTutorial);
    } else if (name == menu::kBtnShop) {
        pop();
        if (auto* shop = panelShop.get()) shop->setActive(true);
    } else if (name == menu::kBtnShopClose) {
        pop();
        if (auto* shop = panelShop.get()) shop->setActive(false);
    } else if (name == menu::kBtnGC) {
        pop();
        gm.ShowLeaderboard();
    } else if (name == menu::kBtnMore) {
        pop();
        eng::OpenUrl::open(engine(), moreGamesUrl);
    } else if (name == menu::kBtnReview) {
        pop();
        eng::OpenUrl::open(engine(), reviewUrl);
    }
}

// Applies the choice at once and keeps it for the next start, then leaves for the level menu.
// Without a store it lasts only in GameData.
void PanelMain::chooseQuality(int lowQuality) {
    applyQuality(engine(), lowQuality);
    GameData::getInstance().low_quality = lowQuality;
    if (auto* s = store()) s->setInt(keys::kLowQuality, lowQuality);
    pop();
    fadeTo(shared_names::kLevelMenu);
}

void PanelMain::OnToggle(eng::GameObject* object) {
    auto* toggle = object ? object->getComponent<eng::ui::Toggle>() : nullptr;
    if (!toggle) return;
    auto& gd = GameData::getInstance();
    auto& gm = GameManager::getInstance();
    // The toggles mute, so 1 means silent: isSoundOn at 1 goes with stopped music, and 0 starts
    // the menu music.
    const int on = toggle->isOn ? 1 : 0;
    if (object->name() == menu::kToggleMusic) {
        pop();
        gd.isSoundOn = on;
        if (on)
            gm.stopBGMusic();
        else
            gm.playMusic(shared_names::kMenuMusic, false);
        if (auto* s = store()) s->setInt(keys::kSound, on);
    } else if (object->name() == menu::kToggleSfx) {
        pop();  // while the old setting holds: switching effects off still clicks
        gd.isSfxOn = on;
        if (on) gm.stopAllSFX();
        if (auto* s = store()) s->setInt(keys::kSfx, on);
    }
}

void PanelMain::fadeTo(const std::string& scene) {
    eng::Engine& e = engine();
    // The callback captures the engine and its own copy of the scene name but not this component,
    // so it does not need the menu to be alive when it runs.
    MaskFade::out(e, mask.get(), kFadeSeconds, scene, [&e, scene] { e.scenes().loadScene(scene); });
}

// Any value other than 0 counts as low.
void PanelMain::applyQuality(eng::Engine& engine, int lowQuality) {
    auto* render = engine.subsystem<eng::RenderSystem>();
    if (!render) {
        eng::logInfo("quality: {} (no renderer to switch)", lowQuality ? "low" : "high");
        return;
    }
    render->setQualityLevel(lowQuality != 0 ? eng::RenderSystem::kQualityLow : eng::RenderSystem::kQualityHigh);
}

// The root itself can be the match. With duplicate names the first one met wins, and a child's
// whole subtree is searched before its next sibling.
eng::GameObject* PanelMain::findBelow(eng::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (auto* found = findBelow(root->child(i), name)) return found;
    return nullptr;
}

}  // namespace game
