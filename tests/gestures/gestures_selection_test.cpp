// What gestures and pointer events select: the nearest 3D collider under the
// finger, then 2D colliders; hover and motion per object; screen elements
// blocking the world; tilt, shakes and the life of subscriptions.
#include "tests/gestures/gestures_fixture.h"

#include "engine/input/pointer_events.h"
#include "engine/physics2d/box_collider_2d.h"

#include <fstream>
#include <iterator>

namespace test {

// Keeps the latest event whole in `last` and appends a "what:object" line to a log that the test
// supplies. With `events` left null it still updates `last`, so it can also serve as a plain
// component to own subscriptions.
class PointerRecorder final : public eng::Component {
    ENG_COMPONENT(PointerRecorder)
public:
    std::vector<std::string>* events = nullptr;
    void onPointerDown(const eng::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const eng::PointerEvent& e) override { note("up", e); }
    void onPointerEnter(const eng::PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const eng::PointerEvent& e) override { note("exit", e); }
    void onPointerDrag(const eng::PointerEvent& e) override { note("drag", e); }
    eng::PointerEvent last;

private:
    void note(const char* what, const eng::PointerEvent& e) {
        // Runs before the duplicate check, so `last` holds the newest drag even when the log gains
        // no line for it.
        last = e;
        // Compares with the last line alone. Recorders can share one log, so another object's
        // event in between makes the next drag a new line: "drag:A", "enter:B", "drag:A" all stay.
        if (events && (events->empty() || events->back() != std::string(what) + ":" + gameObject().name()))
            events->push_back(std::string(what) + ":" + gameObject().name());  // runs of drags count once
    }
};

ENG_REGISTER(PointerRecorder)
void PointerRecorder::bind(eng::Binder<PointerRecorder>&) {}

}  // namespace test

