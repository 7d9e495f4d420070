// The main menu: reloads progress, fades in, shows the music and effect
// toggles as stored, and answers its buttons: start (which first asks for the
// graphics quality, then opens the level menu), tutorial, the shop panel with
// the extra activities, the leaderboard, more games and review. It is the
// only place that changes the "sound", "sfx" and "low_quality" settings.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace eng::ui {
class Image;
class Toggle;
}  // namespace eng::ui

namespace game {

class PanelMain final : public eng::Component {
    ENG_COMPONENT(PanelMain)
public:
    static constexpr float kFadeSeconds = 0.5f;
    // The game's own addresses (not the child's settings) live in this asset.
    static constexpr const char* kLinksFile = "config/links.json";

    eng::Handle<eng::ui::Toggle> toggleMusic;  // on: music muted
    eng::Handle<eng::ui::Toggle> toggleSFX;    // on: effects muted
    eng::Handle<eng::ui::Image> mask;
    eng::Handle<eng::GameObject> panelShop;
    // The music the menu plays as it opens ("" for none).
    std::string music;

    // Addresses behind "btnMore" and "btnReview", read from kLinksFile at start.
    std::string moreGamesUrl;
    std::string reviewUrl;

    void start() override;
    void OnClick(eng::GameObject* button);
    void OnToggle(eng::GameObject* toggle);

    // Low quality switches the renderer's expensive passes off, high on.
    // Without a renderer (tests, a build without one) it only logs.
    static void applyQuality(eng::Engine& engine, int lowQuality);
    // The object named `name` at or below `root`, inactive ones included,
    // depth first in child order.
    static eng::GameObject* findBelow(eng::GameObject* root, const std::string& name);

private:
    void readLinks();
    void showToggles();
    void chooseQuality(int lowQuality);
    void fadeTo(const std::string& scene);
    void pop();
};

}  // namespace game
