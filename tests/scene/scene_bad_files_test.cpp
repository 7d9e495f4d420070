// Malformed scenes and templates: each is refused with one line that names
// the file and the place, nothing escapes as an exception, and the running
// scene (and its physics step) stays as it was.
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

#include <string>

namespace {

// A good scene is loaded first, then bad text is handed to the scene manager, and the tests
// compare the log and the running scene with what they were before. This component supplies a
// float, a whole number, a vector and a list, so that range errors can be provoked in differently
// typed fields. Scene cases run from a parameter table, while templates are checked both when read
// and when instantiated.
class BadFileProbe final : public eng::Component {
    ENG_COMPONENT(BadFileProbe)
public:
    float speed = 0;
    int count = 0;
    glm::vec3 offset{0};
    std::vector<float> values;
};

ENG_REGISTER(BadFileProbe)
void BadFileProbe::bind(eng::Binder<BadFileProbe>& b) {
    // The strings are the keys used in the JSON and also the last part of the place in an error,
    // as in "components[0](BadFileProbe).speed".
    b.field("speed", &BadFileProbe::speed)
        .field("count", &BadFileProbe::count)
        .field("offset", &BadFileProbe::offset)
        .field("values", &BadFileProbe::values);
}

// The name becomes part of the generated test's name, so it must be unique in the table and made
// of letters and digits.
struct BadFile {
    const char* name;
    std::string text;
    const char* place;  // what the refusal must say after "bad.json: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// It keeps the parameter's printed form down to the case name.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Wraps the given fields in a scene with one object "a" and one component. The fields follow a
// comma, so an empty string would give broken JSON.
std::string probe(const std::string& fields) {
    return R"({"objects": [{"name": "a", "components": [{"type": "BadFileProbe", )" + fields + "}]}]}";
}

// Puts the arrays where a name belongs. With the three levels around them, a depth of 200 makes
// 203 open levels, and the expected error is about nesting, not about the name's type.
std::string nested(int depth) {
    return R"({"objects": [{"name": )" + std::string(depth, '[') + std::string(depth, ']') + "}]}";
}

class SceneBadFiles : public test::EngineFixture, public ::testing::WithParamInterface<BadFile> {};

class TemplateBadFiles : public test::EngineFixture {
protected:
    std::string lines() const { return ::testing::PrintToString(log.lines()); }
};

}  // namespace

TEST_P(SceneBadFiles, AreRefusedNamingTheFileAndThePlace) {
    const BadFile& c = GetParam();
    // The step of 0.02 and the object "kept" are the state that the checks at the end compare
    // against.
    loadScene(R"({"fixedDeltaTime": 0.02, "objects": [{"name": "kept"}]})", "good");
    log.clear();

    EXPECT_FALSE(engine().scenes().loadSceneFromText(c.text, "bad.json", "bad"));
    // Exactly one refusal is allowed, so an error reported again by an outer level would fail
    // here.
    ASSERT_EQ(log.count("scene refused: bad.json: "), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains(std::string("scene refused: bad.json: ") + c.place))
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(engine().scenes().activeSceneName(), "good");
    EXPECT_NE(engine().findByPath("kept"), nullptr);
    // Many cases name their object "a"; finding it would mean that part of the refused scene had
    // been built.
    EXPECT_EQ(engine().findByPath("a"), nullptr);
    EXPECT_FLOAT_EQ(engine().time().fixedDeltaTime, 0.02f);
}

// The size of a number decides which error is expected. 1e400 is past a double, so parsing stops
// with a line and column. 1e300 and 1e39 parse but do not fit a float, so the error gives the path
// of the field instead. The layer value, 10 to the 19th, is past a signed 64-bit integer but still
// fits an unsigned one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBadFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"objects\": [\n  {\"name\": \"a\",}\n]}", "line 2, column 16: syntax error"},
        BadFile{"Truncated", R"({"objects": [)", "line 1, column 14"},
        BadFile{"NumberTooLargeForADouble", "{\"objects\": [\n{\"name\": \"a\", \"position\": [1e400, 0]}]}",
                "line 2, column 28: number overflow parsing '1e400'"},
        BadFile{"StepTooLargeForADouble", R"({"fixedDeltaTime": 1e400, "objects": []})",
                "line 1, column 20: number overflow"},
        BadFile{"NameIsANumber", R"({"objects": [{"name": 5}]})", "objects[0].name: expected a string"},
        BadFile{"ChildNameIsAList", R"({"objects": [{"name": "a", "children": [{"name": [1]}]}]})",
                "objects[0](a)/children[0].name: expected a string"},
        BadFile{"SceneNameIsANumber", R"({"name": 3, "objects": []})", "name: expected a string"},
        BadFile{"StepOfZero", R"({"fixedDeltaTime": 0, "objects": []})", "fixedDeltaTime: 0 is not a step length"},
        BadFile{"NegativeStep", R"({"fixedDeltaTime": -0.02, "objects": []})", "fixedDeltaTime: -0.02 is not"},
        BadFile{"StepTooLargeForAFloat", R"({"fixedDeltaTime": 1e300, "objects": []})",
                "fixedDeltaTime: 1e+300 is not"},
        BadFile{"StepAsText", R"({"fixedDeltaTime": "fast", "objects": []})", "fixedDeltaTime: expected a number"},
        BadFile{"LayerTooLarge", R"({"objects": [{"name": "a", "layer": 10000000000000000000}]})",
                "objects[0](a).layer: expected a whole number"},
        BadFile{"ScaleTooLargeForAFloat", R"({"objects": [{"name": "a", "scale": 1e39}]})",
                "objects[0](a).scale: a number too large"},
        BadFile{"FloatFieldTooLarge", probe(R"("speed": 1e300)"),
                "objects[0](a).components[0](BadFileProbe).speed: a number too large"},
        BadFile{"WholeFieldTooLarge", probe(R"("count": 1e300)"),
                "objects[0](a).components[0](BadFileProbe).count: a whole number too large"},
        BadFile{"VectorTooLarge", probe(R"("offset": [0, 1e39, 0])"),
                "objects[0](a).components[0](BadFileProbe).offset: a number too large"},
        BadFile{"ListElementTooLarge", probe(R"("values": [1, -1e39])"),
                "objects[0](a).components[0](BadFileProbe).values[1]: a number too large"},
        BadFile{"NestedTooDeeply", nested(200), "nested deeper than"},
        BadFile{"NotAnObject", "[1, 2]", "top: a scene is an object"}),
    [](const auto& p) { return std::string(p.param.name); });

