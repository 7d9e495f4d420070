// The level controller every level scene carries: registers the running
// level, derives its number from the scene name, fades the scene in, shows
// the instruction panel with the title and its narration, and owns the
// ends of a level (the win and fail sequences with their panels), the
// praise, mission and subtitle pop-ups, the panel buttons and the fades to
// other scenes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng {
class Routine;
class SkeletonAnimation;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace game {

class MainScript final : public eng::Component {
    ENG_COMPONENT(MainScript)
public:
    static constexpr int kLevelScore = 1337;  // every won level scores this
    static constexpr int kWinStars = 3;
    static constexpr float kEndPanelDelaySeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kInstructionsDelaySeconds = 0.7f;
    static constexpr float kInstructionsFadeSeconds = 0.3f;
    static constexpr float kInstructionsGrowSeconds = 0.5f;
    static constexpr float kInstructionsFadeOutSeconds = 0.3f;
    static constexpr float kTitleNarrationDelaySeconds = 0.5f;
    static constexpr float kPopupFadeSeconds = 0.5f;
    static constexpr float kPopupLeaveSeconds = 1.0f;
    static constexpr float kBrainShowSeconds = 3.0f;
    static constexpr float kQuestShowSeconds = 4.0f;
    static constexpr float kQuestHiddenY = 150;
    static constexpr float kQuestShownY = -24;
    static constexpr float kSubtitleDelaySeconds = 0.3f;
    static constexpr float kSubtitleFadeInSeconds = 0.25f;
    static constexpr float kSubtitleShowSeconds = 3.0f;
    static constexpr float kSubtitleFadeOutSeconds = 1.0f;
    static constexpr float kDefaultBrainOffset = 380;
    // The celebration: from the win panel's appearance, unscaled seconds.
    static constexpr float kStarFirstSeconds = 0.45f;
    static constexpr float kStarGapSeconds = 0.3f;
    static constexpr float kStarPopSeconds = 0.35f;
    static constexpr float kStarPitchStep = 0.12f;  // each star's note this much higher
    static constexpr float kConfettiFromY = 60;     // canvas units above the panel's centre

    // True during a level, false in the tutorial; set at every level start.
    static inline bool mobile = false;

    eng::Handle<eng::ui::Text> txtCoin;
    eng::Handle<eng::SkeletonAnimation> skeletonAnimation;
    eng::Handle<eng::GameObject> panelConsigna;
    eng::Handle<eng::GameObject> subtitleBase;
    eng::Handle<eng::GameObject> panelBuyCoin;
    eng::Handle<eng::GameObject> panelWin;
    eng::Handle<eng::GameObject> panelFail;
    eng::Handle<eng::ui::Image> mask;

    // Depth first from `from` itself, inactive objects included.
    static eng::GameObject* getChildGameObject(eng::GameObject* from, std::string_view name);

    void gameWin(bool directWin);
    void gameFailed();
    void PopUpBrainPanel(const std::string& BigText, const std::string& SmallText);
    void PopUpQuest(const std::string& BigText, const std::string& SmallText, bool isCompleted);
    void addSubtitle(const std::string& sub);
    // Plays an effect after `delay` seconds of game time; each call waits on its own.
    static void playSoundDelayed(const std::string& audio_file, float delay);

    void OnClick(eng::GameObject* pressed);
    void buttonHandler(eng::GameObject* pressed);
    // Closes the instruction panel (its OK button).
    void closeConsigna();
    void nextLevel();
    // Fades to black and then loads the scene; ignored while a fade is under way.
    void fadeIn(const std::string& scene);
    void loadMainScene();
    void loadLevelScene();
    void SetCharacterState(const std::string&) {}
    void refreshView() {}
    void OnShowCompleted() {}

    int clevel() const { return clevel_; }
    // False in scenes that are neither the tutorial nor a numbered level.
    bool hasLevelNumber() const { return levelNumber_.has_value(); }
    // "tutorial" gives 0, "level12" 12; anything else none.
    static std::optional<int> levelNumberOf(std::string_view scene);

    void start() override;

private:
    void registerLevel();
    void fadeInFromBlack();
    void showInstructions();
    eng::Routine winSequence();
    eng::Routine failSequence();
    eng::Routine popStars();
    void storeWin();
    void showEndPanel(eng::GameObject& endPanel);
    std::string nextScene() const;
    eng::GameObject* gameUI() const;
    void setPauseShown(bool shown);
    void showSubtitle(const std::string& sub);
    void showTitle(eng::GameObject* panelTask);

    eng::Handle<eng::GameObject> brain_thing;
    float brain_original_pos = 0;
    float brain_offset = kDefaultBrainOffset;
    int clevel_ = 0;
    std::optional<int> levelNumber_;
    std::set<std::string> refused_;  // scenes that did not open from here
};

}  // namespace game
