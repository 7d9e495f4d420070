// SDL events into eng::Input. The one place outside the renderer that talks
// to SDL: touches, mouse, wheel, keys, window size and close, accelerometer.
#include "engine/input/sdl_input.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace eng {

namespace {

// Drains SDL's event queue and turns each event into injection calls on the engine's Input. pump
// first measures the window if its size is unknown, because positions are converted with the
// stored sizes, then handles the queued events, and lastly derives acceleration from the keys when
// no accelerometer was opened. Real fingers and the mouse share one set of small touch ids,
// tracked by fingers and mouseFingerDown. Impl holds this state and owns the sensor and the bare
// window.
constexpr float kKeyTiltG = 0.5f;          // an arrow key tilts the device this far, in g
constexpr double kKeyShakeSeconds = 0.6;   // "K" shakes for this long
constexpr double kShakeHalfPeriod = 0.05;  // seconds between direction changes
constexpr float kShakeG = 2.5f;            // a vigorous shake, in g
constexpr int kMouseFinger = 0;
const glm::vec3 kRestAcceleration{0, 0, -1};  // lying flat, face up

// The same mask starts and quits the subsystems; SDL counts the uses of each, so the two calls
// must match.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR;

}  // namespace

// Create this only after SDL_InitSubSystem has succeeded, since the destructor quits those
// subsystems.
struct SdlInput::Impl {
    SDL_Sensor* accelerometer = nullptr;
    SDL_Window* bareWindow = nullptr;
    Uint32 windowId = 0;
    glm::vec2 windowPoints{1280, 720};  // the window in SDL's coordinates
    glm::vec2 windowPixels{1280, 720};  // ... and in drawable pixels
    bool sizeKnown = false;
    std::map<SDL_FingerID, int> fingers;  // SDL's ids to small ones, lowest free first
    // While this is set, finger 0 belongs to the mouse and claimFinger passes over it.
    bool mouseFingerDown = false;
    double shakeUntil = -1;

    ~Impl() {
        // The sensor and window are closed before the subsystems they depend on.
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (bareWindow) SDL_DestroyWindow(bareWindow);
        SDL_QuitSubSystem(kSubsystems);
    }

