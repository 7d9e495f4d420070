// Level 10: the cups wait for the panel, drop, shuffle twelve times and then
// take one tap; the bread's cup is known by what it holds, not by its name.
#include "game/puzzles/level10.h"
#include "engine/core/engine.h"
#include "engine/render/components/sprite_renderer.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <set>

namespace {

using game::Level10;

// The wait, the drop and the twelve swaps, with a frame to spare.
constexpr float kShuffleOver =
    Level10::kWaitSeconds + Level10::kDropSeconds + Level10::kSwaps * Level10::kSwapSeconds + 0.1f;

class Level10Test : public puzzletest::PuzzleFixture {
protected:
    Level10& level() { return controller<Level10>(); }
    void tap(eng::GameObject* cup) {
        auto e = tapOn(cup);
        level().onTap(&e);
    }
    eng::GameObject* breadCup() { return level().cups[Level10::kBreadCup].get(); }
    eng::GameObject* anotherCup() {
        for (auto& h : level().cups)
            if (h.get() != breadCup()) return h.get();
        return nullptr;
    }
    bool breadShown() { return at("bread")->getComponent<eng::SpriteRenderer>()->enabled(); }
};

TEST_F(Level10Test, TapsBeforeTheShuffleHasEndedDoNothing) {
    open("level10", /*closeInstructions=*/false);
    seconds(4);
    EXPECT_FALSE(level().ismove) << "nothing moves under the instructions";
    closeInstructionPanel();
    // Waiting, dropping, early and late in the shuffle.
    for (float t : {1.0f, 1.5f, 1.0f, 1.5f}) {
        seconds(t);
        for (auto& h : level().cups) tap(h.get());
        EXPECT_FALSE(winStarted());
        EXPECT_FALSE(failed());
        EXPECT_FALSE(level().cantouch);
    }
    EXPECT_TRUE(level().ismove);
    EXPECT_FALSE(breadShown()) << "hidden under its cup while the cups move";
    seconds(kShuffleOver - 5);
    EXPECT_TRUE(level().cantouch);
}

TEST_F(Level10Test, AfterTheShuffleEachSlotHoldsItsOwnCupAtItsPlace) {
    open("level10");
    seconds(kShuffleOver);
    ASSERT_TRUE(level().cantouch);
    ASSERT_EQ(level().pos3.size(), 3u);
    std::set<std::string> names;
    for (int k = 0; k < Level10::kCups; ++k) {
        eng::GameObject* cup = level().cupInSlot(k);
        ASSERT_NE(cup, nullptr) << Level10::slotName(k);
        names.insert(cup->name());
        const glm::vec3 p = cup->transform().position();
        EXPECT_NEAR(p.x, level().pos3[k].x, 1e-4) << cup->name();
        EXPECT_NEAR(p.y, level().pos3[k].y, 1e-4) << cup->name();
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(log.contains("Level10: the bread is under " + breadCup()->name()));
}

struct Choice {
    const char* name;
    bool breadCup;
    bool wins;
};

class Level10Choice : public Level10Test, public ::testing::WithParamInterface<Choice> {};

TEST_P(Level10Choice, TheFirstTapAfterTheShuffleDecidesByTheCupThatHoldsTheBread) {
    open("level10");
    seconds(kShuffleOver);
    ASSERT_TRUE(level().cantouch);
    ASSERT_NE(breadCup()->find("bread"), nullptr);
    eng::GameObject* chosen = GetParam().breadCup ? breadCup() : anotherCup();
    const float restY = chosen->transform().position().y;
    tap(chosen);
    EXPECT_EQ(winStarted(), GetParam().wins);
    EXPECT_EQ(failed(), !GetParam().wins);
    EXPECT_TRUE(breadShown());
    EXPECT_EQ(at("bread")->parent(), nullptr) << "left on the table as the cups rise";
    EXPECT_FALSE(level().cantouch);
    seconds(Level10::kLiftSeconds + 0.1f);
    EXPECT_NEAR(chosen->transform().position().y, restY + Level10::kDropHeight, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cups, Level10Choice,
                         ::testing::Values(Choice{"bread", true, true}, Choice{"empty", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Level10Test, TheBreadsCupWinsAfterBeingRenamedAndOnlyTheFirstTapCounts) {
    // Seeds are tried until the bread's cup ends up under another name than
    // it started with, so the win cannot come from the name.
    for (std::uint64_t seed = 1; seed < 50; ++seed) {
        engine().random().seed(seed);
        open("level10");
        seconds(kShuffleOver);
        if (breadCup()->name() != Level10::slotName(Level10::kBreadCup)) break;
    }
    ASSERT_NE(breadCup()->name(), Level10::slotName(Level10::kBreadCup));
    tap(breadCup());
    EXPECT_TRUE(winStarted());
    // Even with the game unlocked again, before the win is registered, a
    // second tap must not turn the win into a fail.
    gd().lockGame(false, false);
    tap(anotherCup());
    EXPECT_FALSE(failed()) << "a second tap decides nothing";
}

}  // namespace
