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

constexpr const char* kScreenPassName = "ui";

std::vector<Canvas*> canvasesInOrder(Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void walk(GameObject& object, const UiFrame& parentFrame, const GroupState& parentGroup, bool isRoot,
          std::vector<UiSystem::Element>& out) {
    if (!object.activeInHierarchy()) return;
    UiFrame frame = parentFrame;
    if (!isRoot) {
        if (auto* rt = object.getComponent<RectTransform>(); rt) {
            rt->syncTransform(parentFrame.rect);
            frame = rt->frameIn(parentFrame);
        }
    }
    GroupState group = parentGroup;
    for (CanvasGroup* g : object.getComponents<CanvasGroup>()) group = group.under(*g);
    out.push_back({&object, frame, group});
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.child(i);
        // A canvas inside a canvas is drawn as a canvas of its own.
        if (child && !child->getComponent<Canvas>()) walk(*child, frame, group, false, out);
    }
}

bool isLayoutOrGraphic(const Component& c) {
    return dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const UiGraphic*>(&c) ||
           dynamic_cast<const CanvasGroup*>(&c) || dynamic_cast<const Canvas*>(&c);
}

bool stopsPointer(const UiSystem::Element& e, glm::vec2 screen) {
    if (!e.group.blocksRaycasts) return false;
    if (!e.frame.screenRect().contains(screen)) return false;
    for (UiGraphic* g : e.object->getComponents<UiGraphic>()) {
        const auto* c = dynamic_cast<const Component*>(g);
        if (c && c->enabled() && g->raycastTarget()) return true;
    }
    return false;
}

}  // namespace

std::vector<UiSystem::Element> UiSystem::elements() {
    std::vector<Element> out;
    for (Canvas* canvas : canvasesInOrder(engine_)) {
        GroupState rootGroup;
        for (const GameObject* o = canvas->gameObject().parent(); o; o = o->parent())
            for (CanvasGroup* g : o->getComponents<CanvasGroup>()) rootGroup = rootGroup.under(*g);
        walk(canvas->gameObject(), canvas->frame(), rootGroup, true, out);
    }
    return out;
}

GameObject* UiSystem::hitTest(glm::vec2 screen) {
    const std::vector<Element> all = elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (stopsPointer(*it, screen)) return it->object;
    return nullptr;
}

bool UiSystem::pointerOverUi(glm::vec2 screen) { return hitTest(screen) != nullptr; }

GameObject* UiSystem::receiverFor(GameObject& hit) {
    for (GameObject* o = &hit; o && !o->getComponent<Canvas>(); o = o->parent())
        for (const auto& c : o->components())
            if (!c->isDestroyed() && !isLayoutOrGraphic(*c)) return o;
    return &hit;
}

void UiSystem::draw(RenderDevice& device) {
    const glm::vec2 screen = device.drawableSize();
    std::vector<Element> all = elements();
    DeviceDrawSink sink(&device);
    const Canvas* current = nullptr;
    auto flush = [&] {
        CameraView view;
        view.viewProjection = CameraView::pixelSpace(screen.x, screen.y);
        device.renderPass(view);
    };
    int order = 0;
    for (const Element& e : all) {
        const Canvas* canvas = e.object->getComponent<Canvas>();
        if (canvas && canvas != current) {
            if (current) flush();
            current = canvas;
        }
        for (UiGraphic* g : e.object->getComponents<UiGraphic>()) {
            const auto* c = dynamic_cast<const Component*>(g);
            if (!c || !c->enabled()) continue;
            g->drawUi({sink, &device, e.frame, e.group.alpha, {0, order++}});
        }
    }
    if (current) flush();
}

PointerEvent UiSystem::makeEvent(glm::vec2 screen, glm::vec2 delta, GameObject* target) const {
    PointerEvent e;
    e.screenPosition = screen;
    e.worldPosition = rayOnPlaneZ0(engine_.mainView().rayThrough(screen));
    e.delta = delta;
    const Input& in = engine_.input();
    e.pointerId = in.touchCount() > 0 ? in.touches().front().id : kMousePointerId;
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

void UiSystem::pointerEvents(Engine& engine) {
    const Input& in = engine.input();
    const glm::vec2 pos = in.pointerPosition();
    // A finger only points while it touches: no hover between taps.
    const bool pointerActive = in.pointerHeld() || in.pointerDown() || in.pointerUp();
    GameObject* hit = pointerActive ? hitTest(pos) : nullptr;
    GameObject* receiver = hit ? receiverFor(*hit) : nullptr;
    if (receiver && !GroupState::of(*receiver).interactable) receiver = nullptr;

    if (receiver != hovered_.get()) {
        GameObject* old = hovered_.get();
        hovered_ = receiver;
        send(old, makeEvent(pos, in.pointerDelta(), old), &Component::onUiExit);
        send(receiver, makeEvent(pos, in.pointerDelta(), receiver), &Component::onUiEnter);
    }
    if (in.pointerDown() && receiver) {
        pressed_ = receiver;
        send(receiver, makeEvent(pos, {0, 0}, receiver), &Component::onUiPress);
    }
    if (in.pointerHeld() && !in.pointerDown() && pressed_ && in.pointerDelta() != glm::vec2(0)) {
        send(pressed_.get(), makeEvent(pos, in.pointerDelta(), pressed_.get()), &Component::onUiDrag);
    }
    if (in.pointerUp() && pressed_) {
        GameObject* was = pressed_.get();
        send(was, makeEvent(pos, in.pointerDelta(), was), &Component::onUiRelease);
        pressed_.reset();
    }
    if (in.pointerUp() && hovered_) {
        GameObject* old = hovered_.get();
        hovered_.reset();
        send(old, makeEvent(pos, in.pointerDelta(), old), &Component::onUiExit);
    }
}

void UiSystem::attachToRenderer() {
    if (attached_) return;
    auto* rs = engine_.subsystem<RenderSystem>();
    if (!rs) return;
    rs->addScreenPass(kScreenPassName, [this](Engine&, RenderDevice& device) { draw(device); });
    attached_ = true;
}

void UiSystem::afterInput(Engine&) {
    attachToRenderer();
    elements();  // lays out, so that this frame's pointer sees where things are
}

void UiSystem::sceneUnloading(Engine&) {
    hovered_.reset();
    pressed_.reset();
}

std::optional<glm::vec2> UiSystem::screenPoint(Engine&, GameObject& object) {
    if (!object.getComponent<RectTransform>() && !object.getComponent<Canvas>()) return std::nullopt;
    auto frame = RectTransform::frameOf(object);
    if (!frame) return std::nullopt;
    return frame->screenRect().centre();
}

UiSystem& installUi(Engine& engine) {
    if (auto* existing = engine.subsystem<UiSystem>()) return *existing;
    auto& ui = engine.addSubsystem(std::make_unique<UiSystem>(engine));
    ui.afterInput(engine);
    PointerEvents::install(engine).setPointerOverUi([&ui](glm::vec2 screen) { return ui.pointerOverUi(screen); });
    return ui;
}

bool pointerOverUi(Engine& engine, glm::vec2 screen) {
    auto* ui = engine.subsystem<UiSystem>();
    return ui && ui->pointerOverUi(screen);
}

}  // namespace eng::ui
