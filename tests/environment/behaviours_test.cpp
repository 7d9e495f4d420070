// Decorations that tint, pop and fly into the toy box.
#include "engine/core/game_object.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/material.h"
#include "game/environment/color_changer.h"
#include "game/environment/parabolic.h"
#include "game/environment/soap_script.h"
#include "tests/support/test_engine.h"

#include <memory>

namespace {

// Runs three decorations in a live engine: a tint spread over sprite renderers, a bubble that pops
// under the pointer, and a toy that flies to a box. Each test builds its objects first, then wakes
// them or runs frames before looking at colours, scales or positions. Flight's helper places the
// box before the toy, runs a frame and only then launches.
class Behaviours : public test::EngineFixture {};

TEST_F(Behaviours, TintingColoursEachRendererFoundAtTheStartAndLeavesASharedMaterialAlone) {
    auto shared = std::make_shared<eng::Material>();
    auto* toy = make("toy");
    // Kept inactive while it is built, so the tint wakes with its colour set and both renderers
    // already in place.
    toy->setActive(false);
    auto* own = toy->addComponent<eng::SpriteRenderer>();
    auto* child = make("wheel", toy)->addComponent<eng::SpriteRenderer>();
    // One material serves these two and the neighbour outside the toy, so a tint written to the
    // material instead of the renderers would show on all three.
    own->material = child->material = shared;
    auto* tint = toy->addComponent<game::ColorChanger>();
    tint->childrenColor = eng::Color{1, 0, 0, 1};
    auto* neighbour = make("neighbour")->addComponent<eng::SpriteRenderer>();
    neighbour->material = shared;
    toy->setActive(true);

    EXPECT_EQ(own->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(child->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(shared->colour(), glm::vec4(1)) << "the shared material is not tinted";
    EXPECT_EQ(neighbour->color, eng::Color::white());

    auto* late = make("late", toy)->addComponent<eng::SpriteRenderer>();
    tint->ChangeColor(eng::Color{0, 0, 1, 1});
    EXPECT_EQ(child->color, (eng::Color{0, 0, 1, 1}));
    EXPECT_EQ(late->color, eng::Color::white()) << "only the renderers found when it was made";
}

TEST_F(Behaviours, ABubblePopsOnceWhenThePointerFirstPassesOverIt) {
    eng::installPhysics3D(engine());
    auto* cam = make("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<eng::Camera>();
    auto* bubble = make("bubble");
    bubble->addComponent<eng::SphereCollider>();
    auto* soap = bubble->addComponent<game::SoapScript>();
    auto* sprite = make("sprite", bubble);
    sprite->addComponent<eng::SpriteRenderer>();
    frames(2);
    ASSERT_EQ(soap->bubbleSprite.get(), sprite);
    // Before the pop the sprite is scaled to nothing, so its later size comes from the pop alone.
    EXPECT_EQ(sprite->transform().localScale(), glm::vec3(0));

    const glm::vec2 over = screenPointOf("bubble");
    // The second pass comes after the pop and must change nothing: the log line below is counted
    // once, not twice.
    for (int pass = 0; pass < 2; ++pass) {
        // The pointer leaves for the corner first, so that each pass enters the bubble afresh.
        engine().input().mouseMove({0, 0});
        frames(2);
        engine().input().mouseMove(over);
        frames(2);
    }
    EXPECT_TRUE(soap->popped());
    EXPECT_EQ(log.count("active false"), 1u);
    EXPECT_FALSE(bubble->getComponent<eng::SphereCollider>()->enabled());
    seconds(0.7f);
    const float r = sprite->transform().localScale().x;
    EXPECT_GE(r, 0.4f);
    // Between 0.4 and 0.55, the upper bound being a tenth over 0.5; half a second later the scale
    // must have grown from whatever was read here.
    EXPECT_LE(r, 0.5f * 1.1f);
    seconds(0.5f);
    EXPECT_GT(sprite->transform().localScale().x, r) << "pulsing";
}

class Flight : public test::EngineFixture {
protected:
    game::Parabolic* toy(glm::vec3 from, glm::vec3 box) {
        make("toybox")->transform().setPosition(box);
        auto* o = make("toy");
        o->transform().setPosition(from);
        o->addComponent<eng::SpriteRenderer>();
        auto* p = o->addComponent<game::Parabolic>();
        // A component starts in its first frame, so this one runs before the launch.
        frames(1);
        p->MoveToBag();
        return p;
    }
};

TEST_F(Flight, TheArcRisesAboveTheLineHalfwayAndEndsInTheBox) {
    game::Parabolic* p = toy({-4, 0, 0}, {4, 2, 0});
    eng::GameObject* o = &p->gameObject();
    EXPECT_EQ(o->getComponent<eng::SpriteRenderer>()->sortingOrder, 3);
    float highestAboveLine = 0;
    for (int i = 0; i < 120 && engine().find("toy") != nullptr; ++i) {
        frames(1);
        // The frame just run may have removed the toy, and o would then dangle; the lookup by name
        // is made before o is read again.
        if (engine().find("toy") == nullptr) break;
        const glm::vec3 at = o->transform().position();
        // The straight line from (-4, 0) to (4, 2) has height (x + 4) / 8 * 2. Halfway, at x = 0,
        // that is 1, so a toy at y = 2 there is 1 above it.
        highestAboveLine = std::max(highestAboveLine, at.y - (at.x + 4) / 8 * 2);
    }
    EXPECT_NEAR(highestAboveLine, 1, 0.02f);
    EXPECT_EQ(engine().find("toy"), nullptr) << "removed in the box";
}

TEST_F(Flight, AToyAtTheBoxesXFliesStraightInAndOneAtAnotherDepthNeverArrives) {
    game::Parabolic* straight = toy({4, -3, 0}, {4, 2, 0});
    frames(1);
    EXPECT_EQ(straight->gameObject().transform().position().x, 4);
    EXPECT_GT(straight->gameObject().transform().position().y, -3);
    seconds(1);
    EXPECT_EQ(engine().find("toy"), nullptr);

    // The helper makes another toybox, so the old one goes at once, leaving a single object of
    // that name.
    engine().destroyImmediate(engine().find("toybox"));
    game::Parabolic* deep = toy({-4, 0, 5}, {4, 2, 0});
    seconds(2);
    ASSERT_NE(engine().find("toy"), nullptr);
    // It reaches the box's x and y but keeps its own depth of 5, and so is not removed. The
    // assertion before this line also shows that deep still points at a living toy.
    EXPECT_EQ(deep->gameObject().transform().position(), glm::vec3(4, 2, 5));
}

}  // namespace
