// Input state bookkeeping across a frame.
#include "engine/input/input.h"

#include <algorithm>

namespace eng {

// Gathers injected pointer, touch, wheel and key calls into the state that is read during a frame.
// Injection calls set the one-frame flags and touch phases, and endFrame wipes those while held
// keys and unfinished touches carry over, so it has to run after the frame's readers and before
// the next injections. Touches and mouse share one pointer: the front entry of touches_ steers it,
// and it counts as held until the last finger and the mouse are up.
void Input::endFrame(double now) {
    now_ = now;
    lastPointer_ = pointer_;
    pointerDown_ = pointerUp_ = false;
    wheel_ = 0;
    down_.clear();
    up_.clear();
    // Touches that ended last frame leave; the rest become stationary until moved.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

Touch* Input::findTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::updatePointerFromTouches() {
    if (touches_.empty()) return;
    pointer_ = touches_.front().position;
}

// An id already in the list only has its position updated, so a repeated down cannot restart the
// touch. The pointer follows a new touch only when it is the sole entry, and a press is reported
// only if the mouse was not holding the pointer already.
void Input::touchDown(int id, glm::vec2 pos) {
    if (Touch* t = findTouch(id)) {
        t->position = pos;
        return;
    }
    Touch t;
    t.id = id;
    t.phase = TouchPhase::Began;
    t.position = t.startPosition = pos;
    t.startTime = float(now_);
    touches_.push_back(t);
    if (touches_.size() == 1) {
        pointer_ = pos;
        if (!pointerHeld_) pointerDown_ = true;
        pointerHeld_ = true;
    }
}

void Input::touchMove(int id, glm::vec2 pos) {
    Touch* t = findTouch(id);
    if (!t || t->phase == TouchPhase::Ended) return;
    // Several moves in one frame add up: x going 10 to 14 to 19 leaves a delta of 9.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A touch that began this frame stays Began even if it moves, or readers would miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (&touches_.front() == t) pointer_ = pos;
}

void Input::touchUp(int id, glm::vec2 pos) {
    Touch* t = findTouch(id);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
    bool anyLeft =
        std::any_of(touches_.begin(), touches_.end(), [](const Touch& x) { return x.phase != TouchPhase::Ended; });
    // With two fingers down, lifting one reports no pointer release; that comes with the second.
    if (!anyLeft && !mouseHeld_) {
        pointer_ = pos;
        pointerHeld_ = false;
        pointerUp_ = true;
    }
}

void Input::mouseDown(glm::vec2 pos) {
    pointer_ = pos;
    mouseHeld_ = true;
    if (!pointerHeld_) pointerDown_ = true;
    pointerHeld_ = true;
}

void Input::mouseMove(glm::vec2 pos) {
    if (touches_.empty()) pointer_ = pos;
}

void Input::mouseUp(glm::vec2 pos) {
    pointer_ = pos;
    mouseHeld_ = false;
    if (touches_.empty() && pointerHeld_) {
        pointerHeld_ = false;
        pointerUp_ = true;
    }
}

// Dropped ids are unknown to findTouch, so later moves and lifts of those fingers do nothing until
// a new touchDown. Keys forgotten here likewise report no release in keyUp.
void Input::suppressFrame() {
    touches_.clear();
    pointerDown_ = pointerUp_ = pointerHeld_ = false;
    mouseHeld_ = false;
    wheel_ = 0;
    down_.clear();
    up_.clear();
    held_.clear();
}

void Input::mouseWheel(float delta) { wheel_ += delta; }

void Input::keyDown(std::string_view k) {
    std::string key(k);
    if (!held_.count(key)) down_.insert(key);
    held_.insert(key);
}

void Input::keyUp(std::string_view k) {
    std::string key(k);
    if (held_.erase(key)) up_.insert(key);
}

float Input::axis(std::string_view name) const {
    auto pair = [this](const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
        // Opposite keys cancel to 0, and two keys for the same side still give 1, not 2.
        float v = 0;
        if (key(neg1) || key(neg2)) v -= 1;
        if (key(pos1) || key(pos2)) v += 1;
        return v;
    };
    if (name == "Horizontal") return pair("Left", "A", "Right", "D");
    if (name == "Vertical") return pair("Down", "S", "Up", "W");
    constexpr float kMouseAxisScale = 0.1f;  // pixels to mouse-axis units
    if (name == "Mouse X") return (pointer_.x - lastPointer_.x) * kMouseAxisScale;
    if (name == "Mouse Y") return (pointer_.y - lastPointer_.y) * kMouseAxisScale;
    return 0;
}

}  // namespace eng
