// Shared helpers for the gesture and pointer tests: an engine with both
// physics worlds and gestures, fingers injected through eng::Input, and a
// record of every gesture event.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gestures/gestures.h"
#include "engine/gestures/install_gestures.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/physics3d.h"
#include "tests/support/test_engine.h"

#include <string>
#include <vector>

namespace test {

// The default view: 720 pixels are 10 world units, the world origin is the
// screen's centre.
inline constexpr float kPixelsPerUnit = 72.0f;
inline glm::vec2 screenOf(glm::vec2 world) { return glm::vec2(640, 360) + world * kPixelsPerUnit; }

class GesturesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::installPhysics3D(engine());
        eng::installPhysics2D(engine());
        gestures = &eng::installGestures(engine());
        listener = make("Listener");
        gestures->onTap(listener, [this](const eng::TapEvent& e) { taps.push_back(e); });
        gestures->onDrag(listener, [this](const eng::DragEvent& e) { drags.push_back(e); });
        gestures->onSwipe(listener, [this](const eng::SwipeEvent& e) { swipes.push_back(e); });
        gestures->onPinch(listener, [this](const eng::PinchEvent& e) { pinches.push_back(e); });
        gestures->onFingerHover(listener, [this](const eng::FingerHoverEvent& e) { hovers.push_back(e); });
        gestures->onFingerMotion(listener, [this](const eng::FingerMotionEvent& e) { motions.push_back(e); });
        gestures->onShake(listener, [this](const eng::ShakeEvent& e) { shakes.push_back(e); });
    }

    eng::GameObject* box3D(const std::string& name, glm::vec3 at, glm::vec3 size) {
        auto* o = make(name);
        o->transform().setPosition(at);
        o->addComponent<eng::BoxCollider>()->setSize(size);
        return o;
    }
    eng::Input& input() { return engine().input(); }
    // Moves a finger in equal steps, one frame each.
    void slide(int id, glm::vec2 from, glm::vec2 to, int frameCount) {
        for (int i = 1; i <= frameCount; ++i) {
            input().touchMove(id, from + (to - from) * (float(i) / float(frameCount)));
            frames(1);
        }
    }
    static std::string nameOf(const eng::Handle<eng::GameObject>& h) { return h ? h->name() : "none"; }

    eng::Gestures* gestures = nullptr;
    eng::GameObject* listener = nullptr;
    std::vector<eng::TapEvent> taps;
    std::vector<eng::DragEvent> drags;
    std::vector<eng::SwipeEvent> swipes;
    std::vector<eng::PinchEvent> pinches;
    std::vector<eng::FingerHoverEvent> hovers;
    std::vector<eng::FingerMotionEvent> motions;
    std::vector<eng::ShakeEvent> shakes;
};

}  // namespace test
