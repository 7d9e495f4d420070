// The bow game's screens, aim, shot, arrows and score.
#include "game/archery/bow_and_arrow.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/line_renderer.h"
#include "engine/render/material_library.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/localization.h"
#include "engine/services/report_values.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/archery/cam_movement.h"
#include "game/archery/rising_text.h"
#include "game/archery/rotate_arrow.h"
#include "game/state/game_data.h"
#include "game/state/shared_names.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Runs the bow game as a small state machine: update takes aim and shoots only in the game state,
// and the canvas buttons switch canvases and states. A held pointer goes through prepareArrow,
// which turns the bow and sets the draw; the release goes through shootArrow, which gives the
// arrow a body and a speed. From there the arrow reports back, through setPoints when it strikes
// the target and createArrow when it is caught or has faded. createArrow also ends the game when
// no arrows are left, and a new best score is stored only when the high score screen closes.
constexpr const char* kReportState = "bowState";
constexpr const char* kReportScore = "bowScore";
constexpr const char* kReportArrows = "bowArrows";

bool backKeyDown(const eng::Input& input) {
    return input.keyDownThisFrame("Escape") || input.keyDownThisFrame("AC Back");
}

}  // namespace

ENG_REGISTER(bowAndArrow)
void bowAndArrow::bind(eng::Binder<bowAndArrow>& b) {
    b.field("bowString", &bowAndArrow::bowString)
        .field("arrow", &bowAndArrow::arrow)
        .field("arrowPrefab", &bowAndArrow::arrowPrefab)
        .field("gameManager", &bowAndArrow::gameManager)
        .field("risingText", &bowAndArrow::risingText)
        .field("target", &bowAndArrow::target)
        .field("stringPull", &bowAndArrow::stringPull)
        .field("stringRelease", &bowAndArrow::stringRelease)
        .field("arrowSwoosh", &bowAndArrow::arrowSwoosh)
        .field("bowStringPosition", &bowAndArrow::bowStringPosition)
        .field("arrowStartX", &bowAndArrow::arrowStartX)
        .field("stringRestPosition", &bowAndArrow::stringRestPosition)
        .field("menuCanvas", &bowAndArrow::menuCanvas)
        .field("instructionsCanvas", &bowAndArrow::instructionsCanvas)
        .field("highscoreCanvas", &bowAndArrow::highscoreCanvas)
        .field("gameCanvas", &bowAndArrow::gameCanvas)
        .field("gameOverCanvas", &bowAndArrow::gameOverCanvas)
        .field("arrowText", &bowAndArrow::arrowText)
        .field("scoreText", &bowAndArrow::scoreText)
        .field("endscoreText", &bowAndArrow::endscoreText)
        .field("actualHighscoreText", &bowAndArrow::actualHighscoreText)
        .field("newHighscoreText", &bowAndArrow::newHighscoreText)
        .field("newHighText", &bowAndArrow::newHighText)
        .field("arrows", &bowAndArrow::arrows)
        .field("score", &bowAndArrow::score)
        .op("startGame", &bowAndArrow::startGame)
        .op("showInstructions", &bowAndArrow::showInstructions)
        .op("hideInstructions", &bowAndArrow::hideInstructions)
        .op("showHighscore", &bowAndArrow::showHighscore)
        .op("hideHighScore", &bowAndArrow::hideHighScore)
        .op("checkHighScore", &bowAndArrow::checkHighScore)
        .op("backToMainMenu", &bowAndArrow::backToMainMenu)
        .op("showMenu", &bowAndArrow::showMenu);
}

const char* bowAndArrow::stateName(GameStates state) {
    switch (state) {
        case GameStates::menu:
            return "menu";
        case GameStates::instructions:
            return "instructions";
        case GameStates::game:
            return "game";
        case GameStates::over:
            return "over";
        case GameStates::hiscore:
            return "hiscore";
    }
    return "?";
}

