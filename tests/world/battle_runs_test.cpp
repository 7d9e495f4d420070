// The battle played by the runner, as the child would, with a fixed seed:
// the cannon's shot breaks a barricade and clears two positions, the attack
// buttons clear the third, and the level is won with its star stored.
#include "engine/store/settings_store.h"
#include "tests/app/game_run.h"

#include <nlohmann/json.hpp>

namespace {

class BattleRuns : public test::GameRunTest {};

TEST_F(BattleRuns, TheBattleWalkthroughTakesEveryCircleAndWins) {
    ASSERT_EQ(run("--no-audio --seed 7 --walkthrough level3 --report " + path("r.json")), 0) << logText();
    const auto r = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
    ASSERT_TRUE(r.is_object()) << logText();
    EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
    EXPECT_EQ(r["isWin"], true);
    EXPECT_EQ(r["stats_victory"], 100.0);
    const std::string log = logText();
    EXPECT_NE(log.find("stage is 1"), std::string::npos) << "the shot damages a barricade";
    EXPECT_NE(log.find("attacked enemy_B1"), std::string::npos) << "the blast defeats enemies";
    EXPECT_NE(log.find(" dist is "), std::string::npos) << "the general strikes with the attack button";
    auto store = eng::SettingsStore::open(dir / "data");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("levelStar_3", 0), 3);
}

}  // namespace
