// The UI subsystem: layout walk, drawing, hit testing and pointer routing.
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/render/components/device_draw_sink.h"
#include "engine/render/components/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_graphic.h"

#include <algorithm>

namespace eng::ui {

namespace {

// Flattens the active canvases of the object tree into arrays, lays them out, paints them and
// sends them pointer events. rebuild() and addNode() fill nodes_, with index ranges into groups_
// and graphics_, when nothing is built yet or the tree generation has moved; layout() then derives
// elements_ from them in draw order. draw() walks that list forwards and the hit tests walk it
// backwards, so what is painted last is hit first. pointerEvents() compares the receiver of each
// hit with hovered_ and pressed_, which carry over between frames. afterInput() must run before
// the pointer stages for them to reuse its layout.
constexpr const char* kScreenPassName = "ui";

// receiverFor() takes whatever fails this test for a behaviour, so a new component that only
// arranges elements must be listed here, or its object will take events meant for an ancestor.
bool isLayoutOrGraphic(const Component& c) {
    return c.as<RectTransform>() || c.as<UiGraphic>() || c.as<CanvasGroup>() || c.as<Canvas>();
}

}  // namespace

// The arrays refer to each other by index, so they are emptied and refilled together.
void UiSystem::rebuild() {
    nodes_.clear();
    spans_.clear();
    groups_.clear();
    graphics_.clear();
    // Every canvas under an active object, in tree order; whether it is
    // enabled, and where it sorts, are read at each layout.
    for (Canvas* canvas : engine_.findObjectsOfType<Canvas>()) {
        CanvasSpan span;
        span.canvas = canvas;
        span.aboveBegin = std::uint32_t(groups_.size());
        // Groups on ancestors still affect the canvas, though those objects get no node in this
        // span, so they are gathered separately here.
        for (const GameObject* o = canvas->gameObject().parent(); o; o = o->parent()) o->appendComponents(groups_);
        span.aboveEnd = std::uint32_t(groups_.size());
        span.begin = std::uint32_t(nodes_.size());
        addNode(canvas->gameObject(), -1, true);
        span.end = std::uint32_t(nodes_.size());
        spans_.push_back(span);
    }
    built_ = true;
    builtGeneration_ = engine_.treeGeneration();
}

// Appends the object and then its active descendants, depth first. An inactive object ends the
// walk, so its whole subtree is left out.
void UiSystem::addNode(GameObject& object, int parent, bool isRoot) {
    if (!object.activeInHierarchy()) return;
    Node node;
    node.object = &object;
    node.rect = isRoot ? nullptr : object.getComponent<RectTransform>();
    node.parent = parent;
    // Each range is closed before the recursion below, because the children append to the same
    // arrays and would otherwise land inside it.
    node.groupsBegin = std::uint32_t(groups_.size());
    object.appendComponents(groups_);
    node.groupsEnd = std::uint32_t(groups_.size());
    node.graphicsBegin = std::uint32_t(graphics_.size());
    for (const auto& c : object.components())
        if (!c->isDestroyed())
            if (UiGraphic* g = c->as<UiGraphic>()) graphics_.push_back({g, c.get()});
    node.graphicsEnd = std::uint32_t(graphics_.size());
    const int self = int(nodes_.size());
    nodes_.push_back(node);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.child(i);
        // A canvas inside a canvas is drawn as a canvas of its own.
        if (child && !child->getComponent<Canvas>()) addNode(*child, self, false);
    }
}

void UiSystem::layout() {
    // This has to come before drawOrder_ is filled, since that holds pointers into spans_, which a
    // rebuild empties.
    if (!built_ || builtGeneration_ != engine_.treeGeneration()) rebuild();
    drawOrder_.clear();
    for (const CanvasSpan& span : spans_)
        if (span.canvas->isActiveAndEnabled()) drawOrder_.push_back(&span);
    // Stable, so canvases with equal sortingOrder keep their tree order and the later one ends up
    // on top.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const CanvasSpan* a, const CanvasSpan* b) {
        return a->canvas->sortingOrder < b->canvas->sortingOrder;
    });
    const glm::vec2 screen = Canvas::screenSize(engine_);
    elements_.clear();
    elementNodes_.clear();
    for (const CanvasSpan* span : drawOrder_) {
        // Nodes come parents first, so a parent's element is always laid out.
        const std::size_t base = elements_.size();
        for (std::uint32_t i = span->begin; i < span->end; ++i) {
            const Node& node = nodes_[i];
            Element e;
            e.object = node.object;
            if (node.parent < 0) {
                e.frame = span->canvas->frame(screen);
                for (std::uint32_t g = span->aboveBegin; g < span->aboveEnd; ++g) e.group = e.group.under(*groups_[g]);
            } else {
                // Node indices follow tree order but elements follow draw order, so the parent's
                // index is shifted from one to the other. If canvas A has nodes 0 to 2 and B has 3
                // to 6, and B sorts first, then B's node 5 with parent 4 looks at element 0 + 4 -
                // 3 = 1. A follows with base 4, so its parent 0 is element 4.
                const Element& parent = elements_[base + std::size_t(node.parent) - span->begin];
                e.frame = parent.frame;
                e.group = parent.group;
                // An object without a RectTransform keeps its parent's frame, so its children are
                // placed as if it were not there.
                if (node.rect) e.frame = node.rect->placeIn(parent.frame);
            }
            for (std::uint32_t g = node.groupsBegin; g < node.groupsEnd; ++g) e.group = e.group.under(*groups_[g]);
            elements_.push_back(e);
            elementNodes_.push_back(i);
        }
    }
}

