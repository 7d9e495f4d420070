// The missions played by the runner, as the child would: the village's
// walkthrough completes all three missions (by the finish star and by a drag)
// and the tutorial's goes through its four cards and its mission; each wins,
// and the level's score is in the store afterwards. The win is read from the
// report, not from the "game won!" line, which comes 4.5 s before it.
#include "engine/store/settings_store.h"
#include "tests/app/game_run.h"

#include <nlohmann/json.hpp>

namespace {

class MissionRuns : public test::GameRunTest {};

TEST_F(MissionRuns, TheVillageAndTheTutorialArePlayedToTheWinAndStoreTheirScore) {
    struct Case {
        const char* walkthrough;
        const char* scoreKey;
        int missionLines;  // "added completed quest" lines
    } cases[] = {{"level1", "levelScore_1", 3}, {"tutorial", "levelScore_0", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walkthrough);
        std::filesystem::remove_all(dir / "data");
        ASSERT_EQ(run(std::string("--no-audio --walkthrough ") + c.walkthrough + " --report " + path("r.json")), 0)
            << logText();
        const auto r = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
        ASSERT_TRUE(r.is_object()) << logText();
        EXPECT_EQ(r["script"]["result"], "passed") << r.dump();
        EXPECT_EQ(r["isWin"], true) << logText();
        const std::string log = logText();
        int completed = 0;
        for (auto at = log.find("added completed quest"); at != std::string::npos;
             at = log.find("added completed quest", at + 1))
            ++completed;
        EXPECT_EQ(completed, c.missionLines);
        EXPECT_NE(log.find("quests left: 0"), std::string::npos);
        auto store = eng::SettingsStore::open(dir / "data");
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->hasKey(c.scoreKey));
    }
}

}  // namespace
