// What every tap puzzle scene must hold for its controller and the child:
// the controller on "gameContainer", the 0.02 s physics step, an instruction
// of its own, a hint, and a 3D collider on everything its rules select.
#include "engine/physics3d/collider3d.h"
#include "engine/services/localization.h"
#include "engine/ui/text.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <vector>

namespace {

struct PuzzleScene {
    const char* scene;
    const char* controller;
    std::vector<const char*> tapped;  // objects the child's fingers must select
};

void PrintTo(const PuzzleScene& s, std::ostream* os) { *os << s.scene; }

class PuzzleScenes : public puzzletest::PuzzleFixture, public ::testing::WithParamInterface<PuzzleScene> {};

TEST_P(PuzzleScenes, HoldWhatTheirRulesAndTheChildNeed) {
    const PuzzleScene& p = GetParam();
    engine().time().fixedDeltaTime = 0.05f;  // the scene sets its own step
    open(p.scene, /*closeInstructions=*/false);
    EXPECT_FLOAT_EQ(engine().time().fixedDeltaTime, 0.02f);
    eng::GameObject* container = engine().find("gameContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->getComponent(p.controller), nullptr) << p.controller;
    for (const char* name : p.tapped) {
        eng::GameObject* o = at(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->getComponent<eng::Collider3D>(), nullptr) << name << " cannot be selected";
    }
    eng::GameObject* task = at("GameUI/PanelTask/container_consigna/descripcion");
    ASSERT_NE(task, nullptr);
    const std::string text = task->getComponent<eng::ui::Text>()->text;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("Vamos a jugar"), std::string::npos) << "still the template's placeholder";
    const std::string number = std::string(p.scene).substr(5);
    EXPECT_TRUE(engine().locale().has("level" + number + "tip"));
    EXPECT_FALSE(log.contains("refused"));
}

INSTANTIATE_TEST_SUITE_P(
    Tap, PuzzleScenes,
    ::testing::Values(PuzzleScene{"level5", "Level5", {"bread"}},
                      PuzzleScene{"level6", "Level6", {"bread", "timeBomb"}},
                      PuzzleScene{"level13", "Level13", {"wall", "breadfake", "bread"}},
                      PuzzleScene{"level15", "Level15", {"bread"}},
                      PuzzleScene{"level17", "Level17", {"spot1/bread", "spot2/bread", "spot3/bread"}},
                      PuzzleScene{"level18", "Level18", {"skull", "bread"}},
                      PuzzleScene{"level19", "Level19", {"bread1", "bread2"}}),
    [](const auto& param) { return std::string(param.param.scene); });

}  // namespace
