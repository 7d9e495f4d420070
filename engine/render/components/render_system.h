// The render subsystem: owns the device and, once a frame, draws every
// camera (by depth) over what the drawable components hand it, then the
// screen passes (the UI canvas) on top, and the scene transition's black over
// everything. It keeps the engine's main view in
// step with the main camera, and says where world objects show on screen.
// Cameras and drawables are kept in tree order between frames and found
// again only when the engine's tree generation moves; whether each is
// enabled, and the cameras' depths, are read every time.
#pragma once

#include "engine/core/subsystem.h"
#include "engine/render/render_config.h"
#include "engine/render/render_device.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Camera;
class Component;
class DrawSink;
class Drawable;

class RenderSystem final : public Subsystem {
public:
    // Drawn after every camera, in the order added, each with its own pass.
    using ScreenPass = std::function<void(Engine&, RenderDevice&)>;

    // A device that draws on demand (RenderConfig::drawOnDemand) draws
    // nothing in the frame's render step; screenshot() and renderFrame() draw.
    explicit RenderSystem(std::unique_ptr<RenderDevice> device);
    ~RenderSystem() override;

    RenderDevice& device() { return *device_; }
    // Pixels of the window or offscreen image.
    glm::vec2 screenSize() const;

    // The camera tagged "MainCamera", else the first active camera; may be null.
    Camera* mainCamera(Engine& engine) const;
    // Active, enabled cameras, lowest depth first (drawn first).
    std::vector<Camera*> cameras(Engine& engine) const;
    // Hands every active, enabled drawable's draws to the sink.
    void collectDraws(Engine& engine, DrawSink& sink) const;

    // A pass with the same name replaces the one before. A pass `underOthers`
    // goes before every pass there (a screen fade drawn over the world and
    // under the interface).
    void addScreenPass(const std::string& name, ScreenPass pass, bool underOthers = false);
    void removeScreenPass(const std::string& name);

    // Draws the frame as it stands and writes it as a PNG; false (logged) on failure.
    bool screenshot(Engine& engine, const std::string& path);
    // Draws a whole frame without presenting it.
    void renderFrame(Engine& engine);

    // Quality levels, applied from the next frame drawn: low draws without
    // antialiasing or camera effects and keeps temporary images small; high
    // has everything on. Other levels are logged and clamped.
    static constexpr int kQualityLow = 0;
    static constexpr int kQualityHigh = 1;
    void setQualityLevel(int level);
    int qualityLevel() const;

    void afterInput(Engine& engine) override;
    void render(Engine& engine) override;
    std::optional<glm::vec2> screenPoint(Engine& engine, GameObject& object) override;

private:
    struct DrawableEntry {
        const Drawable* drawable = nullptr;
        const Component* component = nullptr;
    };
    // Finds the cameras and drawables again if the tree has changed since.
    void refreshLists(Engine& engine) const;
    void updateMainView(Engine& engine);
    void drawCamera(Engine& engine, Camera& camera);
    void drawTransitionOverlay(Engine& engine);

    std::unique_ptr<RenderDevice> device_;
    struct NamedPass {
        std::string name;
        ScreenPass pass;
    };
    std::vector<NamedPass> screenPasses_;

    // Everything under active objects, in tree order.
    mutable std::vector<Camera*> allCameras_;
    mutable std::vector<Camera*> taggedCameras_;  // the first camera of each object tagged as the main one
    mutable std::vector<DrawableEntry> drawables_;
    mutable const Engine* listsEngine_ = nullptr;
    mutable std::uint64_t listsGeneration_ = 0;
    mutable bool collecting_ = false;
};

// Makes the device (a window, or headless) and adds the render subsystem
// once; a second call gives the one already there.
RenderSystem& installRendering(Engine& engine, const RenderConfig& config);

}  // namespace eng
