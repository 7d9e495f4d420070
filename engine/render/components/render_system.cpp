// The render subsystem: cameras by depth over the collected draws, then the
// screen passes; the main view; screenshots.
#include "engine/render/components/render_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/device_draw_sink.h"
#include "engine/render/components/post_process_chain.h"
#include "engine/render/components/render_names.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/services/scene_transition.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

namespace {
// Under every camera, so that a frame is never left unclear.
const glm::vec4 kNoCameraClear{0, 0, 0, 1};
}  // namespace

// Takes sole ownership of the device. The methods here use it without a null check, so a device
// must be given even where nothing can be drawn.
RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) {}
RenderSystem::~RenderSystem() = default;

glm::vec2 RenderSystem::screenSize() const { return glm::vec2(device_->drawableSize()); }

void RenderSystem::refreshLists(Engine& engine) const {
    // The lists are rebuilt only for another engine or a changed tree generation. Enabling a
    // component is not relied on to change either, so readers of the lists test that themselves.
    if (listsEngine_ == &engine && listsGeneration_ == engine.treeGeneration()) return;
    // A drawable that changes the tree while handing its draws over does not
    // pull the list from under the pass; the next frame sees the change.
    if (collecting_) return;
    allCameras_.clear();
    taggedCameras_.clear();
    drawables_.clear();
    // Roots in order, then depth first, skipping inactive objects: the order
    // the tree's lookups give, and the draws' submission order, which breaks
    // ties in the draw queue's sort.
    std::vector<GameObject*> stack(engine.roots().rbegin(), engine.roots().rend());
    // The stack is filled in reverse so that it pops in order: with roots A and B and children A1
    // and A2 under A, the visit runs A, A1, A2, B.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping here, before the children are pushed, drops the whole branch. collectDraws()
        // tests only enabled(), so it relies on this walk to leave out inactive objects.
        if (!o->activeInHierarchy()) continue;
        o->appendComponents(allCameras_);
        if (!o->isDestroyed() && o->compareTag(render_names::kMainCameraTag))
            if (auto* c = o->getComponent<Camera>()) taggedCameras_.push_back(c);
        // The component is stored beside its Drawable side so that collectDraws() can ask whether
        // it is enabled.
        for (const auto& c : o->components())
            if (!c->isDestroyed())
                if (const Drawable* d = c->as<Drawable>()) drawables_.push_back({d, c.get()});
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
    listsEngine_ = &engine;
    listsGeneration_ = engine.treeGeneration();
}