void bowAndArrow::awake() {
    // The walkthroughs read where the game stands from the run's report. The
    // getters outlive the game harmlessly (a gone game reads "none"), and are
    // never removed: the next scene's game may have set them already.
    auto& report = eng::ReportValues::of(engine());
    eng::Handle<bowAndArrow> self(this);
    report.set(kReportState,
               [self] { return eng::ReportValue(std::string(self ? stateName(self->gameState) : "none")); });
    report.set(kReportScore, [self] { return eng::ReportValue(std::int64_t(self ? self->score : 0)); });
    report.set(kReportArrows, [self] { return eng::ReportValue(std::int64_t(self ? self->arrows : 0)); });
}

void bowAndArrow::start() {
    show(menuCanvas, true);
    show(instructionsCanvas, false);
    show(highscoreCanvas, false);
    show(gameCanvas, false);
    show(gameOverCanvas, false);
    initScore();
    // An arrow waits on the bow behind the menu. Making it takes one off the count, so 20 becomes
    // 19 with the first arrow on the bow.
    createArrow(true);
    if (eng::GameObject* s = bowString.get()) {
        auto* line = s->getComponent<eng::LineRenderer>();
        if (!line) line = s->addComponent<eng::LineRenderer>();
        line->setPositionCount(int(bowStringPosition.size()));
        line->startWidth = kStringWidth;
        line->endWidth = kStringWidth;
        line->useWorldSpace = false;
        line->material = eng::MaterialLibrary::load(engine().resources(), archery_names::kStringMaterial);
        line->setPositions(bowStringPosition);
        bowStringLinerenderer = line;
    } else {
        eng::logWarning("bowAndArrow: no bowString to draw the string on");
    }
    arrowStartX = kArrowOffsetX;
    stringPullout = stringRestPosition;
}

void bowAndArrow::update() {
    eng::Input& input = engine().input();
    // A press that begins on a button belongs to the button, in every state,
    // so pressing "play" or the menu button never also draws the bow.
    if (input.pointerDown()) pressOverUi_ = eng::ui::pointerOverUi(engine(), input.pointerPosition());
    switch (gameState) {
        case GameStates::game:
            showArrows();
            showScore();
            if (backKeyDown(input)) {
                showMenu();
                break;
            }
            if (input.pointerHeld() && !pressOverUi_) {
                playOnce(stringPull, stringPullSoundPlayed);
                prepareArrow();
            }
            // The shot comes before the string is drawn, so that the string is back at rest in the
            // frame of the release.
            if (input.pointerUp() && arrowPrepared) {
                playOnce(stringRelease, stringReleaseSoundPlayed);
                playOnce(arrowSwoosh, arrowSwooshSoundPlayed);
                shootArrow();
            }
            drawBowString();
            break;
        case GameStates::menu:
            if (backKeyDown(input)) backToMainMenu();
            break;
        default:
            break;
    }
    if (input.pointerUp()) pressOverUi_ = false;
}

// Casts a ray from the main camera through the pointer and takes the x and y of what it hits as
// the finger's place. The distance from there to the bow, divided by 3 and held between 0 and 1,
// becomes length. With the bow at (0, 0) and the finger at (-1.5, 0), length is 0.5, the string's
// middle goes from -0.44 to -0.94 and the arrow from 0.7 to 0.2, so both move back by the same
// 0.5. Without a hit the last aim stays.
void bowAndArrow::prepareArrow() {
    const eng::Camera* cam = eng::Camera::main(engine());
    auto* physics = engine().subsystem<eng::Physics3D>();
    if (cam && physics) {
        const eng::Ray ray = cam->rayThrough(engine().input().pointerPosition());
        const auto hit = physics->raycast(ray, kAimRayLength);
        // Once the arrow is shot, the bow and the string stop following the pointer until
        // createArrow clears the flag.
        if (hit && !arrowShot) {
            posX = hit->point.x;
            posY = hit->point.y;
            const glm::vec3 bow = transform().position();
            const glm::vec2 d{bow.x - posX, bow.y - posY};
            // The vector runs from the finger to the bow, so the arrow points away from the
            // finger: a finger one unit left of and one below the bow turns it to 45 degrees.
            transform().setEulerAngles({0, 0, glm::degrees(std::atan2(d.y, d.x))});
            length = std::clamp(glm::length(d) / kFullDrawDistance, 0.0f, 1.0f);
            stringPullout = {-(length - kStringRestX), stringRestPosition.y, stringRestPosition.z};
            if (eng::GameObject* a = arrow.get()) {
                const glm::vec3 p = a->transform().localPosition();
                a->transform().setLocalPosition({arrowStartX - length, p.y, p.z});
            }
        }
    }
    arrowPrepared = true;
}

