// The goal trigger: every row of its table, the first-match order, scenes
// it does not know, and one entry found by the 3D world itself.
#include "game/puzzles/trigger.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "tests/puzzles/puzzle_fixture.h"

#include <vector>

namespace {

// Stands in for the controllers that answer the trigger's messages.
class MessageRecorder final : public eng::Component {
    ENG_COMPONENT(MessageRecorder)
public:
    // Messages are kept in the order they arrive. Comparing this with a list of one name therefore
    // also fails if the trigger sends the same message twice.
    std::vector<std::string> heard;
    void mouseHitBread() { heard.push_back("mouseHitBread"); }
    void dropInHole() { heard.push_back("dropInHole"); }
    void dropOnCover() { heard.push_back("dropOnCover"); }
    void sawed() { heard.push_back("sawed"); }
};

}  // namespace

// Registration lets the scene text below create this component through its "type" entry on
// gameContainer.
ENG_REGISTER(MessageRecorder)
void MessageRecorder::bind(eng::Binder<MessageRecorder>& b) {
    // Each method records the name it is bound under, so a row's message can be compared with
    // heard directly. A new message needs the method, this binding and a row, all spelled alike.
    b.op("mouseHitBread", &MessageRecorder::mouseHitBread)
        .op("dropInHole", &MessageRecorder::dropInHole)
        .op("dropOnCover", &MessageRecorder::dropOnCover)
        .op("sawed", &MessageRecorder::sawed);
}

namespace {

// The visitor starts five units to the side of the goal with gravity off, so it does not drift
// into the trigger by itself. The carrier is there because some rows act on the visitor's parent:
// level 9 moves the visitor out of it and level 20 hides it.
constexpr const char* kScene = R"({"objects": [
    {"template": "LEVEL_UI"},
    {"name": "gameContainer", "components": [{"type": "MessageRecorder"}]},
    {"name": "goal", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Trigger"}]},
    {"name": "carrier", "children": [
        {"name": "visitor", "position": [5, 2.5, 0],
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]}]}
]})";

// Nothing means no win, no failure, no message, and a visitor that is still alive and active.
enum class Outcome { Nothing, Message, Win, Fail };

