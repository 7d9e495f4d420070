// The world controller: the level from the scene's name, the troop's needs
// and their bars, the needs timers of the crossing, the win checks of the
// crossing and the battle, the HUD's return to its buttons, the ride button,
// the zoom, and a scene that lacks part of the HUD.
#include "engine/render/components/camera.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/post_process_effect.h"
#include "engine/render/components/text_mesh.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "game/state/game_manager.h"
#include "game/world/occupation_stage.h"
#include "tests/world/player_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace game {
// An occupation circle as the battle's circles will be: a component with the stage mixed in.
class TestCircle final : public eng::Component, public OccupationStage {
    // Both bases are needed: Component lets addComponent attach the circle to an object, and
    // OccupationStage brings the occupation_stage that Occupations::circles sets.
    ENG_COMPONENT(TestCircle)
};
// The empty bind below offers no fields to scene JSON, so the tests attach the circle in code and
// set its stage there.
ENG_REGISTER(TestCircle)
void TestCircle::bind(eng::Binder<TestCircle>&) {}
}  // namespace game

namespace {

using game::Level1;
using game::MoveToClickInput;
using playertest::PlayerFixture;
using playertest::worldScene;
using playertest::WorldSpec;

// Bars for the three needs, and the controller's fields that name them.
constexpr const char* kBars = R"(, {"name": "Bars", "components": [{"type": "Canvas"}], "children": [
    {"name": "food", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Horizontal"}]},
    {"name": "cold", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Horizontal"}]},
    {"name": "energy", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Horizontal"}]}]})";
// Each value is an object's path, a colon and the component wanted on it. The paths repeat the
// names in kBars, and the fill lambda of NeedsBars builds them again from "Bars/", so a renamed
// bar has to change in all three places. The food need is drawn on the field called healthBar.
constexpr const char* kBarFields =
    R"(, "healthBar": "@Bars/food:RectTransform", "ColdBar": "@Bars/cold:RectTransform", "energyBar": "@Bars/energy:RectTransform")";

// Counts lines, not occurrences: a line holding the text twice adds one. The "logged once" checks
// need this number, since log.contains gives the same answer for one line and for five.
int countLines(const eng::LogCapture& log, const std::string& text) {
    const auto& lines = log.lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The name is compared without regard to case, so "LEVEL2" is 2. Level 0 stands for the tutorial
// and also for a name that is no known level, such as "level4", so current_level == 0 alone does
// not prove that the tutorial is running.
TEST(Level1Scenes, TheLevelComesFromTheScenesName) {
    struct Case {
        const char* scene;
        int level;
    } cases[] = {{"level1", 1},   {"level2", 2}, {"level3", 3}, {"LEVEL2", 2},
                 {"tutorial", 0}, {"level4", 0}, {"world", 0}};
    for (auto c : cases) EXPECT_EQ(Level1::levelOfScene(c.scene), c.level) << c.scene;
}

// The bars are wired here on purpose. Without them, an untouched need could simply mean that the
// controller had no bars to work on.
TEST_F(PlayerFixture, TheTutorialIsLevelZeroAndItsBarsAreLeftAlone) {
    open("tutorial", worldScene(WorldSpec{.extra = kBars, .controllerFields = kBarFields}));
    EXPECT_EQ(level().current_level, 0);
    EXPECT_TRUE(level().is_tutorial);
    // A value outside 0..100 makes clamping visible: -6 would become 0 within the frame.
    level().stats_food = -6;
    frames(1);
    EXPECT_EQ(level().stats_food, -6);
    EXPECT_TRUE(log.contains("LEVEL: 0"));
}

// The crossing keeps its needs within 0..100 and shows them on the bars.
struct Needs {
    // The first three are written to the controller, the second three are what it must hold a
    // frame later. The bars are checked against the second three as well.
    int food, cold, energy;
    int shownFood, shownCold, shownEnergy;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter of a
// failing case; without it the struct would be printed as raw bytes. It has to stay in the
// namespace of Needs.
void PrintTo(const Needs& n, std::ostream* os) {
    *os << "food " << n.food << ", warmth " << n.cold << ", energy " << n.energy;
}

class NeedsBars : public PlayerFixture, public ::testing::WithParamInterface<Needs> {};

// The needs are written after the scene has opened, so the single frame that follows has to do
// both jobs, clamp the stored values and fill the bars from the clamped ones.
TEST_P(NeedsBars, AreClampedAndFilledOnTheNextFrame) {
    const Needs n = GetParam();
    open("level2", worldScene(WorldSpec{.extra = kBars, .controllerFields = kBarFields}));
    level().stats_food = n.food;
    level().stats_cold = n.cold;
    level().stats_energy = n.energy;
    frames(1);
    EXPECT_EQ(level().stats_food, n.shownFood);
    EXPECT_EQ(level().stats_cold, n.shownCold);
    EXPECT_EQ(level().stats_energy, n.shownEnergy);
    // fillAmount runs from 0 to 1 while a need runs from 0 to 100, hence the division by 100
    // below: a need of 50 fills half the bar.
    auto fill = [&](const char* bar) {
        return engine().findByPath(std::string("Bars/") + bar)->getComponent<eng::ui::Image>()->fillAmount;
    };
    EXPECT_FLOAT_EQ(fill("food"), n.shownFood / 100.0f);
    EXPECT_FLOAT_EQ(fill("cold"), n.shownCold / 100.0f);
    EXPECT_FLOAT_EQ(fill("energy"), n.shownEnergy / 100.0f);
}

// The rows cross each limit by little and by much: -6 and -1 end at 0, 101 and 120 at 100. Values
// that already stand on a limit, 0 and 100, stay as they are.
INSTANTIATE_TEST_SUITE_P(Table, NeedsBars,
                         ::testing::Values(Needs{3 - 9, 50, 100, 0, 50, 100},  // food 3 less a draw of 9: an empty bar
                                           Needs{120, -1, 55, 100, 0, 55}, Needs{0, 100, 101, 0, 100, 100}));

// The same out-of-range value as in the tutorial test, now in a level with a number of its own:
// the clamp belongs to the crossing and not to every level above 0.
TEST_F(PlayerFixture, AStoryLevelOtherThanTheCrossingLeavesItsNeedsAlone) {
    open("level1");
    level().stats_food = -6;
    frames(1);
    EXPECT_EQ(level().stats_food, -6);
}

// Both needs go back to 50 in each round, so a fall of up to 9 stays well inside 0..100 and the
// difference is the draw itself. Without the reset, 300 rounds would run far below zero.
TEST_F(PlayerFixture, FoodAndWarmthEachFallByOneToNineAtATime) {
    open("world");
    bool sawOne = false, sawNine = false, differed = false;
    for (int i = 0; i < 300; ++i) {
        level().stats_food = 50;
        level().stats_cold = 50;
        level().DecreaseStats();
        const int food = 50 - level().stats_food, cold = 50 - level().stats_cold;
        ASSERT_GE(food, 1);
        ASSERT_LE(food, 9);
        ASSERT_GE(cold, 1);
        ASSERT_LE(cold, 9);
        // Either need may supply an end of the range. If the nine values are equally likely, a
        // round has no 1 in it with a chance of 64/81, so 300 rounds without one are as good as
        // impossible.
        sawOne |= food == 1 || cold == 1;
        sawNine |= food == 9 || cold == 9;
        differed |= food != cold;
    }
    EXPECT_TRUE(sawOne && sawNine) << "both ends of the draw are possible";
    EXPECT_TRUE(differed) << "food and warmth draw independently";
}

// One way of moving and the range its energy change must fall in. The change is signed: low -9 and
// high -5 mean a loss of five to nine, from 50 down to 41..45.
struct Energy {
    const char* label;
    bool riding;
    float speed;
    int low, high;  // the change, both ends included
};

void PrintTo(const Energy& e, std::ostream* os) { *os << e.label; }

class EnergyRule : public PlayerFixture, public ::testing::WithParamInterface<Energy> {};

// riding and speed are static, and no frame runs inside the loop, so the movement code has no
// chance to overwrite them between the assignment and DecreaseEnergy.
TEST_P(EnergyRule, RisesWhileRidingOrStandingAndFallsOnlyWhileWalking) {
    const Energy e = GetParam();
    open("world");
    for (int i = 0; i < 100; ++i) {
        MoveToClickInput::riding = e.riding;
        MoveToClickInput::speed = e.speed;
        level().stats_energy = 50;
        level().DecreaseEnergy();
        const int change = level().stats_energy - 50;
        ASSERT_GE(change, e.low) << e.label;
        ASSERT_LE(change, e.high) << e.label;
    }
}

// Riding decides before speed does: both riding rows expect 5 to 9, whether the horse moves or
// not. Speed matters on foot, where moving costs energy and standing gives back 2 or 3.
INSTANTIATE_TEST_SUITE_P(Table, EnergyRule,
                         ::testing::Values(Energy{"riding, moving", true, 3, 5, 9},
                                           Energy{"riding, still", true, 0, 5, 9}, Energy{"walking", false, 2, -9, -5},
                                           Energy{"standing", false, 0, 2, 3}));

// The first 5.1 s are enough for each need to fall at least once. The paused stretch is more than
// twice as long, so a timer that ignored the time scale would show up as a lower food value.
TEST_F(PlayerFixture, TheCrossingsNeedsFallOnTheirTimersAndStopWhileTheGameIsPaused) {
    open("level2");
    seconds(5.1f);
    EXPECT_LT(level().stats_food, 100);
    EXPECT_LT(level().stats_cold, 100);
    // Food is copied before the pause and serves twice: it must be unchanged after the paused
    // seconds and lower again once time runs.
    const int food = level().stats_food;
    engine().time().timeScale = 0;
    seconds(11);
    EXPECT_EQ(level().stats_food, food);
    engine().time().timeScale = 1;
    seconds(5);
    EXPECT_LT(level().stats_food, food);
}

// The scene "world" is level 0 and would have no timers by its number; the crossingNeeds field
// turns them on. The field's text starts with a comma because it is spliced in behind the
// controller's other fields.
TEST_F(PlayerFixture, OnlyTheCrossingRunsTheNeedsTimersUnlessASceneAsksForThem) {
    open("level3");
    seconds(11);
    EXPECT_EQ(level().stats_food, 100);
    EXPECT_EQ(level().stats_cold, 100);
    open("world", worldScene(WorldSpec{.controllerFields = R"(, "crossingNeeds": true)"}));
    seconds(5.1f);
    EXPECT_LT(level().stats_food, 100);
}

// riding is static and outlives a scene. With level2 last, the general arrives there on foot from
// level3, so the start of the crossing has to put him on the horse itself.
TEST_F(PlayerFixture, ThePreparationsAndTheBattleStartOnFootAndTheCrossingOnHorseback) {
    for (const char* scene : {"level1", "level3", "level2"}) {
        open(scene);
        seconds(0.2f);
        EXPECT_EQ(MoveToClickInput::riding, std::string(scene) == "level2") << scene;
        EXPECT_NE(level().player_spine.get(), nullptr) << scene;
        EXPECT_EQ(level().player.get(), &general()) << scene;
    }
}

// The crossing's win: every soldier escaped.
class Escapes : public PlayerFixture {
protected:
    // Soldiers are bare objects, because the win check compares NPCescaped with the length of
    // npc_list. They are added straight after the opening, before more time runs: a check that saw
    // an empty list would count the crossing as won.
    void openWithSoldiers(int soldiers) {
        open("level2", worldScene(WorldSpec{.extra = R"(, {"name": "counter", "components": [{"type": "TextMesh"}]})",
                                            .controllerFields = R"(, "counterNPC": "@counter")",
                                            .levelUi = true}));
        for (int i = 0; i < soldiers; ++i) level().npc_list.emplace_back(make("soldier" + std::to_string(i)));
    }
    std::string counter() { return engine().find("counter")->getComponent<eng::TextMesh>()->text; }
};

// The two seconds after 8/8 leave room for many more checks with the condition still met, so a win
// asked for at each check would give a count above 1.
TEST_F(Escapes, SevenOfEightDoNotWinAndEightOfEightWinOnce) {
    openWithSoldiers(8);
    level().NPCescaped = 7;
    seconds(0.3f);
    EXPECT_EQ(counter(), "7/8");
    EXPECT_FALSE(log.contains("game won!"));
    level().NPCescaped = 8;
    seconds(0.3f);
    EXPECT_EQ(counter(), "8/8");
    seconds(2);
    EXPECT_EQ(countLines(log, "game won!"), 1) << "a win is asked for once";
    EXPECT_TRUE(game::GameData::getInstance().isWin);
}

// Zero escaped of zero soldiers already counts as everyone, so a crossing has to list its soldiers
// before the first check runs.
TEST_F(Escapes, ACrossingWithoutSoldiersIsWonAtTheFirstCheck) {
    openWithSoldiers(0);
    seconds(0.15f);
    EXPECT_TRUE(log.contains("game won!"));
}

// One of one has escaped, which would win at the next check; the lock is what holds it back.
TEST_F(Escapes, NoWinIsAskedForWhileTheGameIsLocked) {
    openWithSoldiers(1);
    game::GameData::getInstance().lockGame(true, false);
    level().NPCescaped = 1;
    seconds(0.3f);
    EXPECT_FALSE(log.contains("game won!"));
}

// The battle's win: the mean occupation of all circles reaches 100.
class Occupations : public PlayerFixture {
protected:
    // Appends one circle for each stage given. A second call adds to the circles already there,
    // and the mean is then taken over all of them.
    void circles(std::initializer_list<int> stages) {
        for (int stage : stages) {
            eng::GameObject* c = make("circle");
            c->addComponent<game::TestCircle>()->occupation_stage = stage;
            level().occupations_list.emplace_back(c);
        }
    }
};

// (100 + 100 + 90) / 3 is 96.67. The tolerance of 0.01 also rules out a mean cut to the whole
// number 96.
TEST_F(Occupations, ThreeCirclesAt100And100And90ShowTheMeanAndDoNotWin) {
    open("level3", worldScene(WorldSpec{.levelUi = true}));
    circles({100, 100, 90});
    seconds(1.1f);
    EXPECT_NEAR(level().stats_victory, 96.67f, 0.01f);
    EXPECT_FALSE(log.contains("game won!"));
}

// An empty list is treated differently from the crossing's: no circles give neither a win nor a
// division by zero, and the bar rests at 50. Once two full circles are listed, (100 + 100) / 2
// reaches 100 and wins.
TEST_F(Occupations, EveryCircleTakenWinsAndNoCircleKeepsTheBarAtHalf) {
    open("level3", worldScene(WorldSpec{.levelUi = true}));
    seconds(3);
    EXPECT_FLOAT_EQ(level().stats_victory, 50);
    EXPECT_FALSE(log.contains("game won!"));
    circles({100, 100});
    seconds(1.1f);
    EXPECT_FLOAT_EQ(level().stats_victory, 100);
    EXPECT_TRUE(log.contains("game won!"));
}

// CloseHUD: which buttons each level shows.
struct Hud {
    // The scene to open, then whether each button must be visible after CloseHUD.
    const char* scene;
    bool food, fire, call;
};

void PrintTo(const Hud& h, std::ostream* os) { *os << h.scene; }

class CloseHud : public PlayerFixture, public ::testing::WithParamInterface<Hud> {};

TEST_P(CloseHud, ReturnsTheHudToTheButtonsOfItsLevel) {
    const Hud h = GetParam();
    open(h.scene);
    Level1& l = level();
    // Everything starts opposite to a closed HUD. A button expected to be visible must be switched
    // on by CloseHUD, one expected hidden must be left off, and the open panels must be put away.
    for (auto* o : {l.btn_food.get(), l.btn_fire.get(), l.btn_call.get()}) o->setActive(false);
    for (auto* o : {l.hud_toppings.get(), l.hud_fire.get(), l.click_trap.get(), l.hud_item_quest.get()})
        o->setActive(true);
    l.CloseHUD();
    EXPECT_EQ(l.btn_food->activeSelf(), h.food) << h.scene;
    EXPECT_EQ(l.btn_fire->activeSelf(), h.fire) << h.scene;
    EXPECT_EQ(l.btn_call->activeSelf(), h.call) << h.scene;
    EXPECT_FALSE(l.hud_toppings->activeSelf());
    EXPECT_FALSE(l.hud_fire->activeSelf());
    EXPECT_FALSE(l.click_trap->activeSelf());
}

// The tutorial shows the same buttons as the battle, and only the crossing shows all three.
INSTANTIATE_TEST_SUITE_P(Table, CloseHud,
                         ::testing::Values(Hud{"level1", true, false, false}, Hud{"level2", true, true, true},
                                           Hud{"level3", false, true, true}, Hud{"tutorial", false, true, true}));

// No frame is run here, so what open() has done by the time it returns must be enough. The null
// cannon panel is a valid state, and code that uses hud_cannon has to test for it.
TEST_F(PlayerFixture, TheFirstFrameHidesThePanelsAndListsTheFood) {
    open("level2");
    EXPECT_FALSE(level().hud_toppings->activeSelf());
    EXPECT_FALSE(level().hud_fire->activeSelf());
    EXPECT_FALSE(level().hud_item_quest->activeSelf());
    EXPECT_FALSE(level().click_trap->activeSelf());
    ASSERT_EQ(level().food_list.size(), 2u);
    EXPECT_EQ(level().food_list[1]->name(), "food1");
    EXPECT_EQ(level().hud_cannon.get(), nullptr);
}

// The count is taken twice: after the opening, and again after CloseHUD, a press and a second of
// frames have all met the missing objects. Neither a crash nor a second line may come of it.
TEST_F(PlayerFixture, AMissingHudIsLoggedOnceAndSkipped) {
    open("level2", worldScene(WorldSpec{.hud = false}));
    EXPECT_EQ(countLines(log, "no HUD object 'btn_food'"), 1);
    EXPECT_FALSE(log.contains("panel_cannon")) << "the cannon panel may be absent";
    level().CloseHUD();
    pressAt({5, 1});
    seconds(1);
    EXPECT_EQ(countLines(log, "no HUD object 'btn_food'"), 1);
    EXPECT_FLOAT_EQ(move().targetPosition.x, 0) << "without a food panel presses never move the general";
}

// The ride button and the zoom.
class RideAndZoom : public PlayerFixture {
protected:
    // The camera and its FollowCamera both start at size 4, the value ZoomToogle compares with.
    // The ride button is a bare object, enough for checks that look at its active flag.
    void openWithCamera() {
        open("level2",
             worldScene(WorldSpec{.extra = R"(, {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                  "components": [{"type": "Camera", "orthographicSize": 4},
                                 {"type": "FollowCamera", "target": "@WorldPlayer/zorv_go/zorv_offset", "orthographicSize": 4},
                                 {"type": "ColorGradeEffect"}]},
                  {"name": "btn_ride"})"}));
    }
    // Dereferences the active camera unchecked, so openWithCamera has to come first.
    eng::FollowCamera& cam() { return *eng::FollowCamera::active(engine()); }
    bool rideShown() { return engine().findIncludingInactive("btn_ride")->activeSelf(); }
};

// The third toggle starts from 4.04. Were that not taken as 4, the zoom would go back to 4 rather
// than on to 3.5. Each wait of 1.6 s lets the zoom finish before the size is read.
TEST_F(RideAndZoom, TheZoomGoesTo35From4AndBackTo4FromAnythingElse) {
    openWithCamera();
    level().ZoomToogle();
    seconds(1.6f);
    EXPECT_NEAR(cam().orthographicSize, 3.5f, 1e-4f);
    level().ZoomToogle();
    seconds(1.6f);
    EXPECT_NEAR(cam().orthographicSize, 4, 1e-4f);
    cam().orthographicSize = 4.04f;  // within the tolerance: counts as 4
    level().ZoomToogle();
    seconds(1.6f);
    EXPECT_NEAR(cam().orthographicSize, 3.5f, 1e-4f);
}

// The crossing starts on horseback, so ToggleRiding puts the general on his feet beside the horse.
// The press then sends him off alone, which is why the button goes away at the end although no
// zoom is running.
TEST_F(RideAndZoom, TheRideButtonShowsNearTheHorseAndNotWhileTheCameraZooms) {
    openWithCamera();
    frames(1);
    EXPECT_TRUE(rideShown());
    move().ToggleRiding();  // zooms
    frames(1);
    EXPECT_FALSE(rideShown()) << "hidden while the zoom runs";
    seconds(1.6f);
    EXPECT_TRUE(rideShown());
    pressAt({8, 1});
    seconds(4);
    EXPECT_FALSE(rideShown()) << "the general walked away from his horse";
}

TEST_F(RideAndZoom, LowQualityRunsFasterWithoutTheScreenFilters) {
    game::GameManager::getInstance();  // the launch has loaded the settings
    // Set before the scene opens, because the frame rate and the filters are read straight after
    // the opening.
    game::GameData::getInstance().low_quality = 1;
    openWithCamera();
    EXPECT_EQ(engine().time().targetFrameRate, Level1::kLowQualityFrameRate);
    // With no filter in the scene this loop would check nothing, so openWithCamera gives its
    // camera a ColorGradeEffect.
    for (auto* e : engine().findObjectsOfType<eng::PostProcessEffect>(true)) EXPECT_FALSE(e->enabled());
}

TEST_F(PlayerFixture, TheSpeechBubbleFollowsTheGeneral) {
    open("level2", worldScene(WorldSpec{.extra = R"(, {"name": "bubble"})",
                                        .controllerFields = R"(, "BubblePlayer": "@bubble")"}));
    seconds(0.1f);
    // Set at the physics step; the rider is carried after it, in the frame.
    EXPECT_LT(glm::distance(engine().find("bubble")->transform().position(), general().transform().position()), 0.01f);
}

// Code that reaches the controller through Level1::instance has to allow for null after a reset.
// riding is expected to be true then, the same value the crossing starts with.
TEST_F(PlayerFixture, TheControllerIsTheInstanceUntilItsSceneGoesOrTheGameRelaunches) {
    open("level2");
    EXPECT_EQ(Level1::instance.get(), engine().findObjectOfType<Level1>());
    game::Singletons::reset();
    EXPECT_EQ(Level1::instance.get(), nullptr);
    EXPECT_TRUE(MoveToClickInput::riding);
}

}  // namespace

namespace {

// The shipped world scenes wire their controller to the HUD and the bars they carry.
class ShippedWorld : public PlayerFixture, public ::testing::WithParamInterface<const char*> {};

// Loads the real scene files instead of a scene built from WorldSpec, so a renamed HUD object or a
// field left unwired in those files fails here.
TEST_P(ShippedWorld, FindsEveryHudObjectAndItsBars) {
    ASSERT_TRUE(engine().scenes().loadSceneNow(GetParam())) << GetParam();
    frames(2);
    Level1& l = level();
    EXPECT_FALSE(log.contains("no HUD object")) << GetParam();
    for (auto* o : {l.btn_food.get(), l.btn_fire.get(), l.btn_call.get(), l.hud_toppings.get(), l.hud_fire.get(),
                    l.hud_item_quest.get(), l.click_trap.get(), l.hud_missions_left.get()})
        EXPECT_NE(o, nullptr) << GetParam();
    EXPECT_NE(l.img_HealthBar.get(), nullptr) << GetParam();
    EXPECT_NE(l.img_ColdBar.get(), nullptr) << GetParam();
    EXPECT_NE(l.img_EnergyBar.get(), nullptr) << GetParam();
    EXPECT_NE(l.ButtonRideHorse.get(), nullptr) << GetParam();
    EXPECT_NE(l.boundLeft.get(), nullptr) << GetParam();
    EXPECT_LT(l.boundLeft->transform().position().x, l.boundRight->transform().position().x);
    EXPECT_EQ(l.player.get(), &general()) << GetParam();
    EXPECT_TRUE(move().newMovementCode) << "the world scenes move the general by forces";
    // A crossing that listed no soldiers would be won at its first check.
    EXPECT_GT(l.npc_list.size(), 0u) << GetParam();
    // The escape counter is the crossing's, so other levels end here. The 0.2 s below give the
    // controller time to write "0/" and the number of soldiers.
    if (l.current_level != 2) return;
    seconds(0.2f);
    ASSERT_NE(l.counterNPC.get(), nullptr);
    EXPECT_EQ(l.counterNPC->getComponentInChildren<eng::TextMesh>(true)->text,
              "0/" + std::to_string(l.npc_list.size()));
}

// GoogleTest allows letters, digits and underscores in a parameter's name, so the slash of
// "samples/world" has to be replaced by a name of its own.
INSTANTIATE_TEST_SUITE_P(Scenes, ShippedWorld, ::testing::Values("samples/world", "level2"),
                         [](const auto& p) { return std::string(p.param) == "level2" ? "level2" : "sample"; });

}  // namespace
