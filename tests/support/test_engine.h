// The headless test fixture: an engine with null backends, an in-memory
// store, a fixed frame time and seeded random numbers, plus helpers to build
// objects, load scenes, step time, aim input at objects and read the log.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {

inline constexpr float kFrame = 1.0f / 60.0f;
// One frame of exactly one physics step.
inline constexpr float kStep = 0.02f;

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Engine& engine() { return *engine_; }
    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        return engine_->createObject(name, parent);
    }
    // Builds a scene from JSON text; fails the test if it is refused.
    void loadScene(const std::string& json, const std::string& name = "test");
    void frames(int n) { engine_->runFrames(n, kFrame); }
    void seconds(float s) { engine_->runFor(s, kFrame); }
    void tapScreen(glm::vec2 pos);
    // Aims a finger at a named object (by name, then path, inactive included)
    // where it shows on screen; fails the test when there is no such object.
    glm::vec2 screenPointOf(const std::string& name);
    void tap(const std::string& name) { tapScreen(screenPointOf(name)); }
    void drag(glm::vec2 from, glm::vec2 to, float seconds);

    eng::LogCapture log;

    // Override to change the engine's configuration before it is built.
    virtual eng::EngineConfig config();

private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace test
