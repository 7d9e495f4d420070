// Scene and template files: building, references, overrides, case-insensitive
// names, and the errors for malformed input.
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_engine.h"

#include <filesystem>
#include <fstream>

namespace {

// Tests write JSON into a private asset folder, load it by name or as text, and then inspect the
// objects that were built. This component has a field for many of the value kinds a file can hold,
// including references to objects, components and templates, and it records what awake could see.
// The fixture creates the folder before the engine gets its configuration and deletes it after the
// engine's teardown. Malformed scenes run from a table against a good scene that must survive.
class Probe final : public eng::Component {
    ENG_COMPONENT(Probe)
public:
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    glm::vec3 offset{0};
    eng::Color tint;
    eng::Handle<eng::GameObject> target;
    eng::Handle<Probe> peer;
    eng::TemplateRef prefab;
    std::vector<float> values;
    std::vector<eng::Handle<eng::GameObject>> targets;
    // Starts at -1 so that a test can tell "awake never ran" from 0, "awake ran but the target was
    // empty".
    int awakeSawTarget = -1;
    void awake() override { awakeSawTarget = target ? 1 : 0; }
};

ENG_REGISTER(Probe)
void Probe::bind(eng::Binder<Probe>& b) {
    // awakeSawTarget is left out on purpose of the binding, so a scene file cannot set it and
    // awake is its one writer.
    b.field("speed", &Probe::speed)
        .field("count", &Probe::count)
        .field("flag", &Probe::flag)
        .field("text", &Probe::text)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("prefab", &Probe::prefab)
        .field("values", &Probe::values)
        .field("targets", &Probe::targets);
}

// An asset tree of its own, so scene files can be found by name.
class SceneFiles : public test::EngineFixture {
protected:
    // The folders must exist and assetDir must point at them before the configuration is returned.
    // The process id in the path keeps test processes running at the same time apart, and removing
    // the tree first clears what an aborted run with the same id left.
    eng::EngineConfig config() override {
        root = std::filesystem::temp_directory_path() / ("scene_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes/samples");
        std::filesystem::create_directories(root / "templates");
        auto c = EngineFixture::config();
        c.assetDir = root;
        c.language.clear();
        return c;
    }
    // The base goes first, so the asset folder is still there while the fixture shuts down.
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    // The stream does not create folders, so the parent of rel must be one that config made. The
    // file is closed when the statement ends and can be loaded on the next line.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    std::filesystem::path root;
};

TEST_F(SceneFiles, BuildsFieldsAndResolvesReferencesBeforeAwake) {
    write("templates/Coin.json", R"({"name": "Coin", "children": [{"name": "shine"}]})");
    // A refers to B and to B's child, which come later in the list, so references can be resolved
    // only once the objects exist. "@B/child" names an object by path, "@B:Probe" a component on
    // it, and "#Coin" a template.
    loadScene(R"({"objects": [
        {"name": "A", "position": [1, 2], "components": [{"type": "Probe", "speed": 2.5, "count": 3,
          "flag": true, "text": "¡Hola ñandú!", "offset": [1, 2, 3], "tint": "#FF000080",
          "target": "@B/child", "peer": "@B:Probe", "prefab": "#Coin", "values": [1, 2],
          "targets": ["@B", "@B/child"]}]},
        {"name": "B", "active": false, "components": [{"type": "Probe"}],
         "children": [{"name": "child", "rotation": 90}]}
    ]})");
    auto* a = engine().findByPath("A");
    ASSERT_NE(a, nullptr);
    auto* p = a->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "¡Hola ñandú!");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, which gives 128 / 255, about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->target.get(), engine().findByPath("B/child"));
    EXPECT_EQ(p->peer.get(), engine().findByPath("B")->getComponent<Probe>());
    EXPECT_TRUE(p->prefab);
    EXPECT_EQ(p->values, (std::vector<float>{1, 2}));
    ASSERT_EQ(p->targets.size(), 2u);
    // Being 1 proves the order: the reference to the later object was already filled in when awake
    // ran.
    EXPECT_EQ(p->awakeSawTarget, 1);
    // The position had two numbers, so z comes out as 0.
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 0));
    // find skips inactive objects, whereas findByPath returned B and its child above.
    EXPECT_EQ(engine().find("B"), nullptr);  // inactive
    EXPECT_NE(engine().findIncludingInactive("child"), nullptr);

    // glm::quat takes w first, so this is the identity rotation.
    auto* coin = engine().scenes().instantiate(p->prefab, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_NE(coin->find("shine"), nullptr);
    EXPECT_EQ(coin->transform().position().x, 5);
}