const std::vector<UiSystem::Element>& UiSystem::elements() {
    layout();
    return elements_;
}

const std::vector<UiSystem::Element>& UiSystem::pointerLayout() {
    using Stage = Engine::Stage;
    const Stage stage = engine_.stage();
    const bool inputStages = stage == Stage::Input || stage == Stage::FixedSteps || stage == Stage::PointerEvents;
    // The frame number alone is not enough: after a tree change the elements may point at objects
    // that are gone, so the generation must match too.
    const bool fresh = inputStages && inputLayoutFrame_ == engine_.time().frameCount && built_ &&
                       builtGeneration_ == engine_.treeGeneration();
    if (!fresh) layout();
    return elements_;
}

// The index must come from the current elements_. Group and rectangle are tested before the
// graphics, and a disabled graphic does not count, so an element with no enabled raycast target
// lets the pointer through.
bool UiSystem::stopsPointer(std::size_t element, glm::vec2 screen) const {
    const Element& e = elements_[element];
    if (!e.group.blocksRaycasts) return false;
    if (!e.frame.screenRect().contains(screen)) return false;
    const Node& node = nodes_[elementNodes_[element]];
    for (std::uint32_t i = node.graphicsBegin; i < node.graphicsEnd; ++i)
        if (graphics_[i].component->enabled() && graphics_[i].graphic->raycastTarget()) return true;
    return false;
}

GameObject* UiSystem::hitTest(glm::vec2 screen) {
    const std::vector<Element>& all = pointerLayout();
    for (std::size_t i = all.size(); i-- > 0;)
        if (stopsPointer(i, screen)) return all[i].object;
    return nullptr;
}

bool UiSystem::pointerOverUi(glm::vec2 screen) {
    // Any element that stops the pointer and blocks the world hides it, even
    // beneath one that lets the world see through.
    const std::vector<Element>& all = pointerLayout();
    for (std::size_t i = all.size(); i-- > 0;)
        if (all[i].group.blocksWorld && stopsPointer(i, screen)) return true;
    return false;
}

// Climbs from the hit towards the canvas and stops before the canvas's own object, so a behaviour
// placed there is not found by the climb. Without any behaviour on the way, the hit object itself
// is the receiver.
GameObject* UiSystem::receiverFor(GameObject& hit) {
    for (GameObject* o = &hit; o && !o->getComponent<Canvas>(); o = o->parent())
        for (const auto& c : o->components())
            if (!c->isDestroyed() && !isLayoutOrGraphic(*c)) return o;
    return &hit;
}

void UiSystem::draw(RenderDevice& device) {
    const glm::vec2 screen = device.drawableSize();
    layout();
    DeviceDrawSink sink(&device);
    bool open = false;
    auto flush = [&] {
        CameraView view;
        view.viewProjection = CameraView::pixelSpace(screen.x, screen.y);
        device.renderPass(view);
    };
    // The counter runs on across elements and canvases, which gives later graphics a higher sort
    // key within their pass.
    int order = 0;
    for (std::size_t k = 0; k < elements_.size(); ++k) {
        const Element& e = elements_[k];
        const Node& node = nodes_[elementNodes_[k]];
        // Each canvas is a pass of its own, in sorting order.
        if (node.parent < 0) {
            // A root node marks the start of the next canvas, so the previous one is flushed here
            // and the last one after the loop. With three canvases that makes two flushes here and
            // one at the end.
            if (open) flush();
            open = true;
        }
        for (std::uint32_t i = node.graphicsBegin; i < node.graphicsEnd; ++i) {
            if (!graphics_[i].component->enabled()) continue;
            graphics_[i].graphic->drawUi({sink, &device, e.frame, e.group.alpha, {0, order++}});
        }
    }
    if (open) flush();
}

PointerEvent UiSystem::makeEvent(glm::vec2 screen, glm::vec2 delta, GameObject* target) const {
    PointerEvent e;
    e.screenPosition = screen;
    e.worldPosition = rayOnPlaneZ0(engine_.mainView().rayThrough(screen));
    e.delta = delta;
    const Input& in = engine_.input();
    e.pointerId = in.touchCount() > 0 ? in.touches().front().id : kMousePointerId;
    // Callers set or clear pressed_ around this call on purpose: the press and release events both
    // carry the pressed object, while the exit after a release carries none.
    e.pressed = pressed_;
    e.target = target;
    return e;
}

