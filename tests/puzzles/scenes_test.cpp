// What every puzzle scene must hold for its controller and the child: its
// controller (named after the level) on "gameContainer", the 0.02 s physics
// step, the shared backdrop, an instruction of its own, a hint, a win
// walkthrough, and a collider on everything its walkthroughs aim a finger
// at. The list of puzzles comes from the scene folder.
#include "engine/physics2d/collider_2d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/services/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/puzzles/puzzle_fixture.h"
#include "tests/puzzles/shipped_levels.h"

namespace {

using puzzletest::PuzzleLevel;

class PuzzleScenes : public puzzletest::PuzzleFixture, public ::testing::WithParamInterface<PuzzleLevel> {};

TEST(PuzzleLevels, AreFoundInTheSceneFolder) {
    // All eighteen puzzles, levels 4 to 21; the world levels 1 to 3 are not puzzles.
    std::vector<int> numbers;
    for (const PuzzleLevel& p : puzzletest::puzzleLevels()) numbers.push_back(p.number);
    for (int n = 4; n <= 21; ++n)
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << "level" << n;
}

TEST_P(PuzzleScenes, HoldWhatTheirRulesAndTheChildNeed) {
    const PuzzleLevel& p = GetParam();
    const std::string controller = "Level" + std::to_string(p.number);
    engine().time().fixedDeltaTime = 0.05f;  // the scene sets its own step
    open(p.scene, /*closeInstructions=*/false);
    EXPECT_FLOAT_EQ(engine().time().fixedDeltaTime, 0.02f);
    eng::GameObject* container = engine().find("gameContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->getComponent(controller), nullptr) << controller;

    const auto scene = puzzletest::readJson(puzzletest::shippedAssets() / "scenes" / (p.scene + ".json"));
    bool backdrop = false;
    for (const auto& o : scene["objects"]) backdrop |= o.value("template", std::string()) == "PUZZLE_BACKDROP";
    EXPECT_TRUE(backdrop) << "draws its landscape from the PUZZLE_BACKDROP template";

    EXPECT_TRUE(std::filesystem::exists(puzzletest::shippedAssets() / "walkthroughs" / (p.scene + ".json")))
        << "every puzzle has a walkthrough to its win";
    for (const std::string& name : puzzletest::objectsAimedAtIn(p.scene)) {
        eng::GameObject* o = at(name);
        ASSERT_NE(o, nullptr) << name;
        if (o->getComponent<eng::ui::RectTransform>()) continue;  // a screen element, picked by its rectangle
        EXPECT_TRUE(o->getComponent<eng::Collider3D>() || o->getComponent<eng::Collider2D>())
            << name << " cannot be selected";
    }

    eng::GameObject* task = at("GameUI/PanelTask/container_consigna/descripcion");
    ASSERT_NE(task, nullptr);
    const std::string text = task->getComponent<eng::ui::Text>()->text;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("Vamos a jugar"), std::string::npos) << "still the template's placeholder";
    EXPECT_TRUE(engine().locale().has("level" + std::to_string(p.number) + "tip"));
    EXPECT_FALSE(log.contains("refused"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, PuzzleScenes, ::testing::ValuesIn(puzzletest::puzzleLevels()),
                         [](const auto& param) { return param.param.scene; });

}  // namespace