TEST_F(SceneFiles, TemplateInstancesTakeOverrides) {
    write("templates/Panel.json", R"({"name": "Panel", "children": [
        {"name": "title", "components": [{"type": "Probe", "text": "old"}]},
        {"name": "body", "active": true}]})");
    // Overrides are keyed by the child's path inside the template, and its components by type
    // name. Fields of the existing Probe are replaced in place.
    loadScene(R"({"objects": [{"template": "Panel", "name": "Win", "position": [0, 3],
        "overrides": {"title": {"components": {"Probe": {"text": "new", "target": "@./body"}}},
                      "body": {"active": false}}}]})");
    auto* title = engine().findByPath("Win/title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Probe>()->text, "new");
    // "@./" starts at the root of the instance, not at the object holding the reference: from
    // Win/title, "@./body" gives Win/body.
    EXPECT_EQ(title->getComponent<Probe>()->target.get(), engine().findByPath("Win/body"));
    EXPECT_FALSE(engine().findByPath("Win/body")->activeSelf());
}

TEST_F(SceneFiles, OverridesAddChildrenAndComponentsAtAPath) {
    write("templates/Badge.json", R"({"name": "Badge", "children": [{"name": "shine"}]})");
    write("templates/Panel.json", R"({"name": "Panel", "children": [{"name": "body"}]})");
    // Here "components" is a list, which adds a Probe that the template's body did not have. The
    // added children may be plain objects or templates themselves, and "@./body" on the new bar
    // still counts from the instance root, Hud.
    loadScene(R"({"objects": [{"template": "Panel", "name": "Hud",
        "overrides": {"body": {"children": [{"name": "bar", "components": [{"type": "Probe", "target": "@./body"}]},
                                            {"template": "Badge"}],
                               "components": [{"type": "Probe", "text": "added"}]}}}]})");
    auto* bar = engine().findByPath("Hud/body/bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getComponent<Probe>()->target.get(), engine().findByPath("Hud/body"));
    EXPECT_NE(engine().findByPath("Hud/body/Badge/shine"), nullptr);
    ASSERT_NE(engine().findByPath("Hud/body")->getComponent<Probe>(), nullptr);
    EXPECT_EQ(engine().findByPath("Hud/body")->getComponent<Probe>()->text, "added");
}

