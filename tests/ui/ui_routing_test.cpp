// Pointer routing to screen elements: topmost first, labels pressing their
// button, canvas groups that let the pointer through or stop it without
// acting, the world kept out, and the controls' bindings by name.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <string>
#include <vector>

namespace uitest {
namespace {

// Builds small UI trees in code, sends touches at canvas points and compares what the elements
// report with what is expected. A touch goes into the engine's input, a frame lets the UI system
// route it, and a UiProbe on the receiving object appends one line to the list behind gEvents.
// UiRouting owns that list and points gEvents at it for the length of a test, so probes need no
// link to the fixture. UiControls adds a handler object for the bindings of toggles and sliders.
// The canvas has one unit per pixel, so element corners and touch points are given in the same
// numbers.
std::vector<std::string>* gEvents = nullptr;

// Notes every UI pointer event and every call by name it receives.
class UiProbe final : public eng::Component {
    // The named operations below are plain methods; a control can reach them only through the
    // names that bind gives them.
    ENG_COMPONENT(UiProbe)
public:
    void onUiPress(const eng::PointerEvent& e) override { note("press", e); }
    void onUiRelease(const eng::PointerEvent& e) override { note("release", e); }
    void onUiDrag(const eng::PointerEvent& e) override { note("drag", e); }
    void onUiEnter(const eng::PointerEvent& e) override { note("enter", e); }
    void onUiExit(const eng::PointerEvent& e) override { note("exit", e); }
    void onPointerDown(const eng::PointerEvent& e) override { note("world-down", e); }
    void OnClick(eng::GameObject* pressed) { noteCall("OnClick", pressed); }
    void OnToggle(eng::GameObject* toggle) { noteCall("OnToggle", toggle); }
    void OnSlide(eng::GameObject* slider) { noteCall("OnSlide", slider); }

private:
    void note(const std::string& what, const eng::PointerEvent& e) {
        // The line reads "name:what". A "?" is added when the event's target is another object
        // than this one, so the exact lists in the tests also check the target. With gEvents null
        // the event is dropped.
        if (gEvents)
            gEvents->push_back(gameObject().name() + ":" + what + (e.target.get() == &gameObject() ? "" : "?"));
    }
    // Writes the argument's name in brackets, or "null" without one, so a test can check which
    // control was passed as well as that the call came.
    void noteCall(const std::string& op, eng::GameObject* arg) {
        if (gEvents) gEvents->push_back(gameObject().name() + ":" + op + "(" + (arg ? arg->name() : "null") + ")");
    }
};

// Lets a scene's JSON create the probe by the type name "UiProbe", as the button test does.
ENG_REGISTER(UiProbe)
void UiProbe::bind(eng::Binder<UiProbe>& b) {
    // These strings are what onClick and onValueChanged must hold to reach the probe. "OnNothing"
    // is left unbound, and the button test relies on that.
    b.op("OnClick", &UiProbe::OnClick).op("OnToggle", &UiProbe::OnToggle).op("OnSlide", &UiProbe::OnSlide);
}

class UiRouting : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Set before a test can add a probe, so no event is missed.
        gEvents = &events;
        root = canvas();
    }
    void TearDown() override {
        // The base tears down first, while gEvents still points at a living list; a probe notified
        // during teardown can still write. Clearing it afterwards keeps the pointer from outliving
        // the fixture.
        UiFixture::TearDown();
        gEvents = nullptr;
    }
    eng::GameObject* imageWithProbe(const std::string& name, eng::GameObject* parent, glm::vec2 corner,
                                    glm::vec2 size) {
        eng::GameObject* o = element(name, parent, corner, size);
        // The Image gives the pointer something to hit, and the probe on the same object receives
        // the events.
        o->addComponent<eng::ui::Image>();
        o->addComponent<UiProbe>();
        return o;
    }
    void press(glm::vec2 p) {
        // The touch is followed by one frame, so its events are already in the list when this
        // returns. Finger 0 is used for press, move and release alike, which makes them one
        // gesture.
        engine().input().touchDown(0, p);
        frames(1);
    }
    void release(glm::vec2 p) {
        engine().input().touchUp(0, p);
        frames(1);
    }
    std::vector<std::string> events;
    eng::GameObject* root = nullptr;
};

