// The bow-and-arrow game's controller, on the bow: its five screens, the
// aim and the shot from the pointer, the string, the arrows left and the
// score, and the best score in the store under "Score".
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_info.h"
#include "game/archery/archery_names.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {
class LineRenderer;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {

class camMovement;

class bowAndArrow final : public eng::Component {
    ENG_COMPONENT(bowAndArrow)
public:
    enum class GameStates { menu = 0, instructions = 1, game = 2, over = 3, hiscore = 4 };

    static constexpr int kArrowsPerGame = 20;
    static constexpr float kFullDrawDistance = 3;  // world units between finger and bow
    static constexpr float kLaunchSpeed = 25;      // units per second at full draw
    static constexpr float kAimRayLength = 1000;   // world units
    static constexpr float kStringWidth = 0.05f;   // world units
    static constexpr float kStringRestX = -0.44f;  // the nock at rest, bow-local
    static constexpr float kArrowOffsetX = 0.7f;   // a new arrow's place right of the bow
    static constexpr int kBullseyePoints = 50;
    static constexpr glm::vec2 kTargetXRange{-1, 8};  // where the target may jump to
    static constexpr glm::vec2 kTargetYRange{-3, 3};

    eng::Handle<eng::GameObject> bowString;
    eng::Handle<eng::GameObject> arrow;
    eng::TemplateRef arrowPrefab;
    eng::Handle<eng::GameObject> gameManager;
    eng::TemplateRef risingText;
    eng::Handle<eng::GameObject> target;
    std::string stringPull = archery_names::kSoundStringPull;
    std::string stringRelease = archery_names::kSoundStringRelease;
    std::string arrowSwoosh = archery_names::kSoundArrowSwoosh;
    bool stringPullSoundPlayed = false;
    bool stringReleaseSoundPlayed = false;
    bool arrowSwooshSoundPlayed = false;
    std::vector<glm::vec3> bowStringPosition{{-0.44f, 1.43f, 2}, {-0.44f, -0.06f, 2}, {-0.43f, -1.32f, 2}};
    eng::Handle<eng::LineRenderer> bowStringLinerenderer;
    float arrowStartX = kArrowOffsetX;
    float length = 0;
    bool arrowShot = false;
    bool arrowPrepared = false;
    glm::vec3 stringPullout{kStringRestX, -0.06f, 2};
    glm::vec3 stringRestPosition{kStringRestX, -0.06f, 2};
    float posX = 0;
    float posY = 0;
    GameStates gameState = GameStates::menu;
    eng::Handle<eng::GameObject> menuCanvas;
    eng::Handle<eng::GameObject> instructionsCanvas;
    eng::Handle<eng::GameObject> highscoreCanvas;
    eng::Handle<eng::GameObject> gameCanvas;
    eng::Handle<eng::GameObject> gameOverCanvas;
    eng::Handle<eng::ui::Text> arrowText;
    eng::Handle<eng::ui::Text> scoreText;
    eng::Handle<eng::ui::Text> endscoreText;
    eng::Handle<eng::ui::Text> actualHighscoreText;
    eng::Handle<eng::ui::Text> newHighscoreText;
    eng::Handle<eng::GameObject> newHighText;
    int arrows = kArrowsPerGame;
    int score = 0;

    void awake() override;
    void start() override;
    void update() override;

    // The canvases' buttons.
    void startGame();
    void showInstructions();
    void hideInstructions();
    void showHighscore();
    void hideHighScore();
    void checkHighScore();
    // The home button and the back key on the menu: back to the main menu.
    void backToMainMenu();
    // The game canvas's menu button and the back key during play.
    void showMenu();

    // From the arrows.
    void createArrow(bool hitTarget);
    void setPoints(int points);

    // The best score as stored now (0 when there is none).
    int storedBest() const;
    static const char* stateName(GameStates state);

private:
    void resetGame();
    void initScore();
    void showScore();
    void showArrows();
    void prepareArrow();
    void shootArrow();
    void drawBowString();
    void playOnce(const std::string& clip, bool& played);
    camMovement* cameraMover() const;
    std::string text(const char* key) const;
    static void show(const eng::Handle<eng::GameObject>& canvas, bool on);
    static void setText(const eng::Handle<eng::ui::Text>& label, const std::string& s);

    bool pressOverUi_ = false;  // the press now held began on a screen element
};

}  // namespace game
