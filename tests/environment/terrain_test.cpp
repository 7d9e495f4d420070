// The dented ground: its strip, its craters, and falls from above.
#include "engine/core/game_object.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/edge_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/components/mesh_filter.h"
#include "game/environment/controller.h"
#include "tests/support/test_engine.h"

#include <cmath>

namespace {

using game::Controller;

class Terrain : public test::EngineFixture {
protected:
    // Physics is installed before the collider is made, and the collider and mesh filter are added
    // before the strip that fills them. The one frame builds the ground, so every test starts with
    // its mesh and edge in place.
    void SetUp() override {
        EngineFixture::SetUp();
        eng::installPhysics2D(engine());
        ground = make("ground");
        edge = ground->addComponent<eng::EdgeCollider2D>();
        filter = ground->addComponent<eng::MeshFilter>();
        strip = ground->addComponent<Controller>();
        frames(1);
    }
    // A copy of the heights, which later impacts do not change, so tests can hold it against a
    // second reading.
    std::vector<float> tops() const {
        std::vector<float> out;
        for (int k = 0; k < Controller::kColumns; ++k) out.push_back(strip->topAt(k));
        return out;
    }

    eng::GameObject* ground = nullptr;
    eng::EdgeCollider2D* edge = nullptr;
    eng::MeshFilter* filter = nullptr;
    Controller* strip = nullptr;
};

TEST_F(Terrain, TheStripIsBuiltWithAFlatBottomANoisyTopAndItsColliderAlongTheTop) {
    const eng::Mesh& mesh = *filter->sharedMesh;
    // 501 columns of two vertices each make 1002, and the 500 gaps between them take two triangles
    // each. Columns are 6.25 / 500 = 0.0125 apart; vertex 1000 is the bottom of the last one.
    ASSERT_EQ(mesh.vertices.size(), 1002u);
    EXPECT_EQ(mesh.indices.size(), 500u * 6);
    EXPECT_FLOAT_EQ(mesh.vertices[1000].x, 6.25f);
    float low = 10, high = -10;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Vertices come in pairs, bottom then top: an even index is on the flat bottom, an odd one
        // is the top of column i / 2.
        if (i % 2 == 0) {
            EXPECT_EQ(mesh.vertices[i].y, 0);
            continue;
        }
        low = std::min(low, mesh.vertices[i].y);
        high = std::max(high, mesh.vertices[i].y);
    }
    EXPECT_GE(low, 0.3f) << "three octaves of noise within [0, 1] never sink the top below its base";
    EXPECT_LE(high, 0.3f * (1 + 0.25f * 1.75f));
    EXPECT_GT(high - low, 0.02f) << "the top is not flat";
    const auto& points = edge->points();
    // The 501 tops plus a corner at height 0 at each end. The leading corner shifts the tops by
    // one, so point 7 is column 6, whose top is vertex 2 * 6 + 1 = 13; the edge runs 0.02 below
    // it.
    ASSERT_EQ(points.size(), 503u);
    EXPECT_EQ(points.front(), glm::vec2(0, 0));
    EXPECT_EQ(points.back(), glm::vec2(6.25f, 0));
    EXPECT_FLOAT_EQ(points[7].y, mesh.vertices[13].y - 0.02f);
}

// Depth follows a cosine that fades with distance. At the centre it is 0.32 / e = 0.118; eight
// columns away, 8 * 0.0125 = 0.1 or one width, it is about 0.041. At sixteen columns, two widths,
// cos(2) is negative and the ground rises.
TEST_F(Terrain, ACraterIsDeepestAtItsCentreAndImpactsAddUp) {
    const auto before = tops();
    const int centre = 200;  // x = 2.5
    strip->DoImpact(2.5f, 1);
    const auto once = tops();
    EXPECT_NEAR(before[centre] - once[centre], 0.32f / std::exp(1.0f), 1e-5f);
    // A column 0.1 away (one width) sinks by the profile there; far columns keep their height.
    EXPECT_NEAR(before[centre + 8] - once[centre + 8], 0.32f * std::cos(1.0f) / std::exp(1 / 2.25f + 1), 1e-5f);
    EXPECT_NEAR(once[0], before[0], 1e-6f);
    EXPECT_GT(once[centre + 16], before[centre + 16]) << "the rim rises a little past a quarter turn";
    // Half the strength at the same place adds half of the first change, so each column has moved
    // 1.5 times as far as after the first impact, whether it sank or rose.
    strip->DoImpact(2.5f, 0.5f);
    const auto twice = tops();
    for (int k : {centre - 10, centre, centre + 3, centre + 20})
        EXPECT_NEAR(before[k] - twice[k], 1.5f * (before[k] - once[k]), 1e-5f) << k;
    EXPECT_FLOAT_EQ(edge->points()[std::size_t(centre) + 1].y, twice[centre] - 0.02f) << "the collider follows";
}

// The distance is measured in widths, so a width of 0 would divide by zero and could spread NaN
// over the strip. Heights are compared exactly: not even rounding may touch them. The width is put
// back before the second case, so that only the depth is at 0 there.
TEST_F(Terrain, NoWidthOrNoDepthLeavesTheGroundAsItWas) {
    const auto before = tops();
    strip->impactWidth = 0;
    strip->DoImpact(3, 1);
    EXPECT_EQ(tops(), before);
    strip->impactWidth = 0.1f;
    strip->impactDepth = 0;
    strip->DoImpact(3, 1);
    EXPECT_EQ(tops(), before);
}

TEST_F(Terrain, ABallFallingOnTheStripDentsItUnderItAndOneRisingDoesNot) {
    struct Row {
        float vy;
        bool dents;
    };
    for (const Row row : {Row{-10, true}, Row{6, false}}) {
        SCOPED_TRACE(row.vy);
        // Taken anew for each row, because the crater of the falling ball stays in the ground for
        // the next one.
        const auto before = tops();
        auto* ball = make("ball");
        // Rising balls start below the top, inside the strip, and meet the edge from beneath.
        ball->transform().setPosition({3, row.vy < 0 ? 0.6f : 0.05f, 0});
        auto* body = ball->addComponent<eng::Rigidbody2D>();
        // Without gravity the ball meets the edge at the speed it was given, which the expected
        // depth depends on.
        body->setGravityScale(0);
        ball->addComponent<eng::CircleCollider2D>()->setRadius(0.1f);
        frames(1);
        body->setVelocity({0, row.vy});
        for (int i = 0; i < 30; ++i) frames(1);
        const auto after = tops();
        // 3 / 0.0125 = 240. A second crater from the same landing would bring the depth to about
        // 0.236, far outside the tolerance below.
        const int under = 240;  // x = 3
        if (row.dents) {
            // One landing across several of the edge's segments presses one
            // crater: 10 units per second make 0.368 x 0.32 = 0.118 deep.
            EXPECT_NEAR(before[under] - after[under], 0.118f, 0.02f);
        } else {
            EXPECT_EQ(after, before);
        }
        engine().destroyImmediate(ball);
        frames(1);
    }
}

}  // namespace
