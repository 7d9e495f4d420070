// Bad files for the loaders of this module: locale tables, small config
// files (links.json) and input scripts (walkthroughs). Each is refused, or
// its value is, with a line naming the file and the place; nothing throws,
// and what was there before stays.
#include "engine/core/resources.h"
#include "engine/services/config_file.h"
#include "engine/services/localization.h"
#include "engine/services/script_player.h"
#include "tests/support/test_engine.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Feeds faulty texts to the locale, config and script loaders and compares what they report with
// the place each case names. The faults common to all JSON come from one shared table, and each
// test adds those that only its own loader can meet. The log is cleared before every case, so a
// line left by an earlier one cannot satisfy the check. Files go into a temporary folder that
// lasts for one test. The place is looked for as part of a longer message, so it need not be the
// whole of it.
struct BadFile {
    const char* name;
    std::string text;
    const char* place;  // what the refusal must say after the file's name
};

// The text is well-formed JSON, so depth alone can get it refused: a depth of 2 gives {"x": [[]]}.
std::string nested(int depth) { return "{\"x\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// Faults every JSON loader meets the same way.
std::vector<BadFile> jsonFaults() {
    return {
        {"not JSON", "{\n  \"hola\": \"Hola\",\n}", "line 3, column 1: syntax error"},
        {"truncated", R"({"hola": )", "line 1, column 10: syntax error"},
        {"number too large for a double", "{\"hola\": \"Hola\",\n \"n\": -1e400}", "line 2, column 7: number overflow"},
        {"nested too deeply", nested(300), "nested deeper than"},
    };
}

class ServiceBadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process, so lines meant to appear once are reset;
        // otherwise an earlier test could have used them up.
        eng::Log::get().resetOnce();
        // The process id keeps test programs running at the same time out of each other's folders.
        dir = fs::temp_directory_path() / ("service_bad_files_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is returned. Writing the same name again replaces the old content, which
        // lets the cases share one file.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    std::string lines() const { return ::testing::PrintToString(log.lines()); }
    fs::path dir;
    eng::LogCapture log;
};

}  // namespace

TEST_F(ServiceBadFiles, LocaleTablesAreRefusedAndTheCurrentOneStays) {
    // A good table is loaded first, so that there is a current language to keep when the bad ones
    // are refused.
    write("es.json", R"({"hola": "Hola"})");
    eng::Localization loc(dir);
    ASSERT_TRUE(loc.setLanguage("es"));
    auto cases = jsonFaults();
    cases.push_back({"not an object", "[\"Hola\"]", "the table must be a JSON object"});
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const fs::path file = write("xx.json", c.text);
        EXPECT_FALSE(loc.setLanguage("xx"));
        EXPECT_TRUE(log.contains("localisation: cannot read " + file.string() + ": " + c.place)) << lines();
        EXPECT_EQ(loc.language(), "es");
        EXPECT_EQ(loc.text("hola"), "Hola");
    }
    // A value of the wrong kind costs that entry alone.
    log.clear();
    // Here the load succeeds: "hola" can be used, and only the number under 'adios' is reported.
    write("xx.json", R"({"hola": "Hi", "adios": 3})");
    EXPECT_TRUE(loc.setLanguage("xx"));
    EXPECT_EQ(loc.text("hola"), "Hi");
    EXPECT_TRUE(log.contains("entry 'adios' is not a string")) << lines();
}

TEST_F(ServiceBadFiles, ConfigFilesAreRefusedAndGiveTheirDefaults) {
    auto cases = jsonFaults();
    cases.push_back({"not an object", "[1]", "expected an object of names, not a list"});
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The text is passed in directly; the file name serves to label the messages.
        const auto config = eng::ConfigFile::fromText(c.text, "links.json");
        EXPECT_FALSE(config.loaded());
        // A refused config can still be asked for values and answers with the caller's default.
        EXPECT_EQ(config.text("hola", "por defecto"), "por defecto");
        EXPECT_TRUE(log.contains("config: 'links.json' refused: " + std::string(c.place))) << lines();
    }
}