std::vector<Camera*> RenderSystem::cameras(Engine& engine) const {
    refreshLists(engine);
    std::vector<Camera*> out;
    for (Camera* c : allCameras_)
        if (c->isActiveAndEnabled()) out.push_back(c);
    // A stable sort keeps cameras of equal depth in tree order, so which one draws on top does not
    // vary between frames.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Tree order decides here, not depth: the first usable tagged camera wins, then the first usable
// camera of any kind. A disabled tagged camera is passed over, so the choice can move while the
// tree stays the same.
Camera* RenderSystem::mainCamera(Engine& engine) const {
    refreshLists(engine);
    for (Camera* c : taggedCameras_)
        if (c->isActiveAndEnabled()) return c;
    for (Camera* c : allCameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void RenderSystem::collectDraws(Engine& engine, DrawSink& sink) const {
    refreshLists(engine);
    // Raised only after the refresh, which it would block. While it is up, a drawable that asks
    // for the main camera gets the answer from the existing lists.
    collecting_ = true;
    for (const DrawableEntry& d : drawables_)
        if (d.component->enabled()) d.drawable->collectDraws(sink);
    collecting_ = false;
}

void RenderSystem::addScreenPass(const std::string& name, ScreenPass pass, bool underOthers) {
    // Adding under a name already in use replaces that pass, and the new one goes to the front or
    // back instead of taking the old place.
    removeScreenPass(name);
    if (underOthers)
        screenPasses_.insert(screenPasses_.begin(), {name, std::move(pass)});
    else
        screenPasses_.push_back({name, std::move(pass)});
}

void RenderSystem::removeScreenPass(const std::string& name) {
    std::erase_if(screenPasses_, [&](const NamedPass& p) { return p.name == name; });
}

void RenderSystem::updateMainView(Engine& engine) {
    const glm::vec2 size = screenSize();
    engine.input().setScreenSize(size);
    // With no usable camera the main view keeps its last position and zoom; the size is still
    // refreshed below, so its aspect follows the window.
    if (Camera* main = mainCamera(engine)) {
        engine.mainView() = main->view();
    }
    engine.mainView().screenSize = size;
}

void RenderSystem::drawCamera(Engine& engine, Camera& camera) {
    DeviceDrawSink sink(device_.get());
    // The draws are collected again for each camera because a render pass uses up the queue. The
    // cost therefore grows with cameras times drawables.
    collectDraws(engine, sink);
    const std::vector<PostProcessEffect*> effects = PostProcessChain::effectsOf(camera.gameObject());
    if (effects.empty() || !device_->postProcessingEnabled()) {
        device_->renderPass(camera.cameraView(screenSize()));
        return;
    }
    PostProcessChain::render(*device_, camera.cameraView(screenSize()), effects);
}

void RenderSystem::setQualityLevel(int level) {
    if (level < kQualityLow || level > kQualityHigh) {
        logWarning("render: no quality level {}; using {}", level, std::clamp(level, kQualityLow, kQualityHigh));
        level = std::clamp(level, kQualityLow, kQualityHigh);
    }
    // The device knows two states only, so anything short of the highest level is stored as low
    // and qualityLevel() reports it so.
    device_->setHighQuality(level == kQualityHigh);
}

// Read from the device, so that a caller that switched it directly is seen.
int RenderSystem::qualityLevel() const { return device_->highQuality() ? kQualityHigh : kQualityLow; }

void RenderSystem::renderFrame(Engine& engine) {
    // Runs again although afterInput() did the same, because the camera may have moved since;
    // screen passes then read a main view that matches the picture.
    updateMainView(engine);
    const std::vector<Camera*> all = cameras(engine);
    device_->beginFrame(kNoCameraClear);
    if (all.empty()) {
        // No camera: the world as the default main view sees it.
        const View& v = engine.mainView();
        CameraView cv;
        // Only the position's x and y and the zoom are used here; the view's rotation has no part
        // in this fallback.
        cv.viewProjection = CameraView::orthographic({v.position.x, v.position.y}, v.orthographicSize, v.aspect());
        DeviceDrawSink sink(device_.get());
        collectDraws(engine, sink);
        device_->renderPass(cv);
    }
    for (Camera* c : all) drawCamera(engine, *c);
    // Screen passes run once a frame, after every camera, in list order: later ones draw over
    // earlier ones, and the transition covers them all.
    for (const NamedPass& p : screenPasses_) p.pass(engine, *device_);
    drawTransitionOverlay(engine);
    device_->endFrame();
}

void RenderSystem::drawTransitionOverlay(Engine& engine) {
    // The scene transition's black, over everything the frame drew.
    auto* transition = engine.subsystem<SceneTransition>();
    const float alpha = transition ? transition->overlayAlpha() : 0.0f;
    const Sprite* white = device_->whiteSprite();
    // The size checks guard the division by worldSize() below.
    if (alpha <= 0 || !white || white->worldSize().x <= 0 || white->worldSize().y <= 0) return;
    const glm::vec2 size = screenSize();
    SpriteDraw d;
    d.sprite = white;
    d.colour = {0, 0, 0, alpha};
    // Placing the pivot at the same fraction of the screen makes the quad fit exactly. On 800 by
    // 600, a 2 by 2 sprite with its pivot at 0.5, 0.5 moves to 400, 300 and scales by 400, 300,
    // covering 0 to 800 and 0 to 600.
    d.model =
        glm::scale(glm::translate(glm::mat4(1.0f), {size * white->pivot, 0.0f}), {size / white->worldSize(), 1.0f});
    device_->drawSprite(d);
    CameraView view;
    view.viewProjection = CameraView::pixelSpace(size.x, size.y);
    // The pass sets no clear colour, so the frame stays visible through a partly transparent
    // overlay.
    device_->renderPass(view);
}

void RenderSystem::afterInput(Engine& engine) { updateMainView(engine); }

void RenderSystem::render(Engine& engine) {
    // A device that draws on demand skips the regular frame; screenshot() calls renderFrame()
    // directly and so still draws.
    if (device_->drawsOnDemand()) return;
    renderFrame(engine);
    device_->present();
}

bool RenderSystem::screenshot(Engine& engine, const std::string& path) {
    // The frame is run even on a null device, so drawables and screen passes are still exercised
    // before the failure is reported. Nothing is presented.
    renderFrame(engine);
    if (device_->isNull()) {
        logError("screenshot '{}': there is no GL context to draw with", path);
        return false;
    }
    if (!device_->savePng(path)) {
        logError("screenshot '{}' could not be written", path);
        return false;
    }
    return true;
}

std::optional<glm::vec2> RenderSystem::screenPoint(Engine& engine, GameObject& object) {
    // Only objects the world draws: screen elements are the UI's to place.
    auto* sprite = object.getComponent<SpriteRenderer>();
    // A sprite is placed by its drawn centre, which may differ from the object's position; other
    // drawables use the position. The result is not limited to the screen's bounds.
    if (!sprite && !object.getComponent<Drawable>()) return std::nullopt;
    Camera* main = mainCamera(engine);
    const View view = main ? main->view() : engine.mainView();
    const glm::vec3 centre = sprite ? sprite->worldCentre() : object.transform().position();
    return view.worldToScreen(centre);
}

RenderSystem& installRendering(Engine& engine, const RenderConfig& config) {
    // A second call returns the subsystem already there and ignores its config.
    if (auto* existing = engine.subsystem<RenderSystem>()) return *existing;
    auto& rs = engine.addSubsystem(std::make_unique<RenderSystem>(RenderDevice::create(config)));
    logInfo("rendering: {}", rs.device().description());
    // Gives the input and the main view their screen size at once, so code that runs before the
    // first frame can already convert points.
    rs.afterInput(engine);
    return rs;
}

}  // namespace eng
