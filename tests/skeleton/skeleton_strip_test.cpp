// Renders the characters with the real renderer, headless: a strip of walk
// frames of the general and the horse, and the general riding, saved to
// skeleton_output/walk_strip.png for a look. Checks that every cell shows a
// character and that the walk moves from frame to frame.
#include "engine/core/transform.h"
#include "engine/render/render_device.h"
#include "tests/skeleton/skeleton_test_data.h"
#include "tests/support/test_engine.h"

#include <filesystem>

namespace {

using eng::SkeletonAnimation;

constexpr int kCells = 6;
constexpr float kCellWidth = 2.56f;  // metres
constexpr int kWidth = 1536;
constexpr int kHeight = 768;
constexpr float kOrthoSize = 3.84f;  // half the height in metres
constexpr float kGeneralFeetY = 1.0f;
constexpr float kHorseFeetY = -3.2f;
constexpr float kHorseShift = 0.2f;  // the horse is longer than a cell
const glm::vec4 kSky{0.75f, 0.91f, 1.0f, 1.0f};

class SkeletonStripTest : public test::EngineFixture {
protected:
    SkeletonAnimation* character(const std::string& skeleton, const std::string& animation, glm::vec2 at,
                                 const std::string& skin = "") {
        auto* a = make(skeleton)->addComponent<SkeletonAnimation>();
        a->skeletonName = skeleton;
        a->skin = skin;
        a->animationName = animation;
        a->transform().setPosition({at, 0});
        return a;
    }
    float cellX(int i) const {
        return -kWidth / 2.0f / (kHeight / 2.0f) * kOrthoSize + kCellWidth * (i + 0.5f) - kHorseShift;
    }
};

TEST_F(SkeletonStripTest, WalkFramesOfTheGeneralAndTheHorse) {
    eng::RenderConfig config;
    config.headless = true;
    config.width = kWidth;
    config.height = kHeight;
    config.assetFolder = GAME_ASSET_DIR;
    auto device = eng::RenderDevice::create(config);
    if (!device || device->isNull()) GTEST_SKIP() << "no GL context here";
    if (!std::filesystem::exists(std::filesystem::path(GAME_ASSET_DIR) / "textures/characters/general/head.png"))
        GTEST_SKIP() << "textures not built";

    std::vector<SkeletonAnimation*> all;
    constexpr float kWalkSeconds = 0.8f;  // the general's walk cycle
    for (int i = 0; i < kCells; ++i) {
        auto* g = character("general", "walk", {cellX(i), kGeneralFeetY});
        auto* h = character("horse", i + 1 < kCells ? "walk" : "idle", {cellX(i), kHorseFeetY});
        g->current(0)->trackTime = kWalkSeconds * static_cast<float>(i) / kCells;
        h->current(0)->trackTime = 1.0f * static_cast<float>(i) / kCells;
        all.push_back(g);
        all.push_back(h);
    }
    // The last cell: the general in the saddle.
    auto* horse = all.back();
    horse->applyNow();
    const glm::vec2 saddle = *horse->boneWorldPosition("saddle");
    auto* rider = character("general", "idle", saddle - glm::vec2(0, 0.74f), "mounted");
    rider->sortingOrder = 1;
    all.push_back(rider);
    for (auto* a : all) a->applyNow();

    std::vector<eng::SpriteDraw> draws;
    for (auto* a : all) a->collectDraws(draws);
    const float aspect = static_cast<float>(kWidth) / kHeight;
    eng::CameraView view;
    view.viewProjection = eng::CameraView::orthographic({0, 0}, kOrthoSize, aspect);
    view.clearColour = kSky;
    device->beginFrame(kSky);
    for (const auto& d : draws) device->drawSprite(d);
    device->renderPass(view);
    eng::Image image = device->readPixels();
    device->endFrame();
    std::filesystem::create_directories("skeleton_output");
    ASSERT_TRUE(image.savePng("skeleton_output/walk_strip.png"));

    // Every cell shows something other than sky, and walk frames differ.
    const int cellPx = static_cast<int>(kCellWidth / (2 * kOrthoSize) * kHeight);
    auto cellSignature = [&](int cell, int y0, int y1) {
        std::vector<glm::u8vec4> px;
        int ink = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = cell * cellPx; x < (cell + 1) * cellPx; x += 2) {
                const auto p = image.at(x, y);
                px.push_back(p);
                ink += std::abs(p.r - 191) + std::abs(p.b - 255) > 40;
            }
        return std::make_pair(ink, px);
    };
    for (int row = 0; row < 2; ++row) {
        const int y0 = row == 0 ? 0 : kHeight / 2, y1 = row == 0 ? kHeight / 2 : kHeight;
        for (int i = 0; i < kCells; ++i) {
            auto [ink, px] = cellSignature(i, y0, y1);
            EXPECT_GT(ink, 500) << "row " << row << " cell " << i << " is empty";
            if (i > 0 && i + 1 < kCells) {
                EXPECT_NE(px, cellSignature(i - 1, y0, y1).second) << "frame " << i;
            }
        }
    }
}

}  // namespace
