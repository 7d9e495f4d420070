// Device behaviour beyond single pictures: batching and statistics, missing
// resources, materials and shader variants, render targets and full-screen
// passes, quality, the null device and the phone (GLES) context.
#include "render_fixture.h"

#include "engine/render/shader_library.h"

#include <glm/gtc/matrix_transform.hpp>

#include <regex>
#include <set>

namespace eng::test {
namespace {

// A model matrix that only moves. The pixel checks below follow from the camera's scale of 50
// pixels per world unit with the origin at pixel 128: x = -1.2 lands on 128 - 60 = 68.
glm::mat4 at(float x, float y) { return glm::translate(glm::mat4(1.0f), {x, y, 0}); }

// Each name brings a texture of its own, which the batching cases depend on.
const char* const kDiscs[] = {"disc_red", "disc_green", "disc_blue", "ui/button_round"};

using RenderDeviceTest = RenderFixture;

TEST_F(RenderDeviceTest, BatchesConsecutiveDrawsThatShareATexture) {
    struct Case {
        const char* what;
        int sprites;
        int textures;
        bool orderByTexture;  // each texture on its own order in layer
        int expectedCalls;
    };
    // Draws merge only while neighbours in sorted order share a texture. With 400 sprites over
    // four textures, sorting by order leaves four runs and so four calls.
    const Case cases[] = {
        {"grouped by order", 400, 4, true, 4},
        {"one texture", 300, 1, false, 1},
        // Equal keys keep submission order, so interleaved textures cannot merge.
        {"interleaved, same order", 40, 4, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->beginFrame();
        for (int i = 0; i < c.sprites; ++i) {
            // Textures take turns: sprites 0, 1, 2, 3, 4 use textures 0, 1, 2, 3, 0. Neighbours
            // with equal keys then never match, which gives 40 calls for 40 sprites.
            const int t = i % c.textures;
            device->drawSprite(
                {.spriteName = kDiscs[t], .model = at(0.01f * i - 2, 0), .sort = {0, c.orderByTexture ? t : 0}});
        }
        device->renderPass(worldCamera());
        device->endFrame();
        EXPECT_EQ(device->lastFrameStats().drawCalls, c.expectedCalls);
        // The number of quads does not depend on batching, so this shows that no sprite was lost
        // in a merge.
        EXPECT_EQ(device->lastFrameStats().quads, c.sprites);
    }
}

TEST_F(RenderDeviceTest, TextsShareOneAtlasDrawCall) {
    device->beginFrame();
    for (int i = 0; i < 20; ++i) {
        TextDraw t{.text = i % 2 == 0 ? "Hola" : "<b>Adiós</b>", .pixelSize = static_cast<float>(12 + i)};
        t.model = at(0, 0.2f * i);
        t.unitsPerPixel = 0.01f;
        // The texts lie on layer 1 and the disc on layer 0, so the disc cannot split the run of
        // texts: one call for the disc and one for all twenty texts.
        t.sort = {1, 0};
        device->drawText(t);
    }
    device->drawSprite({.spriteName = "disc_red", .sort = {0, 0}});
    device->renderPass(worldCamera());
    device->endFrame();
    // Regular and bold glyphs of every size live in the same atlas texture.
    EXPECT_EQ(device->lastFrameStats().drawCalls, 2);
}

TEST_F(RenderDeviceTest, MeasuresAndWrapsText) {
    TextDraw t{.text = "Comprensión de consignas", .pixelSize = 20};
    const glm::vec2 one = device->measureText(t);
    EXPECT_GT(one.x, 150);
    EXPECT_GT(one.y, 15);
    // Sixty percent of the single-line width is too narrow for one line but enough for two, so the
    // height should double.
    t.wrapWidth = one.x * 0.6f;
    const glm::vec2 wrapped = device->measureText(t);
    EXPECT_LE(wrapped.x, t.wrapWidth);
    EXPECT_NEAR(wrapped.y, one.y * 2, 2);
    t.text = "a\nb\nc";
    EXPECT_NEAR(device->measureText(t).y, one.y * 3, 3);
    t.text = "<size=40>A</size>";
    // Zero turns wrapping off; the width set earlier would otherwise still apply. The size tag
    // doubles the base size of 20, so the line must be clearly taller.
    t.wrapWidth = 0;
    EXPECT_GT(device->measureText(t).y, one.y * 1.5f);
}

TEST_F(RenderDeviceTest, MissingResourcesShowPlaceholdersAndLogOnce) {
    LogCapture log;
    auto material = std::make_shared<Material>("no_such_shader");
    const Image image = frame([&] {
        // Each missing item is asked for three times in one frame, so a message logged per draw
        // would give a count of 3 instead of 1.
        for (int i = 0; i < 3; ++i) {
            device->drawSprite({.spriteName = "not_in_manifest", .model = at(-1.2f, 0)});
            device->drawSprite({.spriteName = "no_file_here", .model = at(1.2f, 0)});
            device->drawSprite({.spriteName = "disc_red", .model = at(0, -1.5f), .material = material});
            TextDraw t{.text = "¡Hola!", .font = "NoSuchFont"};
            t.unitsPerPixel = 0.01f;
            device->drawText(t);
        }
        // Both slash styles must find the same texture, and its miss is logged once, under the
        // forward-slash name.
        EXPECT_EQ(device->texture("textures/missing.png"), device->texture("textures\\missing.png"));
    });
    EXPECT_EQ(log.count("'not_in_manifest'"), 1u);
    EXPECT_EQ(log.count("'no_file_here'"), 1u);
    EXPECT_EQ(log.count("'no_such_shader'"), 1u);
    EXPECT_EQ(log.count("'NoSuchFont'"), 1u);
    EXPECT_EQ(log.count("'textures/missing.png'"), 1u);
    // The placeholder is a magenta and white checker; 64 px at density 2 and ppu 100.
    const Sprite* missing = device->sprite("not_in_manifest");
    EXPECT_TRUE(missing->placeholder);
    EXPECT_FLOAT_EQ(missing->worldSize().x, 0.32f);
    int magenta = 0;
    // The placeholder is 0.32 units wide, or 16 pixels, centred on (68, 128). Half of its 256
    // pixels are magenta, about 128, so the limit of 100 leaves some room at the edges. The window
    // is wider than the sprite on purpose.
    for (int y = 100; y < 156; ++y)
        for (int x = 50; x < 90; ++x) magenta += near(image.at(x, y), {255, 0, 255, 255}) ? 1 : 0;
    EXPECT_GT(magenta, 100);
    // A missing shader draws with the plain sprite shader: the disc is red.
    EXPECT_TRUE(near(image.at(128, 128 + 75), {220, 40, 40, 255}));
}

TEST_F(RenderDeviceTest, MaterialPropertiesKeywordsAndBrokenShaders) {
    Material m("tint");
    // The same name gives the same id every time, so an id can be looked up once and reused on
    // other materials, as it is further down.
    const int power = Material::propertyId("_Power");
    EXPECT_EQ(power, Material::propertyId("_Power"));
    m.setFloat(power, 0.5f);
    m.setInt("_Samples", 8);
    m.setVector("_Direction", {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(m.getFloat(power), 0.5f);
    EXPECT_EQ(m.getInt(Material::propertyId("_Samples")), 8);
    // A property set as an integer can also be read as a float.
    EXPECT_FLOAT_EQ(m.getFloat(Material::propertyId("_Samples")), 8.0f);
    EXPECT_EQ(m.getVector(Material::propertyId("_Direction")), glm::vec4(1, 0, 0, 0));
    // The second argument is what comes back when the property was never set.
    EXPECT_FLOAT_EQ(m.getFloat(Material::propertyId("_Unset"), -1.0f), -1.0f);
    m.enableKeyword("B_ON");
    m.enableKeyword("A_ON");
    m.enableKeyword("B_ON");
    // Keywords come out sorted and without duplicates although B_ON was enabled first and twice,
    // so the order of enabling does not create a different set.
    EXPECT_EQ(m.keywords(), (std::vector<std::string>{"A_ON", "B_ON"}));
    m.disableKeyword("B_ON");
    EXPECT_FALSE(m.isKeywordEnabled("B_ON"));

    // A shader whose variants differ by keyword: green normally, blue with BLUE_ON,
    // and a variant that does not compile.
    device->addShaderSource("tint", R"(
#ifdef VERTEX
in vec3 aPosition; in vec2 aUv; in vec4 aColour;
uniform mat4 uViewProj; uniform mat4 uModel;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 fragColour;
uniform float _Power;
void main() {
#if defined(BLUE_ON)
    fragColour = vec4(0.0, 0.0, _Power, 1.0);
#elif defined(BROKEN)
    fragColour = this is not glsl;
#else
    fragColour = vec4(0.0, _Power, 0.0, 1.0);
#endif
}
#endif
)");
    LogCapture log;
    auto green = std::make_shared<Material>("tint");
    green->setFloat(power, 1.0f);
    // The copy takes over _Power = 1, without which the blue would not be full. Keywords enabled
    // on the copy leave the green material alone.
    auto blue = std::make_shared<Material>(*green);
    blue->enableKeyword("BLUE_ON");
    auto broken = std::make_shared<Material>(*green);
    broken->enableKeyword("BROKEN");
    const Image image = frame([&] {
        device->drawSprite({.spriteName = "disc_red", .model = at(-1.2f, 0), .material = green});
        device->drawSprite({.spriteName = "disc_red", .model = at(0, 0), .material = blue});
        device->drawSprite({.spriteName = "disc_red", .model = at(1.2f, 0), .material = broken});
        // A second draw with the broken variant, so that the single compile message proves the
        // failure is remembered and not tried again for each draw.
        device->drawSprite({.spriteName = "disc_red", .model = at(1.2f, -1.5f), .material = broken});
    });
    EXPECT_TRUE(near(image.at(128 - 60, 128), {0, 255, 0, 255}));
    EXPECT_TRUE(near(image.at(128, 128), {0, 0, 255, 255}));
    EXPECT_TRUE(near(image.at(128 + 60, 128), {220, 40, 40, 255}));  // fell back to the sprite shader
    EXPECT_EQ(log.count("failed to compile"), 1u);
}

TEST_F(RenderDeviceTest, RenderTargetsAndFullScreenPasses) {
    device->addShaderSource("invert", R"(
#pragma passes 2
#ifdef VERTEX
in vec3 aPosition; in vec2 aUv; in vec4 aColour;
uniform mat4 uViewProj; uniform mat4 uModel;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
#endif
#ifdef FRAGMENT
in vec2 vUv; out vec4 fragColour;
uniform sampler2D _MainTex; uniform sampler2D _Second;
void main() {
    vec4 c = texture(_MainTex, vUv);
#if PASS == 0
    fragColour = vec4(1.0 - c.rgb, 1.0);
#else
    fragColour = c * texture(_Second, vUv);
#endif
}
#endif
)");
    EXPECT_EQ(device->shaderPassCount("invert"), 2);
    Material invert("invert");
    device->beginFrame();
    RenderTarget* scene = device->acquireTemporary(kFrameSize, kFrameSize);
    CameraView view = worldCamera({0, 0, 0, 1});
    view.target = scene;
    // Fills the left half of the target: 2.56 units wide around x = -1.28 covers -2.56 to 0, or
    // pixels 0 to 128. The samples at 64 and 192 therefore lie in the middle of the red and the
    // black half.
    device->drawSprite({.sprite = device->whiteSprite(),
                        .model = glm::scale(at(-1.28f, 0), {2.56f, 5.12f, 1}),
                        .colour = {1, 0, 0, 1}});
    device->renderPass(view);
    // A null destination draws to the frame that readPixels reads. Pass 0 inverts, so red becomes
    // cyan and black becomes white.
    device->blit(*scene->colour(), nullptr, &invert, 0);
    const Image inverted = device->readPixels();
    EXPECT_TRUE(near(inverted.at(64, 128), {0, 255, 255, 255}));
    EXPECT_TRUE(near(inverted.at(192, 128), {255, 255, 255, 255}));
    // Pass 1 multiplies by a second texture property.
    RenderTarget* second = device->acquireTemporary(kFrameSize, kFrameSize);
    // The first target is still held, so the pool must not hand it out again.
    EXPECT_NE(second, scene);
    // A blit without a material is a plain copy and fills the second target with white.
    // Multiplying by white in pass 1 leaves the scene's red unchanged, which the check below
    // expects.
    device->blit(*device->whiteSprite()->texture, second);
    invert.setTexture("_Second", second->colour());
    device->blit(*scene->colour(), nullptr, &invert, 1);
    EXPECT_TRUE(near(device->readPixels().at(64, 128), {255, 0, 0, 255}));
    device->releaseTemporary(second);
    device->releaseTemporary(scene);
    device->endFrame();
    // Released targets are reused by size and format.
    EXPECT_EQ(device->acquireTemporary(kFrameSize, kFrameSize), scene);
    device->releaseTemporary(scene);
}

TEST_F(RenderDeviceTest, QualitySwitchAppliesAtOnce) {
    device->setHighQuality(true);
    EXPECT_TRUE(device->postProcessingEnabled());
    RenderTarget* big = device->acquireTemporary(kFrameSize, kFrameSize);
    EXPECT_EQ(big->width(), kFrameSize);
    device->releaseTemporary(big);
    // Antialiased edges get in-between shades; without MSAA they do not.
    auto edgeShades = [&] {
        // Counts pixels whose green value lies between black and white. The square is turned by
        // 0.3 radians because edges along the pixel grid would give hardly any such shades even
        // with antialiasing.
        const Image image = frame([&] {
            device->drawSprite({.sprite = device->whiteSprite(),
                                .model = glm::rotate(glm::scale(glm::mat4(1), {2, 2, 1}), 0.3f, {0, 0, 1})});
        });
        int shades = 0;
        // Four bytes make one pixel, and p[1] is its green value.
        for (const std::uint8_t* p = image.pixels.data(); p < image.pixels.data() + image.pixels.size(); p += 4)
            shades += (p[1] > 60 && p[1] < 200) ? 1 : 0;
        return shades;
    };
    EXPECT_GT(edgeShades(), 50);
    device->setHighQuality(false);
    EXPECT_FALSE(device->postProcessingEnabled());
    EXPECT_LT(edgeShades(), 5);
    RenderTarget* small = device->acquireTemporary(kFrameSize, kFrameSize);
    // At low quality a temporary target is half as wide as asked, so callers must read its real
    // size from the target and not assume the size they requested.
    EXPECT_EQ(small->width(), kFrameSize / 2);
    device->releaseTemporary(small);
}

TEST_F(RenderDeviceTest, ViewportsAndClearsPerCamera) {
    // Clears the whole frame to black before any camera draws, so the black sample at (200, 128)
    // shows that the left camera's red clear stayed inside its viewport.
    device->beginFrame(glm::vec4(0, 0, 0, 1));
    CameraView left = worldCamera({1, 0, 0, 1});
    left.viewport = {0, 0, 0.5f, 1};
    device->renderPass(left);
    CameraView overlay;  // no clear: keeps what is there
    overlay.viewProjection = CameraView::pixelSpace(kFrameSize, kFrameSize);
    // Pixel space counts y from the bottom while the image counts rows from the top, so y = 20 is
    // looked up at row 256 - 20.
    device->drawSprite({.sprite = device->whiteSprite(), .model = glm::scale(at(200, 20), {10, 10, 1})});
    device->renderPass(overlay);
    const Image image = device->readPixels();
    device->endFrame();
    EXPECT_TRUE(near(image.at(20, 128), {255, 0, 0, 255}));
    EXPECT_TRUE(near(image.at(200, 128), {0, 0, 0, 255}));
    EXPECT_TRUE(near(image.at(200, 256 - 20), {255, 255, 255, 255}));
    // Half of a square frame is 128 by 256 pixels, an aspect of 0.5.
    EXPECT_FLOAT_EQ(device->viewportAspect(left), 0.5f);
    EXPECT_EQ(device->lastFrameStats().passes, 2);
}

TEST(RenderNullDevice, ResolvesResourcesAndIgnoresDrawing) {
    RenderConfig config;
    config.headless = true;
    config.assetFolder = makeTestAssets();
    auto device = RenderDevice::createNull(config);
    EXPECT_TRUE(device->isNull());
    // Sizes are known without GL: 64 px at ppu 25 and density 2.
    EXPECT_FLOAT_EQ(device->sprite("disc_red")->worldSize().x, 1.28f);
    // A reference size in the manifest sets the density: 16 reference px at ppu 10.
    EXPECT_FLOAT_EQ(device->sprite("disc_sized")->worldSize().x, 1.6f);
    // The density follows from the sizes: 64 real pixels over 16 reference pixels is 4.
    EXPECT_FLOAT_EQ(device->sprite("disc_sized")->density, 4.0f);
    EXPECT_GT(device->measureText({.text = "Hola"}).x, 10);
    device->beginFrame();
    device->drawSprite({.spriteName = "disc_red"});
    device->drawText({.text = "Hola"});
    device->renderPass({});
    // The white sprite and temporary targets must exist even on the null device, since callers use
    // them without asking which device they have.
    device->blit(*device->whiteSprite()->texture, device->acquireTemporary(8, 8));
    device->endFrame();
    device->present();
    EXPECT_TRUE(device->readPixels().empty());
    EXPECT_EQ(device->lastFrameStats().drawCalls, 0);
}

TEST(RenderPhoneContext, SameShadersOnGles) {
    RenderConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 64;
    config.preferGles = true;
    config.assetFolder = makeTestAssets();
    LogCapture log;
    auto device = RenderDevice::create(config);
    ASSERT_FALSE(device->isNull());
    EXPECT_TRUE(device->isGles());
    device->beginFrame();
    device->drawSprite({.spriteName = "disc_green"});
    TextDraw t{.text = "ñ", .pixelSize = 20};
    t.unitsPerPixel = 0.02f;
    device->drawText(t);
    CameraView view;
    view.viewProjection = CameraView::orthographic({0, 0}, 1, 1);
    device->renderPass(view);
    const Image image = device->readPixels();
    device->endFrame();
    // No line may mention compiling at all, so a shader that fell back to another one after an
    // error is noticed even when the disc still looks right.
    EXPECT_EQ(log.count("compile"), 0u);
    EXPECT_TRUE(near(image.at(20, 32), {40, 200, 60, 255}));
}

// The browser has only GLES 3.0: every shader the game ships must compile
// there too, in every pass and with each of its keywords, alone and all
// together (GLSL ES refuses what 3.30 lets through, such as an int where a
// float is wanted).
TEST(RenderPhoneContext, ShippedShadersCompileOnGles) {
    RenderConfig config;
    config.headless = true;
    config.width = 16;
    config.height = 16;
    config.preferGles = true;
    // The game's own asset folder and not the test assets, because the shipped shaders are what is
    // being compiled.
    config.assetFolder = GAME_ASSET_DIR;
    auto device = RenderDevice::create(config);
    ASSERT_FALSE(device->isNull());
    ASSERT_TRUE(device->isGles());
    device->beginFrame();  // the context is current from here on
    ShaderLibrary library(GAME_ASSET_DIR, true);
    // Keywords are collected from #ifdef lines alone. VERTEX and FRAGMENT are left out below
    // because they select the stage and are not variants.
    const std::regex keywordLine(R"(#ifdef\s+(\w+))");
    int shaders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_ASSET_DIR) + "/shaders")) {
        if (entry.path().extension() != ".glsl") continue;
        ++shaders;
        const std::string name = entry.path().stem().string();
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::set<std::string> keywords;
        for (std::sregex_iterator it(text.begin(), text.end(), keywordLine), end; it != end; ++it)
            if ((*it)[1] != "VERTEX" && (*it)[1] != "FRAGMENT") keywords.insert((*it)[1]);
        // Starts with no keywords and with all of them together, then adds each alone. For
        // keywords A and B that makes four variants: none, A with B, A, and B.
        std::vector<std::vector<std::string>> variants{{}, {keywords.begin(), keywords.end()}};
        for (const std::string& k : keywords) variants.push_back({k});
        for (int pass = 0; pass < library.passCount(name); ++pass) {
            for (const auto& variant : variants) {
                // A new capture for each variant ties a compile message to exactly one shader,
                // pass and keyword set.
                LogCapture log;
                // The returned program is not needed; asking for it makes the library compile the
                // variant, and the log tells the result.
                library.program(name, variant, pass);
                EXPECT_EQ(log.count("failed to compile"), 0u)
                    << name << " pass " << pass << ": " << (log.lines().empty() ? "" : log.lines().front());
            }
        }
    }
    // Without this, an empty shader folder would let the test pass without compiling anything.
    EXPECT_GT(shaders, 0);
    device->endFrame();
}

}  // namespace
}  // namespace eng::test
