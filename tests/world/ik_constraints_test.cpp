// A bone that follows the pointer: it reaches a point within its reach, the
// mirror of the character included, and rests while the pointer is at the
// character's mouth.
#include "game/world/ik_constraints.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/components/camera.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/support/test_engine.h"

namespace {

// A head ("BOCA") a unit above the root and a hand on the root itself.
constexpr const char* kCharacter = R"({
  "skeleton": {"pixelsPerUnit": 100},
  "bones": [{"name": "root"}, {"name": "BOCA", "parent": "root", "y": 100}, {"name": "hand", "parent": "root"}],
  "slots": [], "skins": {"default": {}}, "animations": {}})";

class IKConstraintsTest : public test::EngineFixture {
protected:
    // The character at x, mirrored or not, and a camera `depth` in front of the world.
    game::IKConstraints& build(float x, bool mirrored, float depth) {
        eng::GameObject* cam = make("cam");
        cam->transform().setPosition({0, 0, -depth});
        camera = cam->addComponent<eng::Camera>();
        camera->orthographicSize = 5;
        character = make("character");
        character->transform().setPosition({x, 0, 0});
        character->transform().setLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
        skeleton = character->addComponent<eng::SkeletonAnimation>();
        skeleton->setSkeletonData(eng::SkeletonJson::parse(kCharacter, "character.json", nullptr));
        auto* ik = character->addComponent<game::IKConstraints>();
        ik->boneName = "hand";
        ik->camera = camera;
        return *ik;
    }
    void pointAt(glm::vec3 world) {
        engine().input().mouseMove(camera->worldToScreen(world));
        frames(1);
    }
    glm::vec2 hand() { return skeleton->boneWorldPosition("hand").value_or(glm::vec2(-99)); }

    eng::Camera* camera = nullptr;
    eng::GameObject* character = nullptr;
    eng::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(IKConstraintsTest, TheBoneReachesThePointerOnEitherSide) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        TearDown();
        SetUp();
        build(1, mirrored, 10);
        frames(1);
        pointAt({2.5f, -0.5f, 0});
        EXPECT_NEAR(hand().x, 2.5f, 1e-3f);
        EXPECT_NEAR(hand().y, -0.5f, 1e-3f);
    }
}

TEST_F(IKConstraintsTest, NearTheMouthTheBoneKeepsItsLastPlace) {
    build(0, false, 0);  // a camera in the world's plane, so depth adds nothing
    frames(1);
    pointAt({2, 0, 0});
    ASSERT_NEAR(hand().x, 2, 1e-3f);
    pointAt({0.5f, 1.2f, 0});  // 0.54 from "BOCA"
    EXPECT_NEAR(hand().x, 2, 1e-3f);
    EXPECT_NEAR(hand().y, 0, 1e-3f);
}

}  // namespace