// Launches the arrow along the bow's own x axis at length times 25: a half draw gives 12.5 units
// per second, whatever the arrow's mass. The body is added only here, so until now the arrow is
// simply carried by the bow; an arrow that already has one has been shot and gets no second push.
void bowAndArrow::shootArrow() {
    eng::GameObject* a = arrow.get();
    if (a && !a->getComponent<eng::Rigidbody>()) {
        arrowShot = true;
        auto* rb = a->addComponent<eng::Rigidbody>();
        // Taken off the bow, as otherwise turning or levelling the bow would swing the flying
        // arrow with it.
        a->setParent(gameManager.get(), true);
        rb->addForce(transform().rotation() * glm::vec3(length * kLaunchSpeed, 0, 0), eng::ForceMode::VelocityChange);
    }
    arrowPrepared = false;
    stringPullout = stringRestPosition;
    if (camMovement* cam = cameraMover()) {
        // resetCamera lets go of the followed arrow, so setArrow has to come after it.
        cam->resetCamera();
        cam->setArrow(a);
    }
}

void bowAndArrow::drawBowString() {
    eng::LineRenderer* line = bowStringLinerenderer.get();
    if (!line || bowStringPosition.size() < 3) return;
    line->setPositions({bowStringPosition[0], stringPullout, bowStringPosition[2]});
}

// Puts the next arrow on the bow, or ends the game when none is left. The count leaves out the
// arrow on the bow, so the last one is shot at a count of 0 and the call after it ends the game.
// hitTarget tells whether the target jumps to a new place; after a catch by the boxes it stays.
void bowAndArrow::createArrow(bool hitTarget) {
    if (camMovement* cam = cameraMover()) cam->resetCamera();
    stringPullSoundPlayed = stringReleaseSoundPlayed = arrowSwooshSoundPlayed = false;
    if (arrows <= 0) {
        gameState = GameStates::over;
        show(gameOverCanvas, true);
        setText(endscoreText,
                text(archery_names::kTextEndScore) + std::to_string(score) + text(archery_names::kTextEndScoreTail));
        eng::logInfo("archery: game over with {} points", score);
        return;
    }
    if (hitTarget) {
        if (eng::GameObject* t = target.get()) {
            eng::Random& r = engine().random();
            const float x = r.range(kTargetXRange.x, kTargetXRange.y);
            const float y = r.range(kTargetYRange.x, kTargetYRange.y);
            t->transform().setPosition({x, y, t->transform().position().z});
            eng::logInfo("archery: the target moves to ({:.2f}, {:.2f})", x, y);
        }
    }
    // The bow is levelled first, since the new arrow copies its rotation and is placed 0.7 to the
    // right along the world's x axis.
    transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    eng::GameObject* a = arrowPrefab ? engine().scenes().instantiate(arrowPrefab) : nullptr;
    if (!a) {
        eng::logWarning("bowAndArrow: no arrow template to make an arrow from");
        return;
    }
    a->setName(archery_names::kArrow);
    a->transform().setLocalScale(transform().localScale());
    a->transform().setPosition(transform().position() + glm::vec3(kArrowOffsetX, 0, 0));
    a->transform().setRotation(transform().localRotation());
    a->setParent(&gameObject(), true);
    if (auto* r = a->getComponent<rotateArrow>()) r->bow = &gameObject();
    arrow = a;
    arrowShot = false;
    arrowPrepared = false;
    // Taken only once an arrow is made, so a missing template costs none.
    arrows -= 1;
}

void bowAndArrow::setPoints(int points) {
    score += points;
    // A bullseye gives an arrow back. The strike is scored before the arrow has faded, so one made
    // with the last arrow raises the count from 0 to 1 and createArrow goes on with the game.
    if (points != kBullseyePoints) return;
    arrows += 1;
    RisingText::spawn(engine(), risingText, transform().position(), archery_names::kBonusText,
                      text(archery_names::kTextBonus));
}

