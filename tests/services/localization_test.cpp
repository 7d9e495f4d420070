// Localisation: texts by key, missing keys, switching language.
#include "engine/services/localization.h"
#include "tests/support/test_engine.h"

#include <filesystem>
#include <fstream>

namespace {

// Looks texts up by key while the language changes, using the shipped tables or small ones written
// to a temporary folder. A successful setLanguage replaces the table and tells the subscribers; a
// failed one returns false and leaves both language and texts as they were.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::get().resetOnce(); }
    eng::LogCapture log;
};

TEST_F(LocalizationTest, ShippedTablesSwitchAndNotify) {
    eng::Localization loc(std::filesystem::path(GAME_SOURCE_DIR) / "assets/locale");
    std::vector<std::string> heard;
    int id = loc.subscribe([&](const std::string& lang) { heard.push_back(lang); });
    ASSERT_TRUE(loc.setLanguage("es"));
    EXPECT_EQ(loc.text("btnRetry"), "Reintentar");
    ASSERT_TRUE(loc.setLanguage("en"));
    EXPECT_EQ(loc.text("btnRetry"), "Retry");
    // Unsubscribed before the last switch, so the list ends at "en" and has no second "es".
    loc.unsubscribe(id);
    loc.setLanguage("es");
    EXPECT_EQ(heard, (std::vector<std::string>{"es", "en"}));
}

TEST_F(LocalizationTest, MissingKeyGivesTheKeyAndLogsOnce) {
    eng::Localization loc(std::filesystem::path(GAME_SOURCE_DIR) / "assets/locale");
    loc.setLanguage("es");
    // Asked twice: the key itself is returned both times, but only the first lookup is logged.
    EXPECT_EQ(loc.text("no_such_key"), "no_such_key");
    EXPECT_EQ(loc.text("no_such_key"), "no_such_key");
    EXPECT_EQ(log.count("no text for key 'no_such_key'"), 1u);
}

TEST_F(LocalizationTest, UnreadableTableKeepsTheCurrentOne) {
    auto dir = std::filesystem::temp_directory_path() / ("loc_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "es.json") << R"({"hola": "Hola"})";
    std::ofstream(dir / "xx.json") << R"({"hola": )";
    eng::Localization loc(dir);
    ASSERT_TRUE(loc.setLanguage("es"));
    // Two kinds of failure: "xx" has a table that breaks off after the colon, and "zz" has no file
    // at all.
    EXPECT_FALSE(loc.setLanguage("xx"));
    EXPECT_FALSE(loc.setLanguage("zz"));
    EXPECT_EQ(loc.language(), "es");
    EXPECT_EQ(loc.text("hola"), "Hola");
    EXPECT_TRUE(log.contains("cannot read"));
    std::filesystem::remove_all(dir);
}

}  // namespace
