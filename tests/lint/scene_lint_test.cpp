// Every scene and template the game ships is checked against the registry:
// each type, field and reference must resolve, and every control's binding
// must name an operation that a component of its target has.
#include "engine/core/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "tests/support/test_engine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SceneLint : public test::EngineFixture, public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    fs::path dir = fs::path(GAME_SOURCE_DIR) / "assets/scenes";
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), dir).replace_extension("").generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// True when some component of the object binds the operation.
bool binds(const eng::GameObject* target, const std::string& op) {
    if (!target) return false;
    for (auto& c : target->components())
        if (c->typeInfo().op(op)) return true;
    return false;
}

TEST_P(SceneLint, EveryNameResolvesAndEveryBindingHasItsOperation) {
    std::string error;
    ASSERT_TRUE(engine().scenes().validateScene(GetParam(), &error)) << error;
    ASSERT_TRUE(engine().scenes().loadSceneNow(GetParam()));
    for (auto* b : engine().findObjectsOfType<eng::ui::Button>(true)) {
        if (b->onClick.empty()) continue;
        EXPECT_TRUE(binds(b->target.get(), b->onClick))
            << b->gameObject().path() << ": no operation '" << b->onClick << "' on its target";
    }
    for (auto* t : engine().findObjectsOfType<eng::ui::Toggle>(true)) {
        if (t->onValueChanged.empty()) continue;
        EXPECT_TRUE(binds(t->target.get(), t->onValueChanged))
            << t->gameObject().path() << ": no operation '" << t->onValueChanged << "' on its target";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneLint, ::testing::ValuesIn(shippedScenes()), [](const auto& p) {
    std::string n = p.param;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(TemplateLint, EveryTemplateParses) {
    fs::path dir = fs::path(GAME_SOURCE_DIR) / "assets/templates";
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        auto j = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << e.path();
        EXPECT_TRUE(j.is_object()) << e.path() << ": a template is one object";
    }
}

}  // namespace