    // Takes the first accelerometer that opens. If none does, the pointer stays null, which is
    // what switches on the keyboard tilt.
    void openAccelerometer() {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accelerometer = SDL_SensorOpen(i);
                if (accelerometer) {
                    logInfo("input: accelerometer '{}'", SDL_SensorGetDeviceName(i));
                    return;
                }
            }
    }

    // The window to measure: the one events come from, else the GL window,
    // else our bare one.
    SDL_Window* window() const {
        // An id whose window no longer exists falls through to the next choice.
        if (windowId != 0)
            if (SDL_Window* w = SDL_GetWindowFromID(windowId)) return w;
        if (SDL_Window* w = SDL_GL_GetCurrentWindow()) return w;
        return bareWindow;
    }

    void measure(Input& input) {
        SDL_Window* w = window();
        if (!w) return;
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GetWindowSizeInPixels(w, &pw, &ph);
        // A missing window or a zero size keeps the previous measurements, so fromWindow never
        // divides by zero. sizeKnown is not set either, so a first measurement that fails is tried
        // again at the next pump.
        if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
        windowPoints = {float(ww), float(wh)};
        windowPixels = {float(pw), float(ph)};
        input.setScreenSize(windowPixels);
        sizeKnown = true;
    }

    // Window coordinates (top-left origin, points) to screen pixels (bottom-left).
    glm::vec2 fromWindow(int x, int y) const {
        // With 800x600 points shown on 1600x1200 pixels the scale is 2, so (100, 50) becomes (200,
        // 1100).
        glm::vec2 scale = windowPixels / windowPoints;
        return {float(x) * scale.x, (windowPoints.y - float(y)) * scale.y};
    }

    // SDL gives finger positions as fractions of the window with y downwards: y 0.25 on 720 pixels
    // becomes 540.
    glm::vec2 fromFinger(float x, float y) const { return {x * windowPixels.x, (1.0f - y) * windowPixels.y}; }

    // Numbers are reused: with 0 and 1 down, lifting 0 lets the next finger take 0. If the mouse
    // holds 0, the first real finger gets 1.
    int claimFinger(SDL_FingerID id) {
        if (auto it = fingers.find(id); it != fingers.end()) return it->second;
        int small = 0;
        auto taken = [&](int n) {
            if (mouseFingerDown && n == kMouseFinger) return true;
            return std::any_of(fingers.begin(), fingers.end(), [n](const auto& f) { return f.second == n; });
        };
        while (taken(small)) ++small;
        fingers[id] = small;
        return small;
    }

    void onFinger(Input& input, const SDL_TouchFingerEvent& e) {
        if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse
        glm::vec2 p = fromFinger(e.x, e.y);
        if (e.type == SDL_FINGERDOWN) {
            input.touchDown(claimFinger(e.fingerId), p);
            return;
        }
        auto it = fingers.find(e.fingerId);
        // Moves and lifts of a finger whose down was not seen are ignored.
        if (it == fingers.end()) return;
        if (e.type == SDL_FINGERMOTION) {
            input.touchMove(it->second, p);
        } else {
            // The number is freed only after the lift has been passed on under it.
            input.touchUp(it->second, p);
            fingers.erase(it);
        }
    }

    // The mouse plays finger 0 while no real finger is down; a touch's own
    // copy of itself as a mouse is never counted.
    void onMouseButton(Input& input, const SDL_MouseButtonEvent& e) {
        if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
        glm::vec2 p = fromWindow(e.x, e.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            // A press refused here leaves mouseFingerDown false, so its release is ignored as
            // well.
            if (!fingers.empty() || mouseFingerDown) return;
            mouseFingerDown = true;
            input.touchDown(kMouseFinger, p);
        } else if (mouseFingerDown) {
            mouseFingerDown = false;
            input.touchUp(kMouseFinger, p);
        }
    }

    void onMouseMotion(Input& input, const SDL_MouseMotionEvent& e) {
        if (e.which == SDL_TOUCH_MOUSEID) return;
        glm::vec2 p = fromWindow(e.x, e.y);
        // With the button up the mouse only steers the pointer and creates no touch.
        if (mouseFingerDown)
            input.touchMove(kMouseFinger, p);
        else
            input.mouseMove(p);
    }

    void onWheel(Input& input, const SDL_MouseWheelEvent& e) {
        if (e.which == SDL_TOUCH_MOUSEID) return;
        float dy = e.preciseY;
        // Flipped scrolling reports the opposite sign; negating it gives the same meaning for
        // either setting.
        if (e.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        input.mouseWheel(dy);
    }

    void onKey(Engine& engine, const SDL_KeyboardEvent& e) {
        // Auto-repeat is dropped, so holding "K" does not prolong the shake.
        if (e.repeat) return;
        const char* name = SDL_GetKeyName(e.keysym.sym);
        if (!name || !*name) return;
        Input& input = engine.input();
        if (e.type == SDL_KEYDOWN) {
            input.keyDown(name);
            if (!accelerometer && std::string_view(name) == "K")
                shakeUntil = engine.time().unscaledTime + kKeyShakeSeconds;
        } else {
            input.keyUp(name);
        }
    }

    void onWindow(Engine& engine, const SDL_WindowEvent& e) {
        // Remembered from each window event, so measure looks at the window that last reported
        // something.
        windowId = e.windowID;
        if (e.event == SDL_WINDOWEVENT_CLOSE) engine.requestQuit();
        if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) measure(engine.input());
    }

    void onSensor(Input& input, const SDL_SensorEvent& e) {
        // Other sensors may report too; only the opened one counts.
        if (!accelerometer || e.which != SDL_SensorGetInstanceID(accelerometer)) return;
        // SDL reports the push away from the earth in m/s²; we keep gravity's pull in g.
        input.setAcceleration(glm::vec3(e.data[0], e.data[1], e.data[2]) / -SDL_STANDARD_GRAVITY);
    }

    // Without a sensor the arrow keys tilt the device and "K" shakes it.
    void keyboardTilt(Engine& engine) {
        Input& input = engine.input();
        double now = engine.time().unscaledTime;
        // While a shake runs the arrow keys have no effect. The side flips every half period: 0.57
        // s left gives 11, odd, so left; 0.52 s left gives 10, even, so right.
        if (now < shakeUntil) {
            bool right = int((shakeUntil - now) / kShakeHalfPeriod) % 2 == 0;
            input.setAcceleration({right ? kShakeG : -kShakeG, 0, -1});
            return;
        }
        glm::vec2 t{0};
        if (input.key("Left")) t.x -= kKeyTiltG;
        if (input.key("Right")) t.x += kKeyTiltG;
        if (input.key("Up")) t.y += kKeyTiltG;
        if (input.key("Down")) t.y -= kKeyTiltG;
        if (t == glm::vec2(0)) {
            input.setAcceleration(kRestAcceleration);
            return;
        }
        // z takes what remains of 1 g, so a tilt keeps the length of gravity: one arrow gives z of
        // about -0.87, two at right angles about -0.71. The max keeps the root's argument from
        // going negative.
        input.setAcceleration({t.x, t.y, -std::sqrt(std::max(0.0f, 1.0f - glm::dot(t, t)))});
    }

    void handle(Engine& engine, const SDL_Event& e) {
        Input& input = engine.input();
        switch (e.type) {
            case SDL_QUIT:
                engine.requestQuit();
                break;
            case SDL_WINDOWEVENT:
                onWindow(engine, e.window);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                onFinger(input, e.tfinger);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                onMouseButton(input, e.button);
                break;
            case SDL_MOUSEMOTION:
                onMouseMotion(input, e.motion);
                break;
            case SDL_MOUSEWHEEL:
                onWheel(input, e.wheel);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                onKey(engine, e.key);
                break;
            case SDL_SENSORUPDATE:
                onSensor(input, e.sensor);
                break;
            default:
                break;
        }
    }
};