TEST_F(UiRouting, TheTopmostElementTakesThePointerAndTheOneBelowHearsNothing) {
    imageWithProbe("below", root, {0, 0}, {200, 200});
    // Covers 50 to 150 on both axes and is added after "below", so it lies on top where the two
    // overlap. The tap at (100, 100) is inside both.
    imageWithProbe("above", root, {50, 50}, {100, 100});
    tapScreen({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"above:enter", "above:press", "above:release", "above:exit"}));
    events.clear();
    tapScreen({20, 20});  // only "below" is here
    EXPECT_EQ(events, (std::vector<std::string>{"below:enter", "below:press", "below:release", "below:exit"}));
    EXPECT_TRUE(ui->pointerOverUi({20, 20}));
    // (230, 230) is inside the 256-unit canvas but outside both images: an empty part of a canvas
    // does not count as UI.
    EXPECT_FALSE(ui->pointerOverUi({230, 230}));
    EXPECT_FALSE(eng::ui::pointerOverUi(engine(), {230, 230}));
}

TEST_F(UiRouting, ALabelInsideAButtonPressesTheButton) {
    eng::GameObject* button = imageWithProbe("button", root, {50, 50}, {100, 60});
    eng::GameObject* label = element("label", button, {0, 0}, {100, 60});
    label->addComponent<eng::ui::Text>()->text = "Jugar";
    // Two steps are checked apart: the hit test gives the topmost element, here the label, and
    // receiverFor then climbs to the object that handles the event. "button" carries only an Image
    // and a probe, so no Button component is needed for this.
    EXPECT_EQ(ui->hitTest({100, 80}), label);
    EXPECT_EQ(eng::ui::UiSystem::receiverFor(*label), button);
    tapScreen({100, 80});
    EXPECT_EQ(events, (std::vector<std::string>{"button:enter", "button:press", "button:release", "button:exit"}));
}

TEST_F(UiRouting, CanvasGroupsLetThroughOrStopThePointer) {
    imageWithProbe("below", root, {0, 0}, {200, 200});
    // The left half, x from 0 to 100, lies under a group that lets the pointer through; the right
    // half, from 100 to 200, under one that stops it. "below" spans both.
    eng::GameObject* passPanel = element("passPanel", root, {0, 0}, {100, 200});
    passPanel->addComponent<eng::ui::CanvasGroup>()->blocksRaycasts = false;
    imageWithProbe("ghost", passPanel, {0, 0}, {100, 200});
    eng::GameObject* lockedPanel = element("lockedPanel", root, {100, 0}, {100, 200});
    lockedPanel->addComponent<eng::ui::CanvasGroup>()->interactable = false;
    imageWithProbe("locked", lockedPanel, {0, 0}, {100, 200});

    // A group that does not block: the element beneath takes the press.
    tapScreen({50, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"below:enter", "below:press", "below:release", "below:exit"}));
    events.clear();
    // A group that is not interactable: the press stops there and nobody acts.
    tapScreen({150, 100});
    // The message is evaluated only on failure, when the list has a first entry to show.
    EXPECT_TRUE(events.empty()) << events.front();
    // The locked image is still found by the hit test, which is why "below" stays silent too.
    EXPECT_EQ(ui->hitTest({150, 100}), engine().find("locked"));
    EXPECT_TRUE(ui->pointerOverUi({150, 100}));
    // Flags multiply down: a blocking group inside a non-blocking one does not block.
    passPanel->getComponent<eng::ui::CanvasGroup>()->blocksRaycasts = true;
    make("inner", passPanel)->addComponent<eng::ui::CanvasGroup>();
    EXPECT_EQ(ui->hitTest({50, 100}), engine().find("ghost"));
}

TEST_F(UiRouting, TheWorldBehindAScreenElementNeverSeesThePress) {
    eng::GameObject* world = make("world");
    world->addComponent<UiProbe>();
    auto& pointer = eng::PointerEvents::install(engine());
    // Answers every ray with the world object, so only the UI can keep a press from it. The lambda
    // holds a raw pointer, so the object must live as long as the picker is asked.
    pointer.addPicker(0, "everything", [world](eng::Engine&, const eng::Ray&) {
        return std::optional<eng::PickHit>(eng::PickHit{world, {0, 0, 0}, 1});
    });
    imageWithProbe("panel", root, {0, 0}, {100, 100});
    tapScreen({50, 50});
    EXPECT_EQ(std::count(events.begin(), events.end(), "world:world-down"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "panel:press"), 1);
    // Outside the panel the same picker does deliver, which shows that the zero above came from
    // the panel.
    tapScreen({200, 200});
    EXPECT_EQ(std::count(events.begin(), events.end(), "world:world-down"), 1);
}