void bowAndArrow::showMenu() {
    show(menuCanvas, true);
    // The game's labels would show through the menu's gaps.
    show(gameCanvas, false);
    gameState = GameStates::menu;
    resetGame();
}

void bowAndArrow::resetGame() {
    arrows = kArrowsPerGame;
    score = 0;
    // Looked up by name, so that leaving in the middle of a game does not put a second arrow on
    // the bow. After a game over the last arrow is gone and a new one is made.
    if (!engine().find(archery_names::kArrow)) createArrow(true);
}

void bowAndArrow::startGame() {
    show(menuCanvas, false);
    show(highscoreCanvas, false);
    show(instructionsCanvas, false);
    show(gameCanvas, true);
    gameState = GameStates::game;
    showArrows();
    showScore();
}

void bowAndArrow::showInstructions() {
    show(menuCanvas, false);
    show(instructionsCanvas, true);
}

void bowAndArrow::hideInstructions() {
    show(instructionsCanvas, false);
    show(menuCanvas, true);
}

// Closes the game over screen. A score equal to the best goes straight to the menu. A higher one
// goes to the high score screen with neither the store nor the score touched yet, as that screen
// compares the two.
void bowAndArrow::checkHighScore() {
    show(gameOverCanvas, false);
    show(gameCanvas, false);
    if (score > storedBest()) {
        showHighscore();
    } else {
        show(menuCanvas, true);
        gameState = GameStates::menu;
        resetGame();
    }
}

void bowAndArrow::showHighscore() {
    show(menuCanvas, false);
    show(highscoreCanvas, true);
    const int best = storedBest();
    setText(actualHighscoreText,
            text(archery_names::kTextHiscore) + std::to_string(best) + text(archery_names::kTextPoints));
    setText(newHighscoreText,
            text(archery_names::kTextYourScore) + std::to_string(score) + text(archery_names::kTextPoints));
    show(newHighText, score > best);
}

void bowAndArrow::hideHighScore() {
    show(menuCanvas, true);
    show(highscoreCanvas, false);
    // This has to come before resetGame, which sets the score to 0.
    if (score > storedBest()) {
        engine().store().setInt(keys::kBowScore, score);
        eng::logInfo("archery: new best score {}", score);
    }
    gameState = GameStates::menu;
    resetGame();
}

void bowAndArrow::backToMainMenu() { engine().scenes().loadScene(shared_names::kMainMenu); }

int bowAndArrow::storedBest() const { return engine().store().getInt(keys::kBowScore, 0); }

void bowAndArrow::initScore() {
    if (!engine().store().hasKey(keys::kBowScore)) engine().store().setInt(keys::kBowScore, 0);
}

void bowAndArrow::showScore() { setText(scoreText, text(archery_names::kTextScore) + std::to_string(score)); }

void bowAndArrow::showArrows() { setText(arrowText, text(archery_names::kTextArrows) + std::to_string(arrows)); }

// update calls this on each frame of a held press, and the flag limits a sound to once per arrow,
// as createArrow clears it. It is set before the source and the clip are looked up, so a missing
// one is not tried again every frame.
void bowAndArrow::playOnce(const std::string& clip, bool& played) {
    if (played) return;
    played = true;
    auto* source = gameObject().getComponent<eng::AudioSource>();
    if (!source) return;
    if (auto c = eng::AudioClip::load(engine().resources(), clip)) source->playOneShot(c);
}

camMovement* bowAndArrow::cameraMover() const {
    eng::Camera* cam = eng::Camera::main(engine());
    return cam ? cam->gameObject().getComponent<camMovement>() : nullptr;
}

std::string bowAndArrow::text(const char* key) const { return engine().locale().text(key); }

void bowAndArrow::show(const eng::Handle<eng::GameObject>& canvas, bool on) {
    if (eng::GameObject* c = canvas.get()) c->setActive(on);
}

void bowAndArrow::setText(const eng::Handle<eng::ui::Text>& label, const std::string& s) {
    if (eng::ui::Text* t = label.get()) t->text = s;
}

}  // namespace game