SdlInput::SdlInput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs that to delete it.
SdlInput::~SdlInput() = default;

// Returns null if SDL cannot start, so callers must be ready to run without platform input.
std::unique_ptr<SdlInput> SdlInput::start() {
    // Our fingers are the real ones: no touches made up from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        logError("input: SDL could not start ({}); no platform input", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->openAccelerometer();
    return std::unique_ptr<SdlInput>(new SdlInput(std::move(impl)));
}

void SdlInput::pump(Engine& engine) {
    // Stays unknown until a window can be measured, so this is retried each pump; it comes before
    // the events because their positions need the size.
    if (!impl_->sizeKnown) impl_->measure(engine.input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->handle(engine, e);
    // Runs after the events so that keys pressed in this pump already count. It overwrites the
    // acceleration each time.
    if (!impl_->accelerometer) impl_->keyboardTilt(engine);
}

bool SdlInput::hasAccelerometer() const { return impl_->accelerometer != nullptr; }

// A second call keeps the existing window and ignores the new title and size.
bool SdlInput::openBareWindow(const std::string& title, int width, int height) {
    if (impl_->bareWindow) return true;
    impl_->bareWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->bareWindow) {
        logError("input: no window could be opened ({})", SDL_GetError());
        return false;
    }
    impl_->windowId = SDL_GetWindowID(impl_->bareWindow);
    // Forces the next pump to measure the new window instead of keeping the earlier size.
    impl_->sizeKnown = false;
    return true;
}

}  // namespace eng
