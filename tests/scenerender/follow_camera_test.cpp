// The follow camera: framing the target at a screen point, easing in over
// its damping, zoom through its orthographic size (and tweens of it), and
// which follow camera is the active one.
#include "scene_render_fixture.h"

#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/render_tweens.h"
#include "engine/timing/tween_service.h"

namespace scenerender {
namespace {

using eng::FollowCamera;

class FollowCameraTest : public SceneRenderFixture {
protected:
    void SetUp() override {
        SceneRenderFixture::SetUp();
        cameraObject = make("Main Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->transform().setPosition({0, 0, -10});
        camera = cameraObject->addComponent<eng::Camera>();
        player = make("player");
        player->transform().setPosition({3, 2, 0});
    }
    FollowCamera* addFollow(const std::string& name) {
        auto* f = make(name)->addComponent<FollowCamera>();
        f->target = player;
        return f;
    }
    eng::GameObject* cameraObject = nullptr;
    eng::Camera* camera = nullptr;
    eng::GameObject* player = nullptr;
};

TEST_F(FollowCameraTest, FramesTheTargetAtItsScreenPointAndKeepsDepth) {
    FollowCamera* f = addFollow("vcam");
    f->orthographicSize = 4;
    f->screenY = 0.7f;
    f->damping = 0;
    frames(1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
    const glm::vec2 onScreen = camera->worldToScreen(player->transform().position());
    EXPECT_NEAR(onScreen.x, kSize * 0.5f, 1e-3f);
    EXPECT_NEAR(onScreen.y, kSize * 0.7f, 1e-3f);
    EXPECT_FLOAT_EQ(cameraObject->transform().position().z, -10);
    // The engine's main view follows within the same frame's end.
    frames(1);
    EXPECT_NEAR(engine().mainView().worldToScreen(player->transform().position()).y, kSize * 0.7f, 1e-3f);
}

TEST_F(FollowCameraTest, DampingEasesInWhateverTheFrameRate) {
    FollowCamera* f = addFollow("vcam");
    f->damping = 0.5f;
    // The same half second at 60 and at 20 frames a second ends in the same place.
    engine().runFor(0.5f, 1.0f / 60.0f);
    const float at60 = cameraObject->transform().position().x;
    cameraObject->transform().setPosition({0, 0, -10});
    engine().runFor(0.5f, 1.0f / 20.0f);
    const float at20 = cameraObject->transform().position().x;
    EXPECT_GT(at60, 1.5f);  // most of the way to 3 (1 - e^-1 of it)
    EXPECT_LT(at60, 2.2f);
    EXPECT_NEAR(at60, at20, 0.05f);
    // A target destroyed mid-follow: the camera stays where it is.
    engine().destroy(player);
    frames(1);
    const glm::vec3 stayed = cameraObject->transform().position();
    frames(5);
    EXPECT_EQ(cameraObject->transform().position(), stayed);
}

TEST_F(FollowCameraTest, ZoomTweensThroughTheOrthographicSize) {
    FollowCamera* f = addFollow("vcam");
    f->orthographicSize = 4;
    eng::tweenOrthographicSize(engine().tweens(), *f, 3.5f, 1.5f).ease(eng::Ease::InOutQuad);
    seconds(0.75f);
    EXPECT_NEAR(camera->orthographicSize, 3.75f, 0.05f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.5f);
}

TEST_F(FollowCameraTest, TheActiveOneIsTheLatestEnabledOfItsOwnEngine) {
    EXPECT_EQ(FollowCamera::active(engine()), nullptr);
    FollowCamera* a = addFollow("a");
    FollowCamera* b = addFollow("b");
    EXPECT_EQ(FollowCamera::active(engine()), b);
    b->setEnabled(false);
    EXPECT_EQ(FollowCamera::active(engine()), a);

    // Another engine's follow camera takes charge there only.
    eng::Engine other(config());
    auto* elsewhere = other.createObject("vcam")->addComponent<FollowCamera>();
    EXPECT_EQ(FollowCamera::active(other), elsewhere);
    EXPECT_EQ(FollowCamera::active(engine()), a);

    engine().destroy(&a->gameObject());
    frames(1);
    EXPECT_EQ(FollowCamera::active(engine()), nullptr);
    EXPECT_EQ(FollowCamera::active(other), elsewhere);
}

}  // namespace
}  // namespace scenerender
