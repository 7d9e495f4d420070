// Input state for one frame: the pointer, touches, keys, the named axes and
// the device's acceleration. The platform layer (SDL) and tests and scripts
// feed the same injection calls, so a scripted finger is a real finger.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0};  // since the last frame
    glm::vec2 startPosition{0};
    float startTime = 0;
};

// Key names follow SDL's ("Escape", "Left", "Space", "A", "F11", "AC Back").
class Input {
public:
    // Called at the end of a frame: what went down or up this frame is over,
    // and events injected before the next frame belong to it.
    void endFrame(double now);

    // Injection (platform layer, tests, scripts). Positions are screen pixels
    // with the origin at the bottom-left.
    void touchDown(int id, glm::vec2 pos);
    void touchMove(int id, glm::vec2 pos);
    void touchUp(int id, glm::vec2 pos);
    void mouseDown(glm::vec2 pos);
    void mouseMove(glm::vec2 pos);
    void mouseUp(glm::vec2 pos);
    void mouseWheel(float delta);
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // Device acceleration in g (x right, y up, z out of the screen); with no
    // sensor the platform layer drives it from the arrow keys.
    void setAcceleration(glm::vec3 a) { acceleration_ = a; }
    // Makes this frame see no pointer, touch or key (a scene transition runs):
    // fingers still down are cancelled and must lift before they count again.
    void suppressFrame();
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }

    // The pointer: the first touch, or the mouse.
    glm::vec2 pointerPosition() const { return pointer_; }
    bool pointerDown() const { return pointerDown_; }  // went down this frame
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }  // went up this frame
    bool mouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool mouseButtonDown(int button) const { return button == 0 && pointerDown_; }
    bool mouseButtonUp(int button) const { return button == 0 && pointerUp_; }
    float wheel() const { return wheel_; }

    // Touches of this frame (the mouse is not a touch).
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }

    bool key(std::string_view k) const { return held_.count(std::string(k)) > 0; }
    bool keyDownThisFrame(std::string_view k) const { return down_.count(std::string(k)) > 0; }
    bool keyUpThisFrame(std::string_view k) const { return up_.count(std::string(k)) > 0; }

    // "Horizontal", "Vertical" (arrows and WASD, -1..1), "Mouse X", "Mouse Y"
    // (pointer movement this frame, in pixels scaled by 0.1 as a mouse axis).
    float axis(std::string_view name) const;
    glm::vec3 acceleration() const { return acceleration_; }
    glm::vec2 screenSize() const { return screenSize_; }
    // True when the pointer has moved or pressed this frame (for gestures).
    glm::vec2 pointerDelta() const { return pointer_ - lastPointer_; }

private:
    Touch* findTouch(int id);
    void updatePointerFromTouches();

    std::vector<Touch> touches_;
    std::vector<int> endedIds_;
    glm::vec2 pointer_{0}, lastPointer_{0};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    bool mouseHeld_ = false;
    float wheel_ = 0;
    double now_ = 0;
    std::unordered_set<std::string> held_, down_, up_;
    glm::vec3 acceleration_{0, 0, -1};
    glm::vec2 screenSize_{1280, 720};
};

}  // namespace eng
