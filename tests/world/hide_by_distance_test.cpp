// A world button near the general: shown within 3 units, hidden beyond 3.1,
// and between the two it keeps whatever state it had.
#include "game/world/hide_by_distance.h"
#include "tests/world/button_fixture.h"

namespace {

using worldtest::ButtonFixture;

std::string hidingButton(bool ride) {
    return std::string(
               R"(, {"name": "b", "scale": [2, 2, 1], "components": [{"type": "HideByDistance", "RideButton": )") +
           (ride ? "true" : "false") + "}]}";
}

TEST_F(ButtonFixture, BetweenThreeAndThreePointOneTheButtonKeepsItsState) {
    open("level1", hidingButton(true));
    auto* hider = at("b")->getComponent<game::HideByDistance>();
    struct Step {
        float distance;
        bool hidden;
        float scale;  // x, once the tweens have settled
    };
    // From shown: 3.05 keeps it shown; from hidden: 3.05 keeps it hidden.
    for (const Step& s : {Step{0, false, 2}, Step{3.05f, false, 2}, Step{3.1f, true, 0}, Step{3.05f, true, 0},
                          Step{3.0f, false, 2}, Step{3.05f, false, 2}}) {
        SCOPED_TRACE(s.distance);
        at("zorv")->transform().setPosition({s.distance, 0, 0});
        seconds(1.2f);
        EXPECT_EQ(hider->hidden(), s.hidden);
        EXPECT_NEAR(at("b")->transform().localScale().x, s.scale, 1e-3f);
        EXPECT_FLOAT_EQ(at("b")->transform().localScale().z, 1);  // never a zero depth
    }
    EXPECT_EQ(log.count("hidden"), 1u);
    EXPECT_EQ(log.count("shown"), 1u);
}

TEST_F(ButtonFixture, OnlyButtonsOtherThanTheMountButtonWiggle) {
    for (bool ride : {false, true}) {
        SCOPED_TRACE(ride);
        TearDown();
        SetUp();
        open("level1", hidingButton(ride));
        float largest = 0;
        for (int i = 0; i < 240; ++i) {  // four seconds: one wiggle is due
            frames(1);
            largest = std::max(largest, std::abs(at("b")->transform().eulerAngles().z));
        }
        if (ride)
            EXPECT_LT(largest, 0.01f);
        else
            EXPECT_GT(largest, 5.0f);
    }
}

}  // namespace
