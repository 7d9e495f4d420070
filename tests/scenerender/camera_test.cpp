// Cameras: screen and world points, the main camera and the main view,
// drawing by depth with viewports and clear colours, screenshots.
#include "scene_render_fixture.h"

#include "engine/render/components/camera.h"
#include "engine/render/components/sprite_renderer.h"

#include <filesystem>
#include <vector>

namespace scenerender {
namespace {

using eng::Camera;
using CameraTest = SceneRenderFixture;

// Cameras are placed through this helper and then checked in two ways: by asking for points, order
// and the main view, which needs no graphics, and by reading pixels, which is skipped without a GL
// context. The size passed in is half the visible height in world units, and the expected pixel
// positions are derived from it. Camera lists answer at once, while the engine's main view is read
// after a frame has run.
Camera* addCamera(eng::GameObject* o, glm::vec3 pos, float size) {
    o->transform().setPosition(pos);
    auto* c = o->addComponent<Camera>();
    c->orthographicSize = size;
    return c;
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripThroughAnOffsetCamera) {
    Camera* cam = addCamera(make("cam"), {3, -1, -10}, 2.0f);
    // 256 px show 4 world units: the screen centre is the camera's x, y.
    const glm::vec3 centre = cam->screenToWorld({128, 128}, 10);
    EXPECT_NEAR(centre.x, 3.0f, 1e-4f);
    EXPECT_NEAR(centre.y, -1.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
    // Screen y grows upwards, so {0, 256} is the top left corner: 3 - 2 = 1 and -1 + 2 = 1.
    const glm::vec3 corner = cam->screenToWorld({0, 256});
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    // At 64 pixels per unit, the point lies 1.5 units right of the camera and 1 above it, giving
    // 224 and 192.
    const glm::vec2 back = cam->worldToScreen({4.5f, 0.0f, 0});
    EXPECT_NEAR(back.x, 128 + 1.5f * 64, 1e-3f);
    EXPECT_NEAR(back.y, 128 + 1.0f * 64, 1e-3f);
    // Pixel 64 is one unit left of the centre, so the ray starts at x = 2 and runs along +z.
    const eng::Ray ray = cam->rayThrough({64, 64});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(ray.origin.x, 2.0f, 1e-4f);
}

TEST_F(CameraTest, MainViewFollowsTheTaggedCameraElseTheFirst) {
    Camera* first = addCamera(make("first"), {1, 0, -10}, 3.0f);
    eng::GameObject* mainObj = make("main");
    Camera* tagged = addCamera(mainObj, {-2, 5, -10}, 7.0f);
    // The main view is brought up to date by running a frame, so one is needed after each change.
    frames(1);
    EXPECT_EQ(render->mainCamera(engine()), first);
    EXPECT_FLOAT_EQ(engine().mainView().orthographicSize, 3.0f);

    mainObj->setTag("MainCamera");
    frames(1);
    EXPECT_EQ(Camera::main(engine()), tagged);
    EXPECT_FLOAT_EQ(engine().mainView().position.x, -2.0f);
    EXPECT_FLOAT_EQ(engine().mainView().orthographicSize, 7.0f);
    EXPECT_EQ(engine().mainView().screenSize, glm::vec2(kSize, kSize));

    // A disabled main camera hands over to the next one.
    tagged->setEnabled(false);
    frames(1);
    EXPECT_EQ(render->mainCamera(engine()), first);
    EXPECT_FLOAT_EQ(engine().mainView().position.x, 1.0f);
}

TEST_F(CameraTest, CamerasFollowDepthAndTheTreeFromFrameToFrame) {
    Camera* a = addCamera(make("a"), {0, 0, -10}, 1.0f);
    Camera* b = addCamera(make("b"), {0, 0, -10}, 1.0f);
    using List = std::vector<Camera*>;
    EXPECT_EQ(render->cameras(engine()), (List{a, b}));  // equal depths: tree order
    a->depth = 2;
    EXPECT_EQ(render->cameras(engine()), (List{b, a}));
    Camera* c = addCamera(make("c"), {0, 0, -10}, 1.0f);
    c->depth = 1;
    EXPECT_EQ(render->cameras(engine()), (List{b, c, a}));
    b->gameObject().setActive(false);
    EXPECT_EQ(render->cameras(engine()), (List{c, a}));
    // The list is now c, a by depth, yet a is the main camera: with no tag, tree order decides,
    // not depth.
    EXPECT_EQ(render->mainCamera(engine()), a);
    engine().destroy(a);
    EXPECT_EQ(render->cameras(engine()), (List{c}));
    EXPECT_EQ(render->mainCamera(engine()), c);
}

TEST_F(CameraTest, CamerasDrawByDepthIntoTheirViewports) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    // Added first but deeper: drawn last, over the left half only.
    Camera* overlay = addCamera(make("overlay"), {100, 0, -10}, 2.56f);
    overlay->depth = 1;
    overlay->rect = {0, 0, 0.5f, 1};
    overlay->backgroundColor = {0, 0, 1, 1};
    Camera* world = addCamera(make("world"), {0, 0, -10}, 2.56f);
    world->backgroundColor = {1, 0, 0, 1};
    auto* disc = make("disc")->addComponent<eng::SpriteRenderer>();
    disc->sprite = "disc_green";
    disc->gameObject().transform().setPosition({1.0f, 0, 0});

    const eng::Image image = shot();
    EXPECT_TRUE(eng::test::near(image.at(20, 128), {0, 0, 255, 255}));          // overlay's clear
    EXPECT_TRUE(eng::test::near(image.at(240, 20), {255, 0, 0, 255}));          // world's clear
    // The disc's centre falls on pixel 178, in the right half that the overlay does not cover.
    EXPECT_TRUE(eng::test::near(image.at(128 + 50, 128), {40, 200, 60, 255}));  // the disc at x = 1
}

TEST_F(CameraTest, ScreenshotWritesTheFrame) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    addCamera(make("cam"), {0, 0, -10}, 5)->backgroundColor = {0, 1, 0, 1};
    const std::string path = (std::filesystem::temp_directory_path() / "scenerender_shot.png").string();
    // A file from an earlier run would let the loading below succeed even if nothing had been
    // written.
    std::filesystem::remove(path);
    ASSERT_TRUE(render->screenshot(engine(), path));
    auto loaded = eng::Image::loadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, kSize);
    EXPECT_TRUE(eng::test::near(loaded->at(5, 5), {0, 255, 0, 255}));
    std::filesystem::remove(path);
    // The folder does not exist, so a failed write must come back as false.
    EXPECT_FALSE(render->screenshot(engine(), "/no/such/folder/shot.png"));
}

}  // namespace
}  // namespace scenerender