struct Row {
    const char* scene;
    const char* name;
    const char* tag;
    Outcome outcome;
    const char* message;  // for Outcome::Message
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// Row. It makes a failing case print its scene, name and tag in words.
void PrintTo(const Row& r, std::ostream* os) { *os << r.scene << " entered by '" << r.name << "' tagged " << r.tag; }

class TriggerFixture : public puzzletest::PuzzleFixture {
protected:
    // Loads a new copy of the scene under the row's scene name, dresses the visitor as the row
    // says and calls the handler by hand. Since each call starts from a new scene, a test may call
    // it several times. The frame after loading must come before the entry, because the trigger
    // looks up its container when it starts. The default height is 0.5 above the goal, within the
    // range level 9 accepts.
    void enter(const Row& row, float visitorY = 2.5f) {
        loadScene(kScene, row.scene);
        frames(1);
        visitor = at("carrier/visitor");
        visitor->setName(row.name);
        visitor->setTag(row.tag);
        // Far to the side: the call below is the only entry.
        visitor->transform().setPosition({5, visitorY, 0});
        at("goal")->getComponent<game::Trigger>()->onTriggerEnter(*visitor->getComponent<eng::BoxCollider>());
        // One more frame lets effects that the engine puts off, such as destroying an object,
        // happen before the test looks.
        frames(1);
    }
    const std::vector<std::string>& heard() { return at("gameContainer")->getComponent<MessageRecorder>()->heard; }
    // A handle instead of a plain pointer: it turns false once the object is destroyed, which the
    // level 4 test relies on.
    eng::Handle<eng::GameObject> visitor;
};

class TriggerTable : public TriggerFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(TriggerTable, ActsByItsRow) {
    const Row& row = GetParam();
    enter(row);
    // Win and failure are checked for every row, so a row that expects a message also proves that
    // the level neither ended well nor badly.
    EXPECT_EQ(winStarted(), row.outcome == Outcome::Win);
    EXPECT_EQ(failed(), row.outcome == Outcome::Fail);
    if (row.outcome == Outcome::Message)
        EXPECT_EQ(heard(), std::vector<std::string>{row.message});
    else
        EXPECT_TRUE(heard().empty());
    if (row.outcome == Outcome::Nothing) {
        // The handle is tested first because a wrong rule could have destroyed the visitor, and
        // the next line would then follow an empty handle.
        ASSERT_TRUE(visitor);
        EXPECT_TRUE(visitor->activeInHierarchy());
    }
}

// Winning rows are paired with near misses: in level 20 "breadcollider" wins while "bread" does
// nothing, and in level 11 the bread wins while the mouse does nothing.
INSTANTIATE_TEST_SUITE_P(Rows, TriggerTable,
                         ::testing::Values(Row{"level2", "mouse", "Untagged", Outcome::Message, "mouseHitBread"},
                                           Row{"level2", "bread", "Untagged", Outcome::Nothing, nullptr},
                                           Row{"level4", "bread", "Untagged", Outcome::Win, nullptr},
                                           Row{"level4", "rock", "game", Outcome::Fail, nullptr},
                                           Row{"level4", "bread", "game", Outcome::Fail,
                                               nullptr},  // the tag row comes first
                                           Row{"level4", "rock", "Untagged", Outcome::Nothing, nullptr},
                                           Row{"level9", "bread", "Untagged", Outcome::Win, nullptr},
                                           Row{"level11", "bread", "Untagged", Outcome::Win, nullptr},
                                           Row{"level11", "mouse", "Untagged", Outcome::Nothing, nullptr},
                                           Row{"level14", "bread", "Untagged", Outcome::Message, "mouseHitBread"},
                                           Row{"level16", "hole", "Untagged", Outcome::Message, "dropInHole"},
                                           Row{"level16", "holecover", "Untagged", Outcome::Message, "dropOnCover"},
                                           Row{"level20", "breadcollider", "Untagged", Outcome::Win, nullptr},
                                           Row{"level20", "bread", "Untagged", Outcome::Nothing, nullptr},
                                           Row{"level21", "lopen", "Untagged", Outcome::Message, "sawed"},
                                           Row{"level21", "ropen", "Untagged", Outcome::Message, "sawed"},
                                           // Scenes the table does not list, and a name that differs only in case.
                                           Row{"level3", "bread", "game", Outcome::Nothing, nullptr},
                                           Row{"level7", "mouse", "Untagged", Outcome::Nothing, nullptr},
                                           Row{"Level11", "bread", "Untagged", Outcome::Nothing, nullptr}));

TEST_F(TriggerFixture, FindsTheGameContainerByNameWhenItStarts) {
    loadScene(kScene, "level2");
    frames(1);
    // The container is looked up at start, so the frame above is needed before g can be compared.
    EXPECT_EQ(at("goal")->getComponent<game::Trigger>()->g.get(), at("gameContainer"));
}

// Only the tagged visitor is destroyed. The winning bread is switched off but stays alive, so its
// handle still holds.
TEST_F(TriggerFixture, Level4DestroysWhatIsTaggedGameAndHidesTheBread) {
    enter({"level4", "rock", "game", Outcome::Fail, nullptr});
    EXPECT_FALSE(visitor);  // destroyed
    enter({"level4", "bread", "Untagged", Outcome::Win, nullptr});
    ASSERT_TRUE(visitor);
    EXPECT_FALSE(visitor->activeSelf());
}

TEST_F(TriggerFixture, Level9CatchesABreadAtItsOwnHeightInTheBasket) {
    // The goal is at height 2, so 2.9 is 0.9 away and just inside the limit of one unit. The
    // caught bread becomes kinematic, which keeps the physics from moving it off its resting
    // place.
    enter({"level9", "bread", "Untagged", Outcome::Win, nullptr}, 2.9f);
    ASSERT_TRUE(visitor);
    EXPECT_TRUE(visitor->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_EQ(visitor->parent(), at("goal"));
    const glm::vec3 p = visitor->transform().position();
    EXPECT_NEAR(p.x, game::Trigger::kLevel9RestPosition.x, 1e-4);
    EXPECT_NEAR(p.y, game::Trigger::kLevel9RestPosition.y, 1e-4);
    EXPECT_TRUE(winStarted());
}

TEST_F(TriggerFixture, Level9IgnoresABreadOneUnitOrMoreAboveOrBelow) {
    // At 3.0 the distance to the goal is exactly one unit and the bread is already refused, so the
    // limit itself is outside the range. Body and parent must be left as they were.
    enter({"level9", "bread", "Untagged", Outcome::Nothing, nullptr}, 3.0f);
    EXPECT_FALSE(winStarted());
    EXPECT_FALSE(visitor->getComponent<eng::Rigidbody>()->isKinematic());
    EXPECT_EQ(visitor->parent(), at("carrier"));
}

TEST_F(TriggerFixture, Level11And20HideWhatEntered) {
    enter({"level11", "bread", "Untagged", Outcome::Win, nullptr});
    EXPECT_FALSE(visitor->activeSelf());
    enter({"level20", "breadcollider", "Untagged", Outcome::Win, nullptr});
    // Here the parent is what gets hidden; the check is on the carrier and not on the visitor that
    // entered.
    EXPECT_FALSE(at("carrier")->activeSelf());  // the collider's parent
}

TEST_F(TriggerFixture, HearsABreadThatFallsIntoItThroughThe3DWorld) {
    loadScene(kScene, "level11");
    frames(1);
    eng::GameObject* bread = at("carrier/visitor");
    bread->setName("bread");
    // The scene turns gravity off for the rows that call the handler directly. This test needs a
    // real fall, from two units straight above the goal, with no call to onTriggerEnter.
    bread->getComponent<eng::Rigidbody>()->setUseGravity(true);
    bread->transform().setPosition({0, 4, 0});
    seconds(1.5f);
    EXPECT_TRUE(winStarted());
    EXPECT_FALSE(bread->activeSelf());
}

}  // namespace