namespace {

using eng::GesturePhase;
using eng::HoverPhase;

class GesturesSelection : public test::GesturesFixture {
protected:
    // Press and release each get a frame of their own, so the engine sees the finger down before
    // it sees it lifted.
    void tapAt(glm::vec2 screen) {
        input().touchDown(0, screen);
        frames(1);
        input().touchUp(0, screen);
        frames(1);
    }
};

TEST_F(GesturesSelection, TheNearest3DColliderUnderTheFingerIsSelected) {
    box3D("Front", {0, 0, 0}, {2, 2, 1});
    // Back reaches 3 units each way from the middle and Front just 1, so (2, 2) hits Back alone
    // and (5, 0) misses both. At (0, 0) both are hit, and Front's face at z -0.5 comes before
    // Back's at 2.5.
    box3D("Back", {0, 0, 3}, {6, 6, 1});
    tapAt(test::screenOf({0, 0}));
    tapAt(test::screenOf({2, 2}));  // only the back box is there
    tapAt(test::screenOf({5, 0}));  // nothing
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(nameOf(taps[0].selection), "Front");
    EXPECT_EQ(nameOf(taps[1].selection), "Back");
    EXPECT_EQ(nameOf(taps[2].selection), "none");
    EXPECT_NEAR(taps[0].worldPosition.z, -0.5f, 1e-3f);  // the front face
}

TEST_F(GesturesSelection, Colliders2DAreSelectedWhereNo3DColliderIs) {
    box3D("Bread", {0, 0, 0}, {2, 2, 1});
    auto* leaf = make("Leaf");
    leaf->transform().setPosition({3, 0, 0});
    // Leaf covers x 2 to 4, clear of Bread's edge at x 1, so the tap at x 3 finds no 3D collider
    // first.
    leaf->addComponent<eng::BoxCollider2D>()->setSize({2, 2});
    auto* under = make("Under");
    under->addComponent<eng::BoxCollider2D>()->setSize({2, 2});
    tapAt(test::screenOf({3, 0}));
    tapAt(test::screenOf({0, 0}));  // the 2D box there is behind the 3D one in picking order
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(nameOf(taps[0].selection), "Leaf");
    EXPECT_EQ(nameOf(taps[1].selection), "Bread");
}

TEST_F(GesturesSelection, DragAndSwipeKeepTheObjectWhereTheFingerBegan) {
    box3D("Stone", {0, 0, 0}, {1, 1, 1});
    input().touchDown(0, test::screenOf({0, 0}));
    frames(1);
    // Six steps over 4 units are about 0.67 a frame. The stone ends at x 0.5, so the finger is off
    // it from the first step, yet each drag must still name it.
    slide(0, test::screenOf({0, 0}), test::screenOf({4, 0}), 6);  // off the stone, fast
    input().touchUp(0, test::screenOf({4, 0}));
    frames(1);
    ASSERT_FALSE(drags.empty());
    for (auto& d : drags) EXPECT_EQ(nameOf(d.selection), "Stone");
    // The selection stays fixed but the world point does not: it follows the finger to x 4, where
    // there is no collider.
    EXPECT_NEAR(drags.back().worldPosition.x, 4.0f, 1e-3f);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(nameOf(swipes[0].selection), "Stone");
}

TEST_F(GesturesSelection, PinchSelectsTheObjectUnderItsCentre) {
    box3D("Dough", {0, 0, 0}, {2, 2, 1});
    // Neither finger touches the dough, which spans x -1 to 1. Only the midpoint does: x 0 at
    // first, then -0.5 once finger 1 moves to -3.
    input().touchDown(1, test::screenOf({-2, 0}));
    input().touchDown(2, test::screenOf({2, 0}));
    frames(1);
    input().touchMove(1, test::screenOf({-3, 0}));
    frames(1);
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_EQ(nameOf(pinches[0].selection), "Dough");
    // The fingers go from 4 units apart to 5, so the delta is one unit in pixels, positive for
    // spreading.
    EXPECT_FLOAT_EQ(pinches[0].delta, test::kPixelsPerUnit);
}

TEST_F(GesturesSelection, FingerHoverAndMotionFollowTheObjectsCrossed) {
    box3D("A", {-2, 0, 0}, {1, 1, 1});
    box3D("B", {2, 0, 0}, {1, 1, 1});
    input().touchDown(0, test::screenOf({-4, 0}));
    frames(1);
    // The step must stay smaller than the boxes, which are 1 unit wide, or the finger could jump
    // over one between two frames and its enter and exit would be missing.
    slide(0, test::screenOf({-4, 0}), test::screenOf({4, 0}), 16);  // half a unit a frame
    input().touchUp(0, test::screenOf({4, 0}));
    frames(1);
    std::vector<std::string> hoverLog, motionLog;
    for (auto& h : hovers)
        hoverLog.push_back((h.phase == HoverPhase::Enter ? "enter:" : "exit:") + nameOf(h.selection));
    // Updated phases are left out because their number depends on how many frames the finger
    // spends on each box. What remains is one beginning and one end per object.
    for (auto& m : motions)
        if (m.phase != GesturePhase::Updated)
            motionLog.push_back(std::to_string(int(m.phase)) + ":" + nameOf(m.selection));
    EXPECT_EQ(hoverLog, (std::vector<std::string>{"enter:A", "exit:A", "enter:B", "exit:B"}));
    EXPECT_EQ(motionLog, (std::vector<std::string>{"1:A", "3:A", "1:B", "3:B"}));
    // The plain numbers are checked as well as the names, so reordering the enum's values fails
    // here.
    EXPECT_EQ(int(hovers[0].phase), 1);
    EXPECT_EQ(int(hovers[1].phase), 2);
}

TEST_F(GesturesSelection, AFingerComingDownOnAnObjectEntersItAndLiftingLeavesIt) {
    box3D("Bread", {0, 0, 0}, {2, 2, 1});
    tapAt(test::screenOf({0, 0}));
    ASSERT_EQ(hovers.size(), 2u);
    EXPECT_EQ(hovers[0].phase, HoverPhase::Enter);
    EXPECT_EQ(hovers[1].phase, HoverPhase::Exit);
    EXPECT_TRUE(motions.empty());  // it never moved
}

class GesturesPointer : public test::GesturesFixture {
protected:
    // Hands every recorder the same log, which lets a test check the order of events across
    // objects and not just within one.
    test::PointerRecorder* recorder(eng::GameObject* o) {
        auto* r = o->addComponent<test::PointerRecorder>();
        r->events = &events;
        return r;
    }
    std::vector<std::string> events;
};

TEST_F(GesturesPointer, DownDragAndUpStayWithThePressedObject) {
    auto* a = box3D("A", {-2, 0, 0}, {1, 1, 1});
    auto* b = box3D("B", {2, 0, 0}, {1, 1, 1});
    auto* ra = recorder(a);
    recorder(b);
    input().mouseMove(test::screenOf({-2, 0}));
    frames(1);
    input().mouseDown(test::screenOf({-2, 0}));
    frames(1);
    // A spans x -2.5 to -1.5 and B 1.5 to 2.5. At -1.9 the mouse drags on A, at -1.0 it leaves A,
    // at 0.0 the drag repeats the last line and is not logged, and at 2.0 it enters B while the
    // drag still goes to A.
    for (float x : {-1.9f, -1.0f, 0.0f, 2.0f}) {
        input().mouseMove(test::screenOf({x, 0}));
        frames(1);
    }
    input().mouseUp(test::screenOf({2, 0}));
    frames(1);
    // Leaving A and entering B come before that frame's drag.
    EXPECT_EQ(events, (std::vector<std::string>{"enter:A", "down:A", "drag:A", "exit:A", "drag:A", "enter:B", "drag:A",
                                                "up:A"}));
    EXPECT_EQ(ra->last.pressed.get(), a);                                     // the release names what was pressed...
    EXPECT_EQ(engine().subsystem<eng::PointerEvents>()->pressed(), nullptr);  // ...and nothing is pressed after
    EXPECT_EQ(ra->last.pointerId, eng::kMousePointerId);
    EXPECT_EQ(ra->last.target.get(), a);
}

TEST_F(GesturesPointer, APressOverAScreenElementDoesNotReachTheWorld) {
    auto* a = box3D("A", {0, 0, 0}, {2, 2, 1});
    recorder(a);
    auto& pe = *engine().subsystem<eng::PointerEvents>();
    // Screen y grows upwards and 360 is the middle. Both taps land within A, which spans y -1 to
    // 1, so the panel alone decides which one reaches it.
    pe.setPointerOverUi([](glm::vec2 p) { return p.y > 360; });  // a panel over the top half
    tapScreen(test::screenOf({0, 0.5f}));                        // y 396: on the panel
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(taps.back().selection.get(), nullptr);  // gestures see no object under a panel either
    tapScreen(test::screenOf({0, -0.5f}));            // y 324: below it
    EXPECT_EQ(events, (std::vector<std::string>{"enter:A", "down:A", "up:A"}));
}

TEST_F(GesturesPointer, TouchesCarryTheirIdAndTheWorldPoint) {
    auto* a = box3D("A", {0, 0, 0}, {2, 2, 1});
    auto* ra = recorder(a);
    // An id other than 0 shows that the event carries the touch's own id and not its position in a
    // list.
    input().touchDown(7, test::screenOf({0.5f, 0}));
    frames(1);
    EXPECT_EQ(ra->last.pointerId, 7);
    EXPECT_EQ(ra->last.pressed.get(), a);
    EXPECT_NEAR(ra->last.worldPosition.x, 0.5f, 1e-3f);
    EXPECT_NEAR(ra->last.worldPosition.z, -0.5f, 1e-3f);
    input().touchUp(7, test::screenOf({0.5f, 0}));
    frames(1);
    // No exit follows the release here, whereas the gestures' hover does end when the finger
    // lifts.
    EXPECT_EQ(events.back(), "up:A");
}

TEST_F(GesturesPointer, DestroyingThePressedObjectIsSafe) {
    auto* a = box3D("A", {0, 0, 0}, {2, 2, 1});
    recorder(a);
    input().touchDown(0, test::screenOf({0, 0}));
    frames(1);
    // Destroyed between press and release, with a frame on each side, so the pointer code has to
    // drop its pressed object before the release arrives. The log outlives the recorder because
    // the fixture owns it.
    engine().destroy(a);
    frames(1);
    input().touchUp(0, test::screenOf({0, 0}));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"enter:A", "down:A"}));  // nothing once it is destroyed
}

