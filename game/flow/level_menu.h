// The level menu: builds a button for every level from one template (number,
// thumbnail, stars, lock), lays the buttons out in groups side by side as
// pages with a row of page dots, moves between pages by the arrows, the dots
// or a finger drag, and loads the chosen level behind a fade to black. When
// the last dot has no group of levels (21 levels, 3 a page) its page shows
// the extra activities instead.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"

#include <string>
#include <vector>

namespace eng::ui {
class Image;
}

namespace game {

class LevelMenu final : public eng::Component {
    ENG_COMPONENT(LevelMenu)
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kPageSeconds = 0.3f;
    // How far a drag may take the first group's left edge, in canvas units.
    static constexpr float kDragMaxLeft = 15.0f;
    static constexpr float kDragMinLeft = -666.0f;
    static constexpr float kDotAlphaOff = 0.5f;
    static constexpr float kArrowAlphaOff = 0.35f;  // an arrow with no page behind it

    // Scene fields.
    eng::Handle<eng::GameObject> levelButton;  // the button in the first group that the others copy
    eng::TemplateRef levelButtonTemplate;      // what a copy is made from
    eng::Handle<eng::GameObject> dot;          // the page dot that the others copy
    eng::TemplateRef dotTemplate;
    eng::Handle<eng::GameObject> extraActivities;  // the page of the extra activities
    eng::Handle<eng::ui::Image> mask;
    int perpage = 3;
    float buttonSpacing = 400;  // canvas units between the buttons of a page
    float dotSpacing = 100;     // canvas units between page dots
    // Canvas units kept clear at each side of a page for the arrows; on a
    // narrow screen the cards close up, then shrink, to stay clear of them.
    float sideMargin = 0;
    static constexpr float kCardGap = 20;  // canvas units, at the least, between two cards

    void awake() override;
    void start() override;

    void GoRight();
    void GoLeft();
    void clickDot(eng::GameObject* pressed);
    void clickLevel(eng::GameObject* button);
    void continueLevel();
    void LoadTutorial();
    void backMain();
    void loadMainScene();
    void loadGameScene();
    // Called by the swipe handler.
    void move(float dis);
    void swipePage(float force);
    // Runs an extra activity's button (the last page's "btnCake", "btnArchery").
    void OnClick(eng::GameObject* button);

    // What tests and the swipe handler read.
    int page() const { return page_; }
    int pages() const { return pages_; }
    bool canMove() const { return canmove_; }
    bool isMoving() const { return isMoving_; }
    const std::vector<eng::Handle<eng::GameObject>>& groupContainers() const { return gContainer_; }
    const std::vector<eng::Handle<eng::GameObject>>& pageDots() const { return pageDots_; }
    // The left offset of the first group (where the drag limits apply).
    float firstGroupLeft() const;

private:
    void buildView();
    void buildDots();
    void buildGroups(float width);
    void buildButtons();
    void fitCards(float width);
    void setUpButton(eng::GameObject& button, int i);
    void placeExtraActivities(float width);
    void colorDots();
    void showArrows();
    void showPage();
    void settleOnNearestPage();
    bool fadeTo(const std::string& scene);

    eng::Handle<eng::GameObject> mainContainer_;
    std::vector<eng::Handle<eng::GameObject>> groups_;
    std::vector<eng::Handle<eng::GameObject>> gContainer_;
    std::vector<eng::Handle<eng::GameObject>> pageDots_;
    bool isMoving_ = false;
    bool canmove_ = true;
    int page_ = 0;
    int pages_ = -1;
    float pageWidth_ = 0;    // canvas units from one page to the next
    float cardSpacing_ = 0;  // this screen's spacing and scale of the cards
    float cardScale_ = 1;
};

}  // namespace game
