// The parental gate before "Más juegos" and "Opinar": a tap shows the note
// for adults and opens nothing; a hold fills the ring and opens the address
// after three seconds; lifting or sliding off early starts over.
#include "game/flow/parental_gate.h"
#include "engine/ui/image.h"
#include "tests/menus/menu_fixture.h"

namespace menus {
namespace {

// The tests press one fixed point on btnMore and watch the ring, the note, the log and the click
// sound as time passes. An opened address is seen only as a log line, so its absence shows that
// the gate held. Waits are given as parts of kHold, to stop just short of the full hold or just
// beyond it.
constexpr float kHold = game::ParentalGate::kHoldSeconds;
constexpr const char* kMoreGames = "open url: https://example.org/juegos/aventura-en-los-andes/mas-juegos";

class ParentalGateScene : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        openAndSettle("MainMenu", 0.5f);
        at_ = screenPointOf("btnMore");
    }
    game::ParentalGate& gate() { return *object("btnMore")->getComponent<game::ParentalGate>(); }
    eng::ui::Image& ring() { return *object("Canvas/btnMore/ring")->getComponent<eng::ui::Image>(); }
    // Runs no frame itself; the wait that follows carries the press, while up() adds its own
    // frame.
    void down() { engine().input().touchDown(0, at_); }
    void up() {
        engine().input().touchUp(0, at_);
        frames(1);
    }
    glm::vec2 at_{};
};

TEST_F(ParentalGateScene, ATapShowsTheNoteAndOpensNothing) {
    EXPECT_FALSE(object("gateNote")->activeSelf());
    tap("btnMore");
    frames(1);
    EXPECT_TRUE(object("gateNote")->activeSelf()) << "the adult learns what to do";
    EXPECT_FALSE(log.contains(kMoreGames));
    EXPECT_EQ(playsOf("pop"), 0);
    EXPECT_FALSE(ring().enabled());
    seconds(game::ParentalGate::kNoteSeconds + 0.1f);
    EXPECT_FALSE(object("gateNote")->activeSelf()) << "and the note goes again";
}

TEST_F(ParentalGateScene, AThreeSecondHoldFillsTheRingAndOpens) {
    down();
    seconds(kHold * 0.5f);
    EXPECT_TRUE(ring().enabled());
    // Half the hold fills half the ring; the tolerance allows for time moving in whole frames.
    EXPECT_NEAR(ring().fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(log.contains(kMoreGames));
    seconds(kHold * 0.5f + 0.05f);
    EXPECT_TRUE(log.contains(kMoreGames));
    EXPECT_EQ(playsOf("pop"), 1);
    EXPECT_FALSE(ring().enabled()) << "the ring empties once through";
    seconds(1);
    up();
    EXPECT_EQ(log.count(kMoreGames), 1) << "one hold opens once, however long";
}

TEST_F(ParentalGateScene, LiftingOrSlidingOffEarlyStartsOver) {
    down();
    seconds(kHold - 0.3f);
    up();
    EXPECT_EQ(gate().progress(), 0.0f);
    EXPECT_FALSE(ring().enabled());
    down();
    seconds(kHold - 0.3f);
    // The finger stays down for 0.2 seconds longer than a full hold in all, but leaves the button
    // 0.3 seconds too early, so nothing may open.
    engine().input().touchMove(0, screenPointOf("Logo"));
    seconds(0.5f);
    EXPECT_FALSE(log.contains(kMoreGames)) << "two short holds never add up";
    engine().input().touchUp(0, screenPointOf("Logo"));
    frames(1);
    down();
    seconds(kHold + 0.05f);
    EXPECT_TRUE(log.contains(kMoreGames));
}

}  // namespace
}  // namespace menus
