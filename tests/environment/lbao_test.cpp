// The occlusion effect's passes, its settings as the material hears them,
// and how a scene's effect is found.
#include "game/environment/lbao.h"
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"
#include "engine/render/material.h"
#include "game/environment/environment_names.h"
#include "tests/support/test_engine.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace names = game::environment_names;

// Writes each request of a frame as a short line: "take 320x180 as 0",
// "0 S>0", "1 0>1", "copy S>D", "blur 0", "drop 1".
class Recorder final : public game::LBAO::Frame {
public:
    std::vector<std::string> lines;
    // Images taken and not yet dropped. Zero after a frame shows only that takes and drops
    // balance; which image was dropped is checked by the lines themselves.
    int held = 0;

    // Ids count up from 0 and are not reused after a drop, so "drop 1" can only mean the second
    // image taken. A new Recorder starts from 0 again, and the expected lines rely on that.
    int acquire(glm::ivec2 size) override {
        const int id = next_++;
        ++held;
        lines.push_back(fmt::format("take {}x{} as {}", size.x, size.y, id));
        return id;
    }
    void release(int image) override {
        --held;
        lines.push_back(fmt::format("drop {}", image));
    }
    void pass(int from, int to, int pass) override {
        lines.push_back(fmt::format("{} {}>{}", pass, name(from), name(to)));
    }
    void copy(int from, int to) override { lines.push_back(fmt::format("copy {}>{}", name(from), name(to))); }
    void setBlurTexture(int image) override { lines.push_back(fmt::format("blur {}", image)); }

private:
    // The two fixed ends of the frame are tested first and become letters; what is left is an id
    // handed out by acquire, written as its number.
    static std::string name(int image) {
        return image == kSource ? "S" : image == kDestination ? "D" : std::to_string(image);
    }
    int next_ = 0;
};

class Occlusion : public test::EngineFixture {
protected:
    // Makes a new object with the camera in place before the effect is added. Tests that want an
    // effect without a camera have to build the object themselves.
    game::LBAO* effectOn(const std::string& name) {
        auto* cam = make(name);
        cam->addComponent<eng::Camera>();
        return cam->addComponent<game::LBAO>();
    }
};

// Without blur, pass 0 goes straight to the destination, or through one smaller image and then out
// with pass 0 again. With blur, passes 1 and 2 go from image 0 to 1 and back, so the result ends
// in image 0, which is set as the blur texture before pass 3 draws the source to the destination.
// Both images are held until that last pass is done.
TEST_F(Occlusion, ThePassesFollowTheDownsamplingAndTheBlur) {
    using Lines = std::vector<std::string>;
    struct Row {
        int downsampling;
        bool blur;
        // The picture's size, divided by the downsampling in whole numbers: 641x361 by 2 gives
        // 320x180, the odd pixel being dropped.
        glm::ivec2 size;
        Lines expected;
    };
    const Row rows[] = {
        {1, false, {640, 360}, {"0 S>D"}},
        {2, false, {640, 360}, {"take 320x180 as 0", "0 S>0", "0 0>D", "drop 0"}},
        {1,
         true,
         {640, 360},
         {"take 640x360 as 0", "0 S>0", "take 640x360 as 1", "1 0>1", "2 1>0", "blur 0", "3 S>D", "drop 1", "drop 0"}},
        {2,
         true,
         {641, 361},
         {"take 320x180 as 0", "0 S>0", "take 320x180 as 1", "1 0>1", "2 1>0", "blur 0", "3 S>D", "drop 1", "drop 0"}},
        // Below 1 counts as 1; a divisor past the picture's size still leaves a pixel.
        {0, false, {640, 360}, {"0 S>D"}},
        {-3,
         true,
         {8, 8},
         {"take 8x8 as 0", "0 S>0", "take 8x8 as 1", "1 0>1", "2 1>0", "blur 0", "3 S>D", "drop 1", "drop 0"}},
        {1000, false, {640, 360}, {"take 1x1 as 0", "0 S>0", "0 0>D", "drop 0"}},
    };
    // One effect serves all the rows, so each row sets both fields and nothing carries over from
    // the row before. UpdateMaterialProperties is not called between rows: the choice of passes
    // follows the fields directly, unlike the values in the material.
    game::LBAO* effect = effectOn("cam");
    ASSERT_NE(effect->mat, nullptr) << "the material loads from Materials/LBAO";
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("downsampling {}, blur {}", row.downsampling, row.blur));
        effect->downsampling = row.downsampling;
        effect->blur = row.blur;
        Recorder frame;
        effect->renderFrame(frame, row.size);
        EXPECT_EQ(frame.lines, row.expected);
        EXPECT_EQ(frame.held, 0) << "every image goes back to the pool";
    }
}