TEST_F(SceneFiles, ATemplateThatAddsItselfThroughAnOverrideIsRefused) {
    write("scenes/good.json", R"({"objects": [{"name": "keep"}]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("good"));
    write("templates/Box.json", R"({"name": "Box", "children": [{"name": "inner"}]})");
    // Loop contains Box, and the override hangs another Loop under Box's inner child, so expansion
    // would go on without end. The cycle runs through an override, which a check of direct
    // children alone would not see.
    write(
        "templates/Loop.json",
        R"({"name": "Loop", "children": [{"template": "Box", "overrides": {"inner": {"children": [{"template": "Loop"}]}}}]})");
    write("scenes/loop.json", R"({"objects": [{"template": "Loop"}]})");
    EXPECT_FALSE(engine().scenes().loadSceneNow("loop"));
    EXPECT_TRUE(log.contains("templates nest too deeply"));
    // The nesting limit is reached before the current scene is given up.
    EXPECT_NE(engine().find("keep"), nullptr);
}

TEST_F(SceneFiles, NamesAreFoundWithoutCaseButKeepTheirSpelling) {
    write("scenes/MainMenu.json", R"({"objects": [{"name": "menu"}]})");
    write("scenes/samples/tweens.json", R"({"objects": []})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("mainMenu"));
    // The request was "mainMenu", but the active name follows the file's spelling.
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
    engine().scenes().loadScene("samples/TWEENS");
    EXPECT_NE(engine().find("menu"), nullptr);  // deferred to the end of the frame
    frames(1);
    EXPECT_EQ(engine().find("menu"), nullptr);
    // The folder is not part of the active name: "samples/TWEENS" becomes "tweens".
    EXPECT_EQ(engine().scenes().activeSceneName(), "tweens");
}

TEST_F(SceneFiles, PersistentObjectsSurviveSceneLoads) {
    write("scenes/one.json", R"({"objects": [{"name": "music", "persistent": true}, {"name": "x"}]})");
    write("scenes/two.json", R"({"objects": [{"name": "y"}]})");
    // Both loads happen at once, without a frame between them, so "x" must be gone as soon as the
    // second call returns.
    ASSERT_TRUE(engine().scenes().loadSceneNow("one"));
    ASSERT_TRUE(engine().scenes().loadSceneNow("two"));
    EXPECT_NE(engine().find("music"), nullptr);
    EXPECT_EQ(engine().find("x"), nullptr);
    EXPECT_NE(engine().find("y"), nullptr);
}

// The label becomes part of the test's name, so it may hold letters, digits and underscores and
// must be unique.
struct BadScene {
    const char* label;
    const char* json;
    const char* expected;  // part of the error line
};

class BadScenes : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, AreRefusedWithFileAndPlaceAndKeepTheCurrentScene) {
    write("scenes/good.json", R"({"objects": [{"name": "keep"}]})");
    ASSERT_TRUE(engine().scenes().loadSceneNow("good"));
    // Written as a real file, because the error has to carry the file name "bad.json" and that
    // comes from loading by name.
    write("scenes/bad.json", GetParam().json);
    log.clear();
    EXPECT_FALSE(engine().scenes().loadSceneNow("bad"));
    // back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(log.lines().empty());
    // Only the last line is examined, so the refusal must be the final thing that a failed load
    // logs.
    const std::string& line = log.lines().back();
    EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
    EXPECT_NE(engine().find("keep"), nullptr);
    EXPECT_EQ(engine().scenes().activeSceneName(), "good");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenes,
    ::testing::Values(
        BadScene{"unknown_type", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
                 "objects[0](a).components[0]: unknown component type 'Nope'"},
        BadScene{"unknown_field", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sped": 1}]}]})",
                 "'Probe' has no field 'sped'"},
        BadScene{"wrong_type", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": "fast"}]}]})",
                 "(Probe).speed: expected a number"},
        BadScene{"not_whole", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "count": 1.5}]}]})",
                 "expected a whole number"},
        BadScene{"bad_ref", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "@Nobody"}]}]})",
                 "no object at '@Nobody'"},
        BadScene{"bad_component_ref",
                 R"({"objects": [{"name": "a", "components": [{"type": "Probe", "peer": "@a:Missing"}]}]})",
                 "has no component 'Missing'"},
        BadScene{"bad_template", R"({"objects": [{"template": "Ghost"}]})", "no template named 'Ghost'"},
        BadScene{"unknown_key", R"({"objects": [{"name": "a", "postion": [1, 2]}]})", "unknown key 'postion'"},
        BadScene{"truncated", "{\"objects\": [{\"name\": \"a\",\n  \"components\": [", "line 2"},
        BadScene{"not_a_scene", R"([1, 2, 3])", "a scene is an object with an \"objects\" list"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(SceneFiles, MissingSceneIsLoggedAndNothingChanges) {
    EXPECT_FALSE(engine().scenes().loadSceneNow("nowhere"));
    EXPECT_TRUE(log.contains("scene 'nowhere' not found"));
}

// Backslashes become forward slashes, and a leading slash and ".." parts are dropped, so
// "/../../etc/passwd" turns into the relative "etc/passwd".
TEST(ResourcesPath, BackslashIsAFolderAndNamesStayInTheTree) {
    EXPECT_EQ(eng::Resources::normalize("sound\\pop"), "sound/pop");
    EXPECT_EQ(eng::Resources::normalize("/../../etc/passwd"), "etc/passwd");
    EXPECT_EQ(eng::Resources::normalize("va\\lumo\\title_1"), "va/lumo/title_1");
}

}  // namespace