class GesturesSensors : public test::GesturesFixture {};

TEST_F(GesturesSensors, TiltFollowsTheAccelerationAndShakesFireOncePerJolt) {
    EXPECT_EQ(gestures->tilt(), glm::vec2(0));
    input().setAcceleration({0.5f, -0.25f, -0.8f});
    // Half a second at 60 frames a second, time for the tilt to come within 0.01 of the
    // acceleration's x and y. The z part has no share in it.
    frames(30);
    EXPECT_NEAR(gestures->tilt().x, 0.5f, 0.01f);
    EXPECT_NEAR(gestures->tilt().y, -0.25f, 0.01f);
    EXPECT_TRUE(shakes.empty());  // a steady lean is no shake
    // Scaled from the threshold itself, so the test still probes just below it if the constant is
    // tuned.
    input().setAcceleration({0, 0, -1.0f - eng::gesture::kShakeJumpG * 0.9f});
    frames(1);
    EXPECT_TRUE(shakes.empty());  // a rise just under the jump
    input().setAcceleration({0, 0, -1});
    frames(40);
    for (int i = 0; i < 10; ++i) {  // shaking hard for a sixth of a second
        // The reading's length swings between 1 and about 2.7 g, which gives five jolts in ten
        // frames. Together they must count as a single shake.
        input().setAcceleration({i % 2 ? 2.5f : 0.0f, 0, -1});
        frames(1);
    }
    EXPECT_EQ(shakes.size(), 1u);
    EXPECT_GE(shakes[0].strength, eng::gesture::kShakeJumpG);
    input().setAcceleration({0, 0, -1});
    // These frames both show that coming to rest fires nothing and let the cooldown run out before
    // the next jolt.
    frames(40);
    EXPECT_EQ(shakes.size(), 1u);  // settling back to rest is no second shake
    input().setAcceleration({0, 3, 0});
    frames(1);
    EXPECT_EQ(shakes.size(), 2u);  // after the cooldown, a new jolt
}

