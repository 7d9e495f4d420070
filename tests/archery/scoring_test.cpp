// Scoring: the bands round the target's centre line, and real shots that
// stick in the target, score, earn the bonus arrow and fade out.
#include "engine/render/components/text_mesh.h"
#include "game/archery/rotate_arrow.h"
#include "tests/archery/archery_fixture.h"

namespace archerytest {
namespace {

struct BandCase {
    float offset;  // where the arrow struck, above the target's centre
    int points;
};

// Each band is an open interval: a strike on a limit belongs to the band
// outside it.
TEST(ArrowScoring, PointsGoByTheBandTheStrikeFallsIn) {
    const BandCase cases[] = {
        {0, 50},       {-0.52f, 50},  {0.33f, 50},      {0.34f, 40},      {-0.53f, 40},   {0.6f, 40},
        {0.6095f, 30}, {-0.76f, 30},  {0.9470826f, 20}, {-1.021649f, 20}, {1.36906f, 10}, {-1.45483f, 10},
        {1.48f, 10},   {1.48557f, 0}, {-1.48691f, 0},   {2, 0},           {-3, 0},
    };
    for (const BandCase& c : cases) EXPECT_EQ(game::rotateArrow::pointsFor(c.offset), c.points) << c.offset;
}

struct HitCase {
    float targetAbove;  // the target's centre above the bow's line, world units
    int points;
    bool bonus;
};

class TargetHit : public ArcheryFixture, public ::testing::WithParamInterface<HitCase> {};

// A flat shot at full draw into a target set 4.5 units ahead: the arrow
// sticks, the points rise over the target, and only a bull's-eye gives an
// arrow and the "Bonus arrow" text over the bow.
TEST_P(TargetHit, AHitSticksScoresAndFadesBeforeTheNextArrow) {
    const HitCase& h = GetParam();
    open("en");
    play();
    eng::GameObject* target = object("target");
    const glm::vec3 bowAt = bow().transform().position();
    target->transform().setPosition({bowAt.x + 4.5f, bowAt.y + h.targetAbove, 0});
    const int arrowsBefore = bow().arrows;
    shoot({-4, 0});
    eng::GameObject* arrow = arrowOnBow();
    for (int i = 0; i < 60 && !log.contains("the arrow struck"); ++i) frames(1);
    ASSERT_TRUE(log.contains("the arrow struck")) << "the shot missed the target";
    EXPECT_EQ(bow().score, h.points);
    EXPECT_EQ(bow().arrows, arrowsBefore + (h.bonus ? 1 : 0));
    EXPECT_EQ(textOf("GameCanvas/ScoreBar/scoreText"), "Score: " + std::to_string(h.points));
    // Stuck: still, without its head.
    ASSERT_NE(arrowBody(), nullptr);
    EXPECT_TRUE(arrowBody()->isKinematic());
    EXPECT_EQ(arrowBody()->constraints(), eng::RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(arrow->find("head")->activeSelf());
    eng::GameObject* points = engine().find("rt");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getComponent<eng::TextMesh>()->text, "+" + std::to_string(h.points));
    EXPECT_NEAR(points->transform().position().x, target->transform().position().x - 1, 1e-3f);
    eng::GameObject* bonus = engine().find("rt1");
    EXPECT_EQ(bonus != nullptr, h.bonus);
    if (bonus) {
        EXPECT_EQ(bonus->getComponent<eng::TextMesh>()->text, "Bonus arrow");
    }
    // It fades for two seconds, then the next arrow comes and the target jumps.
    const glm::vec3 targetWas = target->transform().position();
    seconds(1.9f);
    EXPECT_EQ(arrowOnBow(), arrow);
    seconds(0.2f);
    EXPECT_NE(arrowOnBow(), arrow);
    EXPECT_EQ(arrowBody(), nullptr);
    EXPECT_NE(target->transform().position(), targetWas);
    EXPECT_EQ(engine().findObjectsOfType<game::rotateArrow>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, TargetHit,
                         ::testing::Values(HitCase{0, 50, true}, HitCase{-1.0f, 30, false}, HitCase{1.1f, 20, false}),
                         [](const auto& p) { return std::to_string(p.param.points) + "points"; });

}  // namespace
}  // namespace archerytest
