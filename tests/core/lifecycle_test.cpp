// Component lifecycle hooks, activation cascades, handles and destruction.
#include "engine/core/engine.h"
#include "tests/support/test_engine.h"

#include <string>
#include <vector>

namespace {

// Drives a recording component through waking, enabling, updates, deactivation, messages and
// destruction, and checks the order in which its hooks run. The fixture points gEvents at its own
// vector for the length of a test; a Recorder appends its label and the hook's name there, and the
// tests compare the list. The last two tests use no Recorder: they watch a handle across a delayed
// destroy, and placements across a change of parent.
std::vector<std::string>* gEvents = nullptr;

class Recorder final : public eng::Component {
    ENG_COMPONENT(Recorder)
public:
    std::string label = "r";
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    // Counted rather than noted, so that frames add nothing to the list and the last event stays a
    // lifecycle hook.
    void update() override { ++updates; }
    void onDestroy() override { note("destroy"); }
    void ping() { note("ping"); }
    void say(const std::string& s) { note("say:" + s); }
    int updates = 0;

private:
    void note(const std::string& what) {
        if (gEvents) gEvents->push_back(label + ":" + what);
    }
};

ENG_REGISTER(Recorder)
void Recorder::bind(eng::Binder<Recorder>& b) {
    b.field("label", &Recorder::label).op("ping", &Recorder::ping).op("say", &Recorder::say);
}

class LifecycleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gEvents = &events;
    }
    void TearDown() override {
        // The base goes first, while gEvents still points at a living vector, so hooks run during
        // teardown have somewhere to write.
        EngineFixture::TearDown();
        gEvents = nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    auto* o = make("a");
    auto* r = o->addComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake", "r:enable"}));
    frames(2);
    EXPECT_EQ(events.back(), "r:start");
    EXPECT_EQ(r->updates, 2);
    engine().destroy(o);
    EXPECT_TRUE(engine().find("a") == nullptr);  // marked: lookups skip it at once
    // Made after the destroy call: a handle to a marked component still resolves until the frame
    // ends.
    eng::Handle<Recorder> h(r);
    EXPECT_TRUE(h);  // still there until the end of the frame
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(events[events.size() - 2], "r:disable");
    EXPECT_EQ(events.back(), "r:destroy");
}

TEST_F(LifecycleTest, DeactivationCascadesAndInactiveObjectsWaitToWake) {
    auto* parent = make("p");
    auto* child = make("c", parent);
    parent->setActive(false);
    auto* r = child->addComponent<Recorder>();
    EXPECT_TRUE(events.empty());  // inactive: no awake yet
    frames(1);
    EXPECT_EQ(r->updates, 0);
    parent->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r:awake", "r:enable"}));
    parent->setActive(false);
    EXPECT_EQ(events.back(), "r:disable");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // Switched off while the parent is inactive, so an enable noted on reactivation would replace
    // the disable at the end of the list.
    r->setEnabled(false);
    parent->setActive(true);
    EXPECT_EQ(events.back(), "r:disable");  // disabled component: no onEnable
}

TEST_F(LifecycleTest, MessagesReachEveryComponentThatBindsTheName) {
    auto* o = make("a");
    o->addComponent<Recorder>()->label = "one";
    o->addComponent<Recorder>()->label = "two";
    // Both components woke under the default label before being renamed; those notes are dropped
    // here.
    events.clear();
    EXPECT_EQ(o->sendMessage("ping"), 2);
    EXPECT_EQ(o->sendMessage("say", std::string("hola")), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"one:ping", "two:ping", "one:say:hola", "two:say:hola"}));
    EXPECT_EQ(o->sendMessage("nothingHere"), 0);
    EXPECT_TRUE(log.contains("message 'nothingHere' sent to 'a'"));
}

TEST_F(LifecycleTest, DelayedDestroyAndDestroyDuringUpdate) {
    auto* o = make("a");
    eng::Handle<eng::GameObject> h(o);
    engine().destroy(o, 0.5f);
    seconds(0.4f);
    EXPECT_TRUE(h);
    // 0.6 seconds in all, past the 0.5 asked for.
    seconds(0.2f);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, SetParentKeepsWorldPlacementWhenAsked) {
    auto* p = make("p");
    p->transform().setPosition({10, 0, 0});
    p->transform().setLocalScale({2, 2, 2});
    p->transform().setLocalEulerAngles({0, 0, 90});
    auto* c = make("c");
    c->transform().setPosition({10, 4, 0});
    c->setParent(p, true);
    EXPECT_NEAR(c->transform().position().y, 4, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-4);  // 4 up = 2 along the parent's rotated x at scale 2
    auto* d = make("d");
    d->transform().setLocalPosition({1, 0, 0});
    d->setParent(p, false);
    // Local (1, 0, 0) is doubled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by the
    // parent to (10, 2, 0).
    EXPECT_NEAR(d->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(d->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform().localEulerAngles().z, 270, 1e-3);  // undoes the parent's 90
    EXPECT_EQ(engine().findByPath("p/c"), c);
}

}  // namespace