class GesturesSubscriptions : public test::GesturesFixture {};

TEST_F(GesturesSubscriptions, EndWithTheirOwnerAndWaitWhileItIsInactive) {
    auto* owner = make("Owner");
    auto* comp = owner->addComponent<test::PointerRecorder>();
    int byObject = 0, byComponent = 0;
    // One handler hangs on the object and one on its component. The first tap reaches both, the
    // second only the object's since the component is disabled, the third neither, which gives the
    // totals 2 and 1.
    gestures->onTap(owner, [&](const eng::TapEvent&) { ++byObject; });
    gestures->onTap(comp, [&](const eng::TapEvent&) { ++byComponent; });
    tapScreen({10, 10});
    comp->setEnabled(false);
    tapScreen({10, 10});
    owner->setActive(false);
    tapScreen({10, 10});
    // Both are switched on again before the destruction, so the last tap is silenced by the
    // owner's end and not by its being inactive.
    owner->setActive(true);
    comp->setEnabled(true);
    // The count is compared as a difference, so subscriptions made elsewhere do not matter.
    const std::size_t before = gestures->subscriptionCount();
    engine().destroy(owner);
    tapScreen({10, 10});
    EXPECT_EQ(byObject, 2);
    EXPECT_EQ(byComponent, 1);
    EXPECT_EQ(gestures->subscriptionCount(), before - 2);
}

TEST_F(GesturesSubscriptions, HandlersMayUnsubscribeAndSubscribe) {
    auto* owner = make("Owner");
    int first = 0, later = 0;
    // Declared ahead of the handler, which captures it by reference: `onTap` returns the id after
    // the lambda is built, and the handler reads it when the first tap arrives.
    eng::GestureSubscription id = 0;
    id = gestures->onTap(owner, [&](const eng::TapEvent&) {
        ++first;
        // Removes the very handler that is running, and the next line adds another during the same
        // delivery. The subscription list must bear both changes while it is being worked through.
        gestures->unsubscribe(id);
        gestures->onTap(owner, [&](const eng::TapEvent&) { ++later; });
    });
    tapScreen({10, 10});
    tapScreen({10, 10});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, 1);  // joined after the first tap was delivered
    // Ends the handler added from inside the first one too, though its id was never kept. The
    // third tap therefore leaves `later` at 1.
    gestures->unsubscribeAll(owner);
    tapScreen({10, 10});
    EXPECT_EQ(later, 1);
}

TEST_F(GesturesSelection, TheSampleSceneLogsGesturesWithTheirSelection) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/scenes/samples/gestures.json");
    ASSERT_TRUE(in.good());
    loadScene(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "gestures");
    auto* bread = engine().find("Bread");
    ASSERT_NE(bread, nullptr);
    // The point comes from the loaded object's own position, so moving the bread in the scene does
    // not break the test.
    tapAt(engine().screenPointOf(*bread));
    EXPECT_TRUE(log.contains("gesture tap on 'Bread'"));
    EXPECT_TRUE(log.contains("gesture hover enter on 'Bread'"));
}

}  // namespace