TEST_F(UiRouting, ASeeThroughElementTakesItsEventsAndLetsTheWorldSeeThePointer) {
    eng::GameObject* world = make("world");
    world->addComponent<UiProbe>();
    auto& pointer = eng::PointerEvents::install(engine());
    pointer.addPicker(0, "everything", [world](eng::Engine&, const eng::Ray&) {
        return std::optional<eng::PickHit>(eng::PickHit{world, {0, 0, 0}, 1});
    });
    imageWithProbe("panel", root, {0, 0}, {100, 100});
    // Added after the panel and as large as the canvas, so it is topmost everywhere, also over the
    // panel.
    eng::GameObject* trap = imageWithProbe("trap", root, {0, 0}, {256, 256});
    trap->addComponent<eng::ui::CanvasGroup>()->blocksWorld = false;

    // Away from the panel the catcher still takes the tap, and so does the world.
    tapScreen({200, 200});
    EXPECT_EQ(std::count(events.begin(), events.end(), "trap:press"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "world:world-down"), 1);
    // pointerOverUi tells whether the world is hidden at a point, not whether an element is there:
    // the trap has just taken a tap here.
    EXPECT_FALSE(ui->pointerOverUi({200, 200}));
    // A blocking panel beneath the see-through catcher still hides the world.
    EXPECT_TRUE(ui->pointerOverUi({50, 50}));
    events.clear();
    tapScreen({50, 50});
    // Two separate decisions: the topmost element takes the event, while a blocking element
    // further down is enough to keep the world out.
    EXPECT_EQ(std::count(events.begin(), events.end(), "trap:press"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "world:world-down"), 0);
    // The flag carries down from a parent's group, as the others do.
    eng::GameObject* holder = element("holder", root, {0, 0}, {256, 256});
    holder->addComponent<eng::ui::CanvasGroup>()->blocksWorld = false;
    imageWithProbe("item", holder, {150, 150}, {50, 50});
    // (175, 175) is inside the item, which has no group of its own, and beyond the panel's edge at
    // 100, so only the holder's flag can give this answer.
    EXPECT_FALSE(ui->pointerOverUi({175, 175}));
}

TEST_F(UiRouting, DragGoesToThePressedElementWhileHeld) {
    imageWithProbe("handle", root, {0, 0}, {60, 60});
    press({30, 30});
    engine().input().touchMove(0, {120, 120});  // off the element: still its drag
    frames(1);
    release({120, 120});
    // The press binds the finger to the handle until release. Leaving reports the exit before the
    // drag within the same frame, and the release outside brings no second exit.
    EXPECT_EQ(events, (std::vector<std::string>{"handle:enter", "handle:press", "handle:exit", "handle:drag",
                                                "handle:release"}));
}

class UiControls : public UiRouting {
protected:
    void SetUp() override {
        // Must come first: it sets up the event list and the root canvas. The handler stands
        // outside the canvas and gets no pointer events itself, only calls by name.
        UiRouting::SetUp();
        handler = make("handler");
        handler->addComponent<UiProbe>();
    }
    eng::GameObject* handler = nullptr;
};

TEST_F(UiControls, AButtonTapRunsTheNamedOperationWithTheButtonAndGivesUnderTheFinger) {
    // The scene brings its own probe, because the binding names its target as "@sceneHandler". The
    // press at (128, 128), the canvas centre, lands on the button.
    loadScene(R"({"objects": [{"name": "sceneHandler", "components": [{"type": "UiProbe"}]},
      {"name": "GameUI", "components": [{"type": "Canvas", "referenceResolution": [256, 256]}],
      "children": [{"name": "btnNext", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [80, 40]},
        {"type": "Image", "color": "#3366FF"},
        {"type": "Button", "target": "@sceneHandler", "onClick": "OnClick"}]}]}]})");
    eng::GameObject* btn = engine().find("btnNext");
    press({128, 128});
    frames(5);
    // After five frames the scale is partway down, between 0.9 and 0.95; ten frames after release
    // it must be exactly 1 again.
    EXPECT_LT(btn->transform().localScale().x, 0.95f);
    EXPECT_GT(btn->transform().localScale().x, 0.9f);
    release({128, 128});
    frames(10);
    EXPECT_EQ(std::count(events.begin(), events.end(), "sceneHandler:OnClick(btnNext)"), 1);
    EXPECT_FLOAT_EQ(btn->transform().localScale().x, 1.0f);

    // Let go outside: no tap.
    press({128, 128});
    engine().input().touchMove(0, {10, 10});
    frames(1);
    release({10, 10});
    EXPECT_EQ(std::count(events.begin(), events.end(), "sceneHandler:OnClick(btnNext)"), 1);

    // An operation nobody has is logged, not a crash.
    btn->getComponent<eng::ui::Button>()->onClick = "OnNothing";
    tap("btnNext");
    EXPECT_TRUE(log.contains("OnNothing"));
}