void UiSystem::send(GameObject* target, const PointerEvent& e, void (Component::*hook)(const PointerEvent&)) {
    if (!target) return;
    // Index loop: a hook may add components.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isDestroyed() && c->isActiveAndEnabled()) (c->*hook)(e);
    }
}

// Sends exit, enter, press, drag, release and a final exit, in that order. A tap that goes down
// and up within one frame therefore still gives its receiver enter, press, release and exit.
void UiSystem::pointerEvents(Engine& engine) {
    const Input& in = engine.input();
    const glm::vec2 pos = in.pointerPosition();
    // A finger only points while it touches: no hover between taps.
    const bool pointerActive = in.pointerHeld() || in.pointerDown() || in.pointerUp();
    GameObject* hit = pointerActive ? hitTest(pos) : nullptr;
    GameObject* receiver = hit ? receiverFor(*hit) : nullptr;
    // Dropped only after the hit test, so a non-interactable element still covers what lies
    // beneath it. If it was hovered until now, the comparison below sends its exit.
    if (receiver && !GroupState::of(*receiver).interactable) receiver = nullptr;

    if (receiver != hovered_.get()) {
        GameObject* old = hovered_.get();
        // Updated before the hooks run, so a hook that asks for hovered() sees the new state.
        hovered_ = receiver;
        send(old, makeEvent(pos, in.pointerDelta(), old), &Component::onUiExit);
        send(receiver, makeEvent(pos, in.pointerDelta(), receiver), &Component::onUiEnter);
    }
    if (in.pointerDown() && receiver) {
        pressed_ = receiver;
        send(receiver, makeEvent(pos, {0, 0}, receiver), &Component::onUiPress);
    }
    // Drags go to the object that was pressed, even when the pointer has left it. The frame of the
    // press itself sends none.
    if (in.pointerHeld() && !in.pointerDown() && pressed_ && in.pointerDelta() != glm::vec2(0)) {
        send(pressed_.get(), makeEvent(pos, in.pointerDelta(), pressed_.get()), &Component::onUiDrag);
    }
    if (in.pointerUp() && pressed_) {
        GameObject* was = pressed_.get();
        send(was, makeEvent(pos, in.pointerDelta(), was), &Component::onUiRelease);
        pressed_.reset();
    }
    // A lifted finger no longer points at anything, so the hover ends here; the next frame then
    // finds no change and sends no second exit.
    if (in.pointerUp() && hovered_) {
        GameObject* old = hovered_.get();
        hovered_.reset();
        send(old, makeEvent(pos, in.pointerDelta(), old), &Component::onUiExit);
    }
}

void UiSystem::attachToRenderer() {
    // Called on every afterInput(), so it keeps trying until a RenderSystem exists and then
    // registers the pass just once. The pass captures this, so the subsystem must outlive it.
    if (attached_) return;
    auto* rs = engine_.subsystem<RenderSystem>();
    if (!rs) return;
    rs->addScreenPass(kScreenPassName, [this](Engine&, RenderDevice& device) { draw(device); });
    attached_ = true;
}

void UiSystem::afterInput(Engine&) {
    attachToRenderer();
    layout();  // so that this frame's pointer sees where things are
    // Set after the layout, as this is what lets pointerLayout() reuse elements_ for the rest of
    // the frame's input stages.
    inputLayoutFrame_ = engine_.time().frameCount;
}

// Forgets both objects without sending exit or release.
void UiSystem::sceneUnloading(Engine&) {
    hovered_.reset();
    pressed_.reset();
}

std::optional<glm::vec2> UiSystem::screenPoint(Engine&, GameObject& object) {
    // Objects that are neither a canvas nor placed by a RectTransform get no answer here; for the
    // others the point is the centre of their screen rectangle.
    if (!object.getComponent<RectTransform>() && !object.getComponent<Canvas>()) return std::nullopt;
    auto frame = RectTransform::frameOf(object);
    if (!frame) return std::nullopt;
    return frame->screenRect().centre();
}

UiSystem& installUi(Engine& engine) {
    if (auto* existing = engine.subsystem<UiSystem>()) return *existing;
    auto& ui = engine.addSubsystem(std::make_unique<UiSystem>(engine));
    // Run once by hand so that the elements are laid out, and the draw pass attached if rendering
    // is there, before the first input stage.
    ui.afterInput(engine);
    PointerEvents::install(engine).setPointerOverUi([&ui](glm::vec2 screen) { return ui.pointerOverUi(screen); });
    return ui;
}

bool pointerOverUi(Engine& engine, glm::vec2 screen) {
    auto* ui = engine.subsystem<UiSystem>();
    return ui && ui->pointerOverUi(screen);
}

}  // namespace eng::ui