// Templates go through the same reader and the same checks: a broken one is
// refused with its name and place, and an instance of it builds nothing.
TEST_F(TemplateBadFiles, AreRefusedNamingTheTemplateAndThePlace) {
    // The number starts at character 27 of the text. The second argument is the label that the log
    // shows in place of a file name.
    EXPECT_FALSE(engine().scenes().templateFromText(R"({"name": "Coin", "scale": 1e400})", "COIN"));
    EXPECT_TRUE(log.contains("template refused: COIN: line 1, column 27: number overflow")) << lines();
    EXPECT_FALSE(engine().scenes().templateFromText("[1]", "LIST"));
    EXPECT_TRUE(log.contains("template refused: LIST: a template is one object")) << lines();

    // Well-formed JSON, but a child's name is a number: refused when built.
    auto bad = engine().scenes().templateFromText(R"({"name": "Coin", "children": [{"name": 7}]})", "COIN2");
    ASSERT_TRUE(bad);
    // The child's bad name surfaces here and not at reading. The place starts from the template's
    // label, "COIN2/children[0]", as there is no "objects" list to count in.
    EXPECT_EQ(engine().scenes().instantiate(bad), nullptr);
    EXPECT_TRUE(log.contains("instantiate refused: COIN2: COIN2/children[0].name: expected a string")) << lines();
    // The root's own name was valid, so this shows that no half-built root stays behind after its
    // child failed.
    EXPECT_EQ(engine().findByPath("Coin"), nullptr);
}