TEST_F(UiControls, AToggleFlipsShowsItsMarkAndTellsItsTarget) {
    eng::GameObject* t = element("ToggleMusic", root, {0, 0}, {50, 50});
    t->addComponent<eng::ui::Image>();
    eng::GameObject* mark = element("mark", t, {10, 10}, {30, 30});
    mark->addComponent<eng::ui::Image>();
    auto* toggle = t->addComponent<eng::ui::Toggle>();
    toggle->graphic = mark;
    toggle->target = handler;
    toggle->onValueChanged = "OnToggle";
    // The toggle matches its mark to isOn in this frame; before it the mark is still active as
    // created.
    frames(1);
    EXPECT_FALSE(mark->activeSelf());
    tapScreen({25, 25});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->activeSelf());
    tapScreen({25, 25});  // the mark is a child of the toggle: pressing it presses the toggle
    EXPECT_FALSE(toggle->isOn);
    // One call for each of the two flips, with the toggle, not the mark, as argument.
    EXPECT_EQ(std::count(events.begin(), events.end(), "handler:OnToggle(ToggleMusic)"), 2);
    // Loading a stored state says nothing.
    toggle->setIsOnWithoutNotify(true);
    // The mark follows the silent setter at once, without a frame, while the count stays at 2.
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(std::count(events.begin(), events.end(), "handler:OnToggle(ToggleMusic)"), 2);
}

TEST_F(UiControls, ASliderTakesItsValueFromThePointerWithinItsRange) {
    eng::GameObject* s = element("widthSlider", root, {28, 100}, {200, 20});
    s->addComponent<eng::ui::Image>();
    // Its size is zero beyond its anchors, so the anchors alone set how wide it is. The slider
    // moves anchorMax.x, and y from 0 to 1 keeps the full height.
    eng::GameObject* fill = element("fill", s, {0, 0}, {0, 0});
    auto* fillRt = fill->getComponent<eng::ui::RectTransform>();
    fillRt->anchorMax = {0, 1};
    auto* slider = s->addComponent<eng::ui::Slider>();
    slider->minValue = 2;
    slider->maxValue = 6;
    slider->value = 100;  // clamped when it starts
    slider->fillRect = fill;
    slider->target = handler;
    slider->onValueChanged = "OnSlide";
    frames(1);
    EXPECT_FLOAT_EQ(slider->value, 6);
    EXPECT_FLOAT_EQ(fillRt->anchorMax.x, 1);
    // The slider spans x from 28 to 228. At 78 the share is 50 / 200 = 0.25, so the value is 2 +
    // 0.25 * 4 = 3, and the fill's anchor takes the same share.
    press({28 + 50, 110});
    EXPECT_FLOAT_EQ(slider->value, 3);
    EXPECT_FLOAT_EQ(fillRt->anchorMax.x, 0.25f);
    engine().input().touchMove(0, {400, 110});  // past the end: the maximum
    frames(1);
    release({400, 110});
    EXPECT_FLOAT_EQ(slider->value, 6);
    // One call for the press (6 to 3) and one for the drag (3 to 6). The clamp at the start and
    // the release at an unchanged value add none.
    EXPECT_EQ(std::count(events.begin(), events.end(), "handler:OnSlide(widthSlider)"), 2);
    slider->wholeNumbers = true;
    slider->setValue(4.4f);
    // With wholeNumbers on, 4.4 is stored as 4.
    EXPECT_FLOAT_EQ(slider->value, 4);
}

}  // namespace
}  // namespace uitest
