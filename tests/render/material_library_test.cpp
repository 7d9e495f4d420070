// Materials read by resource path from their small files: what a file sets,
// a cached miss logged once, and malformed files refused with the fault.
#include "engine/render/material_library.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary resource root and a capture of the log. The folder carries the
// process id, so test processes running side by side do not share files, and it is removed after
// each test.
class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Quiet mode must still let lines reach the capture, since the tests below read their
        // messages from it.
        eng::Log::get().setQuiet(true);
        root = fs::temp_directory_path() / ("materials_" + std::to_string(::getpid()));
        fs::create_directories(root / "Materials");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load follows.
    void write(const std::string& name, const std::string& text) { std::ofstream(root / "Materials" / name) << text; }

    fs::path root;
    eng::LogCapture log;
};

TEST_F(MaterialFiles, AFileSetsShaderBlendColourPropertiesAndKeywords) {
    write("glow.json", R"({"shader": "solid", "blend": "Additive", "color": "#FF000080",
        "properties": {"_Strength": 2.5, "_Tint": "#00FF00", "_Offset": [1, 2]},
        "keywords": ["WIND_ON", "AO_HIGH"]})");
    eng::Resources res(root);
    // Loaded with a backslash here and with a forward slash at the end of the test. Both must give
    // the same pointer, so the two spellings count as one path.
    auto m = eng::MaterialLibrary::load(res, "Materials\\glow");
    ASSERT_NE(m, nullptr) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(m->shader(), "solid");
    EXPECT_EQ(m->blend(), eng::BlendMode::Additive);
    // The last two digits are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->colour().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(m->colour().r, 1);
    EXPECT_FLOAT_EQ(m->getFloat(eng::Material::propertyId("_Strength")), 2.5f);
    // Six digits carry no alpha, which then becomes 1.
    EXPECT_EQ(m->getColour(eng::Material::propertyId("_Tint")), glm::vec4(0, 1, 0, 1));
    // A list shorter than four numbers is filled up with zeros.
    EXPECT_EQ(m->getVector(eng::Material::propertyId("_Offset")), glm::vec4(1, 2, 0, 0));
    EXPECT_TRUE(m->isKeywordEnabled("WIND_ON"));
    EXPECT_TRUE(m->isKeywordEnabled("AO_HIGH"));
    EXPECT_EQ(eng::MaterialLibrary::load(res, "Materials/glow"), m) << "one material per path, shared";
}

TEST_F(MaterialFiles, AnEmptyFileIsThePlainSpriteMaterial) {
    write("plain.json", "{}");
    eng::Resources res(root);
    auto m = eng::MaterialLibrary::load(res, "Materials/plain");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), eng::Material::kSpriteShader);
    EXPECT_EQ(m->blend(), eng::BlendMode::Alpha);
}

TEST_F(MaterialFiles, AMissingMaterialIsNoneAndLoggedOnce) {
    eng::Resources res(root);
    EXPECT_EQ(eng::MaterialLibrary::load(res, "Materials/nothing"), nullptr);
    // The second request must be answered without a second message; the loop below counts the
    // matching lines.
    EXPECT_EQ(eng::MaterialLibrary::load(res, "Materials/nothing"), nullptr);
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.find("material 'Materials/nothing' not found") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(MaterialFiles, AMalformedFileIsRefusedWithItsFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"{\"shader\": ", "line 1"},
        {"[1, 2]", "expected an object"},
        {R"({"colour": "#FFFFFF"})", "unknown key \"colour\""},
        {R"({"blend": "Screen"})", "\"blend\": expected one of"},
        {R"({"color": "red"})", "\"color\": expected a colour"},
        {R"({"shader": 3})", "\"shader\": expected a shader name"},
        {R"({"properties": {"_A": [1, 2, 3, 4, 5]}})", "\"properties\"._A"},
        {R"({"properties": {"_A": 1e400}})", "line 1"},
        {R"({"keywords": "WIND_ON"})", "\"keywords\": expected a list"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "bad" + std::to_string(i++);
        write(name + ".json", c.text);
        // New resources and a new file name for each case keep an earlier result from answering
        // for a later one.
        eng::Resources res(root);
        EXPECT_EQ(eng::MaterialLibrary::load(res, "Materials/" + name), nullptr) << c.text;
        // The capture keeps lines from earlier cases, so only the last one is compared, and back()
        // needs at least one line.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find(name + ".json"), std::string::npos) << log.lines().back();
        EXPECT_NE(log.lines().back().find(c.fault), std::string::npos) << log.lines().back();
    }
}

}  // namespace
