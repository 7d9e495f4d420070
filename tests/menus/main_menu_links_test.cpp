// The main menu with a broken links.json: it opens and plays on, the bad
// value or file is logged with its name, and the buttons behind it open
// nothing. (A number where an address belongs once aborted the menu.)
#include "game/flow/panel_main.h"
#include "game/flow/parental_gate.h"
#include "tests/menus/menu_fixture.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

struct LinksCase {
    const char* name;
    std::optional<std::string> file;  // none: no links.json at all
    const char* logged;
    bool moreGamesOpens;
};

void PrintTo(const LinksCase& c, std::ostream* os) { *os << c.name; }

// The built assets, seen through links but for a config folder of our own.
class MainMenuLinks : public menus::MenuFixture, public ::testing::WithParamInterface<LinksCase> {
protected:
    eng::EngineConfig config() override {
        root_ = fs::temp_directory_path() / ("menu_links_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "config");
        for (const auto& entry : fs::directory_iterator(GAME_ASSET_DIR))
            if (entry.path().filename() != "config")
                fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        if (GetParam().file) std::ofstream(root_ / "config" / "links.json") << *GetParam().file;
        auto c = MenuFixture::config();
        c.assetDir = root_;
        return c;
    }
    void TearDown() override {
        MenuFixture::TearDown();
        fs::remove_all(root_);
    }
    fs::path root_;
};

}  // namespace

TEST_P(MainMenuLinks, TheMenuPlaysOnAndTheBadLinkOpensNothing) {
    const LinksCase& c = GetParam();
    openAndSettle("MainMenu", game::PanelMain::kFadeSeconds);
    EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines());
    // Both open only after an adult's hold.
    hold("btnMore", game::ParentalGate::kHoldSeconds + 0.1f);
    hold("btnReview", game::ParentalGate::kHoldSeconds + 0.1f);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(log.contains("open url: https://example.org/mas (headless"), c.moreGamesOpens);
    EXPECT_TRUE(log.contains("open url: no address given")) << "the review button has no good address in any case";
    EXPECT_EQ(playsOf("pop"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuLinks,
    ::testing::Values(LinksCase{"ANumberForAnAddress", R"({"moreGames": "https://example.org/mas", "reviewPage": 5})",
                                "'reviewPage' should be a text", true},
                      LinksCase{"ATooLargeNumber", R"({"moreGames": "https://example.org/mas", "appStoreId": 1e400})",
                                "links.json' refused: line 1, column 56: number overflow", false},
                      LinksCase{"NotJson", R"({"moreGames": )", "links.json' refused: line 1, column 15", false},
                      LinksCase{"NotAnObject", R"(["https://example.org/mas"])",
                                "expected an object of names, not a list", false},
                      LinksCase{"Missing", std::nullopt, "config: no file", false}),
    [](const auto& p) { return std::string(p.param.name); });
