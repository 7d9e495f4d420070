// Skeleton files: the characters load whole, and broken files are refused
// with the file and the place named.
#include "engine/skeleton/skeleton_json.h"
#include "engine/core/resources.h"
#include "tests/skeleton/skeleton_test_data.h"
#include "tests/support/test_engine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

// The test skeleton with one edit, as text.
std::string edited(const std::function<void(json&)>& edit) {
    // Parses a new copy on every call, so an edit in one case cannot reach another.
    json j = json::parse(skeltest::kTestSkeleton);
    edit(j);
    return j.dump();
}

// One bad input and the message it must give. `error` is searched for inside the real message, so
// a case may hold just its beginning, and a folder in front of the file name would not matter.
struct BrokenFile {
    const char* what;
    std::string text;
    const char* error;  // expected inside the message
};

// Adds nothing to the engine fixture, which supplies the resources and the log that the loading
// tests read.
class SkeletonJsonTest : public test::EngineFixture {};

TEST_F(SkeletonJsonTest, BrokenFilesAreRefusedWithThePlaceNamed) {
    // A message names the place as a path from the top of the file, with list indices counted from
    // 0, as in animations.spin.bones.arm.rotate[1]. Text that is not JSON has no such path, so it
    // gets a line and column counted from 1; column 25 is where 1e400 begins.
    const std::vector<BrokenFile> cases = {
        {"not JSON", "{\"bones\": [", "test.json: not valid JSON"},
        {"no bones", "{}", "test.json: expected a list 'bones'"},
        {"bone without a name", edited([](json& j) { j["bones"][1].erase("name"); }),
         "test.json: bones[1]: expected a string 'name'"},
        {"unknown parent", edited([](json& j) { j["bones"][2]["parent"] = "nobody"; }),
         "test.json: bones[2]: parent 'nobody' is not an earlier bone"},
        {"bone x not a number", edited([](json& j) { j["bones"][1]["x"] = "far"; }),
         "test.json: bones[1]: expected a number 'x'"},
        {"slot on no bone", edited([](json& j) { j["slots"][0]["bone"] = "ghost"; }),
         "test.json: slots[0]: no bone named 'ghost'"},
        {"bad slot colour", edited([](json& j) { j["slots"][1]["colour"] = "red"; }),
         "test.json: slots[1]: 'colour' is not a colour"},
        {"skin for no slot", edited([](json& j) { j["skins"]["gold"]["tail"] = json::object(); }),
         "test.json: skins.gold.tail: no slot named 'tail'"},
        {"attachment without a sprite",
         edited([](json& j) { j["skins"]["default"]["arm_slot"]["arm"].erase("sprite"); }),
         "test.json: skins.default.arm_slot.arm: expected a string 'sprite'"},
        {"key without a time",
         edited([](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][1].erase("time"); }),
         "test.json: animations.spin.bones.arm.rotate[1]: expected a number 'time'"},
        {"negative time", edited([](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][1]["time"] = -0.5; }),
         "test.json: animations.spin.bones.arm.rotate[1]: 'time' must not be negative"},
        {"keys out of order", edited([](json& j) {
             // The new key lands at index 2, and its time of 0.5 is before that of the key in
             // front of it. Keys are refused when out of order and are not sorted.
             j["animations"]["spin"]["bones"]["arm"]["rotate"].push_back({{"time", 0.5}});
         }),
         "test.json: animations.spin.bones.arm.rotate[2]: keys must be in time order"},
        {"unknown curve",
         edited([](json& j) { j["animations"]["spin"]["bones"]["arm"]["rotate"][0]["curve"] = "wobbly"; }),
         "test.json: animations.spin.bones.arm.rotate[0].curve: expected \"linear\", \"stepped\""},
        {"short bezier", edited([](json& j) {
             // Two numbers where a bezier needs four.
             j["animations"]["ease"]["bones"]["arm"]["rotate"][0]["curve"] = {0.1, 0.2};
         }),
         "test.json: animations.ease.bones.arm.rotate[0].curve: expected"},
        {"unknown timeline", edited([](json& j) { j["animations"]["spin"]["bones"]["arm"]["shear"] = json::array(); }),
         "test.json: animations.spin.bones.arm: unknown timeline 'shear'"},
        {"timeline for no bone", edited([](json& j) { j["animations"]["spin"]["bones"]["leg"] = json::object(); }),
         "test.json: animations.spin.bones.leg: no bone named 'leg'"},
        {"undefined event", edited([](json& j) { j["animations"]["spin"]["events"][0]["name"] = "boom"; }),
         "test.json: animations.spin.events[0]: no event named 'boom'"},
        {"attachment key without a name",
         edited([](json& j) { j["animations"]["blink"]["slots"]["hand_slot"]["attachment"][0].erase("name"); }),
         "test.json: animations.blink.slots.hand_slot.attachment[0]: expected 'name'"},
        {"setup attachment in no skin", edited([](json& j) { j["slots"][0]["attachment"] = "wing"; }),
         "test.json: slots[0]: attachment 'wing' is in no skin"},
        // Numbers past what the reader keeps them in.
        {"number too large for a double", "{\"bones\": [\n  {\"name\": \"root\", \"x\": 1e400}]}",
         "test.json: not valid JSON: line 2, column 25: number overflow parsing '1e400'"},
        {"number too large for a float", edited([](json& j) { j["bones"][1]["x"] = 1e39; }),
         "test.json: bones[1]: a number too large in 'x'"},
        {"whole number too large", edited([](json& j) { j["events"]["step"]["int"] = 10000000000; }),
         "test.json: events.step: expected a whole number 'int'"},
        {"bezier value too large", edited([](json& j) {
             // 1e39 fits a double, so the JSON itself parses, but the largest float is about
             // 3.4e38. The reader has to notice this itself, and it names the value's index, 1.
             j["animations"]["ease"]["bones"]["arm"]["rotate"][0]["curve"] = {0.1, 1e39, 0.5, 1};
         }),
         "test.json: animations.ease.bones.arm.rotate[0].curve[1]: expected a number"},
        {"nested too deeply", "{\"bones\": " + std::string(300, '[') + std::string(300, ']') + "}",
         "test.json: not valid JSON: nested deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so a message left by the one before cannot satisfy the check.
        std::string error;
        // A refused file gives no skeleton at all, not one with the bad part left out.
        EXPECT_EQ(eng::SkeletonJson::parse(c.text, "skeletons/test.json", &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST_F(SkeletonJsonTest, ValuesAreConvertedToWorldUnits) {
    auto data = skeltest::testData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "test");
    // Positions and lengths are converted as the file is read, so users of the data never scale
    // them.
    EXPECT_FLOAT_EQ(data->bones[1].x, 1.0f);
    EXPECT_FLOAT_EQ(data->bones[1].length, 0.5f);
    const auto* move = data->findAnimation("move");
    ASSERT_TRUE(move);
    // Keyed positions need the same conversion as the setup pose, or a bone would leap as soon as
    // an animation moved it.
    EXPECT_FLOAT_EQ(move->bones[0].keys[0].value.y, 1.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("spin")->duration, 1.0f);
    // Event keys take the definition's values unless they give their own.
    const auto& step = data->findAnimation("spin")->events[1];
    // The key gives its own 2 here, while the definition's default is 1.
    EXPECT_EQ(step.intValue, 2);
    EXPECT_FLOAT_EQ(step.floatValue, 0.5f);
    EXPECT_EQ(step.stringValue, "left");
}

// An asset folder of its own, holding one broken skeleton.
class SkeletonBrokenAsset : public test::EngineFixture {
protected:
    // Builds the folder at the point where its path goes into the configuration, so the file is
    // there before the engine is asked for it.
    eng::EngineConfig config() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("skeleton_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "skeletons");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything loads it.
        std::ofstream(root / "skeletons" / "broken.json") << R"({"bones": [{"name": "root", "x": 1e400}]})";
        auto c = EngineFixture::config();
        c.assetDir = root;
        // The folder holds nothing but the skeleton, so no language is asked for.
        c.language.clear();
        return c;
    }
    void TearDown() override {
        // The engine goes first, so its asset folder is not removed while it is still running.
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

// Through the resources, as the game loads a character: a number no double
// holds once ended the process; now the file is refused and logged once.
TEST_F(SkeletonBrokenAsset, IsRefusedAndLoggedOnce) {
    EXPECT_EQ(eng::SkeletonJson::load(engine().resources(), "broken"), nullptr);
    // The second request must give none again but add no second message, so a refusal has to be
    // remembered.
    EXPECT_EQ(eng::SkeletonJson::load(engine().resources(), "broken"), nullptr);
    // Column 34 is where 1e400 begins in the one-line file.
    EXPECT_EQ(log.count("skeleton refused: broken.json: not valid JSON: line 1, column 34: number overflow"), 1u)
        << ::testing::PrintToString(log.lines());
}

TEST_F(SkeletonJsonTest, MissingFileIsLoggedOnceAndGivesNone) {
    EXPECT_EQ(eng::SkeletonJson::load(engine().resources(), "nobody"), nullptr);
    // Asking again checks that a name without a file is remembered too, and does not fill the log
    // when the game keeps asking.
    EXPECT_EQ(eng::SkeletonJson::load(engine().resources(), "nobody"), nullptr);
    EXPECT_EQ(log.count("skeleton 'nobody': no file"), 1u);
}

// The game's characters: the parts the game asks for by name are there.
struct Character {
    // Also the name the skeleton is loaded by.
    const char* name;
    std::vector<const char*> bones;
    std::vector<const char*> skins;
    std::vector<const char*> animations;
};

TEST_F(SkeletonJsonTest, CharactersLoadWithTheirBonesSkinsAndSteps) {
    // These lists are a minimum: a character may have more bones, skins or animations without
    // failing.
    const std::vector<Character> characters = {
        {"general",
         {"root", "hip", "torso", "head", "hat", "arm_l", "arm_r", "hand_r", "leg_l", "leg_r"},
         {"default", "mounted"},
         {"idle", "walk", "wave"}},
        {"horse",
         {"root", "body", "neck", "head", "tail", "leg_fl", "leg_fr", "leg_bl", "leg_br"},
         {"default"},
         {"idle", "walk"}},
    };
    for (const auto& c : characters) {
        SCOPED_TRACE(c.name);
        auto data = eng::SkeletonJson::load(engine().resources(), c.name);
        // Shows the last log line, which should say why the load was refused. The guard is needed
        // because back() is undefined on an empty list.
        ASSERT_TRUE(data) << (log.lines().empty() ? "" : log.lines().back());
        // findBone gives an index, and 0 is a valid one, so the test is for not negative. The skin
        // and animation lookups are tested for null instead.
        for (auto* b : c.bones) EXPECT_GE(data->findBone(b), 0) << b;
        for (auto* s : c.skins) EXPECT_TRUE(data->findSkin(s)) << s;
        for (auto* a : c.animations) EXPECT_TRUE(data->findAnimation(a)) << a;
        const auto* walk = data->findAnimation("walk");
        ASSERT_TRUE(walk);
        int steps = 0;
        // An event key holds an index into the skeleton's event definitions, where its name is
        // kept. Each match adds 1.
        for (const auto& e : walk->events) steps += data->events[static_cast<std::size_t>(e.event)].name == "step";
        EXPECT_GE(steps, 2) << "a step event on each footfall";
        // A slot may start bare, but a setup attachment must be in the default skin. This asks
        // more than the parser, which refuses an attachment only if it is in no skin: one found
        // just in "mounted" would load and then fail here, because the slot would be empty under
        // the default skin.
        for (std::size_t i = 0; i < data->slots.size(); ++i)
            EXPECT_TRUE(data->slots[i].attachment.empty() ||
                        data->defaultSkin()->find(static_cast<int>(i), data->slots[i].attachment))
                << data->slots[i].name;
    }
}

}  // namespace