// A value of the wrong kind gives its default and one line naming the file
// and the name; the rest of the file is read.
TEST_F(ServiceBadFiles, ConfigValuesOfTheWrongKindGiveTheirDefaults) {
    const auto config = eng::ConfigFile::fromText(
        R"({"moreGames": 5, "reviewPage": "https://example.org/?app=", "appStoreId": ["x"], "volume": 0.5,
            "muted": true})",
        "links.json");
    ASSERT_TRUE(config.loaded());
    EXPECT_EQ(config.text("moreGames"), "");
    // Asked a second time on purpose: the count of 1 below shows that a value of the wrong kind is
    // reported once, not at each reading.
    EXPECT_EQ(config.text("moreGames"), "");
    EXPECT_EQ(config.text("reviewPage"), "https://example.org/?app=");
    EXPECT_EQ(config.text("appStoreId", "none"), "none");
    EXPECT_DOUBLE_EQ(config.number("volume"), 0.5);
    EXPECT_TRUE(config.flag("muted"));
    // The flag is true, so a default of 2 tells a real refusal from a silent conversion to 1.
    EXPECT_EQ(config.number("muted", 2), 2);
    // A name that is not in the file is no fault: the default comes back and nothing is logged.
    EXPECT_EQ(config.text("absent", "quiet"), "quiet");
    EXPECT_EQ(log.count("config: 'links.json': 'moreGames' should be a text"), 1u) << lines();
    EXPECT_EQ(log.count("'appStoreId' should be a text"), 1u);
    EXPECT_EQ(log.count("'muted' should be a number"), 1u);
    EXPECT_FALSE(log.contains("absent"));
}

TEST_F(ServiceBadFiles, AMissingConfigFileGivesDefaults) {
    eng::Resources resources(dir);
    const auto config = eng::ConfigFile::read(resources, "config/links.json");
    EXPECT_FALSE(config.loaded());
    EXPECT_EQ(config.text("moreGames"), "");
    EXPECT_TRUE(log.contains("config: no file")) << lines();
}

// Scripts and walkthroughs: a refused script reports Failed with the place,
// and plays nothing.
TEST_F(ServiceBadFiles, ScriptsAreRefusedNamingTheStep) {
    auto cases = jsonFaults();
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The JSON parser
    // therefore accepts these numbers and the script reader has to refuse them, naming the step,
    // counted from 1.
    const std::vector<BadFile> steps = {
        {"wait too long for a float", R"({"steps": [{"wait": 1e39}]})", "step 1 (wait): the wait is too large"},
        {"point too far", R"({"steps": [{"tap": [1e39, 0]}]})", "step 1 (tap): x is too large"},
        {"spread too large", R"({"steps": [{"pinch": {"spread": -1e39}}]})", "step 1 (pinch): \"spread\" is too large"},
        {"distance too large",
         R"({"steps": [{"wait": 1}, {"swipe": {"from": "a", "direction": "left", "distance": 1e39}}]})",
         "step 2 (swipe): \"distance\" is too large"},
        {"timeout as text", R"({"steps": [{"until": "won", "timeout": "soon"}]})",
         "step 1 (until): \"timeout\" must be a number"},
        {"scene is a number", R"({"scene": 5, "steps": []})", "\"scene\" must be a scene name"},
    };
    cases.insert(cases.end(), steps.begin(), steps.end());
    eng::EngineConfig config;
    config.language.clear();
    eng::Engine engine(config);
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A new player for each case, so the status and message cannot be left over from the one
        // before.
        eng::ScriptPlayer player(engine);
        const fs::path file = write("walk.json", c.text);
        EXPECT_FALSE(player.loadFile(file));
        EXPECT_EQ(player.status(), eng::ScriptStatus::Failed);
        // Loading is all or nothing: in the "distance too large" case step 1 is good, yet no step
        // is kept.
        EXPECT_EQ(player.stepCount(), 0u);
        const std::string want = file.string() + ": ";
        EXPECT_NE(player.message().find(want), std::string::npos) << player.message();
        EXPECT_NE(player.message().find(c.place), std::string::npos) << player.message();
    }
}
