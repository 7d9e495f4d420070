// The world played by the runner, as the child would: the world walkthrough
// ends with the general past the rocky stretch and on foot; the crossing
// left alone for 150 s after its instructions turns the whole troop cold
// with every need within 0..100, and played through it is won with every
// soldier out and the star and score stored.
#include "engine/store/settings_store.h"
#include "tests/app/game_run.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

class WorldRuns : public test::GameRunTest {
protected:
    nlohmann::json report() {
        auto r = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
        EXPECT_TRUE(r.is_object()) << "no report; log:\n" << logText();
        return r;
    }
};

TEST_F(WorldRuns, TheWorldWalkEndsOnFootPastTheRockyStretch) {
    ASSERT_EQ(run("--no-audio --walkthrough world_walk --report " + path("r.json")), 0) << logText();
    const auto r = report();
    EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
    EXPECT_GT(r["playerX"].get<double>(), 24.0) << "the rocky stretch starts at x 24";
    EXPECT_EQ(r["riding"], false);
    EXPECT_TRUE(logText().find("ride clicked") != std::string::npos);
}

TEST_F(WorldRuns, TheCrossingLeftAloneTurnsTheWholeTroopColdWithItsNeedsInRange) {
    ASSERT_EQ(run("--no-audio --seed 1 --walkthrough level2_idle --report " + path("r.json")), 0) << logText();
    const auto r = report();
    EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
    EXPECT_GT(r["npcCount"].get<int>(), 0);
    EXPECT_EQ(r["coldSoldiers"], r["npcCount"]) << r.dump();
    for (const char* stat : {"stats_food", "stats_cold", "stats_energy"}) {
        EXPECT_GE(r[stat].get<int>(), 0) << stat;
        EXPECT_LE(r[stat].get<int>(), 100) << stat;
    }
    EXPECT_GE(r["stats_victory"].get<double>(), 0);
    EXPECT_LE(r["stats_victory"].get<double>(), 100);
    EXPECT_EQ(r["isWin"], false) << "the troop never reached the exit";
}

TEST_F(WorldRuns, TheCrossingPlayedThroughBringsEverySoldierOutAndStoresTheWin) {
    ASSERT_EQ(run("--no-audio --seed 1 --walkthrough level2 --report " + path("r.json")), 0) << logText();
    const auto r = report();
    EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
    EXPECT_EQ(r["isWin"], true) << logText();
    const std::string log = logText();
    EXPECT_NE(log.find("fire created!"), std::string::npos) << "a bonfire was placed";
    EXPECT_NE(log.find("the troop ate"), std::string::npos) << "a soldier was fed";
    // Every soldier of the scene left through the exit, once.
    ASSERT_EQ(r["npcCount"], 8);
    for (int i = 1; i <= 8; ++i) {
        const std::string line = "soldier" + std::to_string(i) + " escaped";
        const std::size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << line;
        if (first != std::string::npos) {
            EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line;
        }
    }
    auto store = eng::SettingsStore::open(dir / "data");
    ASSERT_TRUE(store);
    EXPECT_GE(store->getInt("levelStar_2", 0), 1);
    EXPECT_GT(store->getInt("levelScore_2", 0), 0);
}

}  // namespace