TEST_F(Occlusion, WithoutAMaterialThePictureIsCopiedAsItIs) {
    game::LBAO* effect = effectOn("cam");
    // The material is already loaded once effectOn returns, so it has to be taken away afterwards
    // to reach this case. The single copy line also shows that no image is taken on this path.
    effect->mat.reset();
    Recorder frame;
    effect->renderFrame(frame, {64, 64});
    EXPECT_EQ(frame.lines, std::vector<std::string>{"copy S>D"});
}

TEST_F(Occlusion, SettingsReachTheMaterialOnlyThroughTheUpdate) {
    game::LBAO* effect = effectOn("cam");
    // Bound once and read to the end of the test, so the later checks also need the update to
    // write into this same material and not put another in its place.
    const eng::Material& m = *effect->mat;
    EXPECT_FLOAT_EQ(m.getFloat(eng::Material::propertyId(names::kLumaProtect)), 0.9f);
    EXPECT_FLOAT_EQ(m.getFloat(eng::Material::propertyId(names::kBlurSpread)), 1) << "12 / 16 is raised to 1";
    EXPECT_EQ(m.getInt(eng::Material::propertyId(names::kSamples)), 8);
    const glm::vec4 d = m.getVector(eng::Material::propertyId(names::kDirection));
    // The direction arrives at unit length: both parts are 0.7071 in size, and 0.5 + 0.5 = 1.
    EXPECT_NEAR(d.x, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(d.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_TRUE(m.isKeywordEnabled(names::kLbaoBlurOn));
    EXPECT_FALSE(m.isKeywordEnabled(names::kLbaoDebugOn));

    // Plain field writes. The next two checks read the material before the update and must still
    // find the old radius and keyword.
    effect->radius = 40;
    effect->showAO = true;
    effect->blur = false;
    effect->direction = {0, 0};
    EXPECT_FLOAT_EQ(m.getFloat(eng::Material::propertyId(names::kRadius)), 12) << "not yet";
    EXPECT_FALSE(m.isKeywordEnabled(names::kLbaoDebugOn));
    effect->UpdateMaterialProperties();
    EXPECT_FLOAT_EQ(m.getFloat(eng::Material::propertyId(names::kRadius)), 40);
    // The spread is the radius over 16: 40 / 16 = 2.5, above the floor of 1 that held the default
    // 12 / 16 = 0.75.
    EXPECT_FLOAT_EQ(m.getFloat(eng::Material::propertyId(names::kBlurSpread)), 2.5f);
    EXPECT_TRUE(m.isKeywordEnabled(names::kLbaoDebugOn));
    EXPECT_FALSE(m.isKeywordEnabled(names::kLbaoBlurOn));
    // A zero direction has no length to divide by; scaling it to unit length like the default
    // would put NaN in the material.
    EXPECT_EQ(m.getVector(eng::Material::propertyId(names::kDirection)), glm::vec4(0)) << "zero stays zero";

    // Enabling again pushes the settings too.
    effect->intensity = 0.8f;
    // No update is called here, so the new intensity can only reach the material through the
    // enabling.
    effect->setEnabled(false);
    effect->setEnabled(true);
    EXPECT_FLOAT_EQ(m.getFloat(eng::Material::propertyId(names::kIntensity)), 0.8f);
}

// The lookups that find nothing come first on purpose: a lookup that remembered its empty answer
// would miss the effect added later.
TEST_F(Occlusion, TheScenesEffectIsLookedForAgainWhileThereIsNone) {
    auto* plain = make("plain");
    plain->addComponent<eng::Camera>();
    EXPECT_EQ(game::LBAO::instance(engine()), nullptr);
    auto* aside = make("notACamera");
    aside->addComponent<game::LBAO>();
    EXPECT_EQ(game::LBAO::instance(engine()), nullptr) << "only cameras carry it";
    game::LBAO* effect = effectOn("cam");
    EXPECT_EQ(game::LBAO::instance(engine()), effect);
    // The effect goes with its object, so from here the pointer must not be followed. The lookup
    // has to notice the loss and not hand back the effect it found before.
    engine().destroyImmediate(&effect->gameObject());
    EXPECT_EQ(game::LBAO::instance(engine()), nullptr);
}

}  // namespace
