// The shared puzzle conventions, kept in one place so every controller ends a
// level, locks and plays sounds the same way.
#include "game/puzzles/puzzle_rules.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/physics3d/rigidbody.h"
#include "game/flow/main_script.h"
#include "game/puzzles/bread_collect.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"

namespace game {

// Stateless helpers that read the lock, the win and fail flags and the MainScript from the
// GameData singleton, so controllers need no link to each other. Endings go through win or fail,
// which only log a warning when the scene has no MainScript.
bool PuzzleRules::gestureCounts(const void* gesture) { return gesture != nullptr && !locked(); }

bool PuzzleRules::levelOver() {
    const auto& gd = GameData::getInstance();
    return gd.isWin || gd.isFail;
}

bool PuzzleRules::locked() { return GameData::getInstance().isLock(); }

void PuzzleRules::win() {
    if (auto* m = GameData::getInstance().main.get()) {
        m->gameWin(false);
        return;
    }
    eng::logWarning("puzzle: the level is won but the scene has no MainScript");
}

void PuzzleRules::fail() {
    if (auto* m = GameData::getInstance().main.get()) {
        m->gameFailed();
        return;
    }
    eng::logWarning("puzzle: the level is failed but the scene has no MainScript");
}

void PuzzleRules::playSfx(const std::string& name) { GameManager::getInstance().playSfx(name); }

eng::Gestures* PuzzleRules::gestures(eng::Engine& engine) {
    auto* g = engine.subsystem<eng::Gestures>();
    if (!g) eng::logOnce(eng::LogLevel::Warning, "puzzle: the engine has no gestures; the puzzle hears no fingers");
    return g;
}

// Without a MainScript no panel counts as up, so a routine waiting for the instructions to close
// does not wait forever.
bool PuzzleRules::instructionsUp() { return GameData::getInstance().main && GameData::PanelTaskUp(); }

bool PuzzleRules::is(const eng::GameObject* selection, const eng::GameObject* object) {
    // The null test matters: a tap on nothing and a bread already destroyed would both be null and
    // otherwise compare equal.
    return selection != nullptr && selection == object;
}

bool PuzzleRules::releaseBread(eng::GameObject* bread, glm::vec3 push, std::string_view level) {
    auto* rb = bread ? bread->getComponent<eng::Rigidbody>() : nullptr;
    if (!rb) {
        eng::logWarning("{}: the bread has no rigid body to drop", level);
        return false;
    }
    // Must come before the push, since a kinematic body ignores forces.
    rb->setIsKinematic(false);
    rb->addForce(push, eng::ForceMode::Force);
    return true;
}

void PuzzleRules::takeBread(eng::Engine& engine, eng::GameObject& bread) {
    // The effect needs the bread, so it starts before the bread is destroyed; callers should not
    // use the reference afterwards.
    BreadCollect::play(engine, bread);
    engine.destroy(&bread);
    win();
}

}  // namespace game
