// Every scene and template the game ships is checked against the registry:
// each type, field and reference must resolve, every control's binding must
// name an operation that a component of its target has, and so must every
// receiver of a message the code sends by name (the names headers' routes
// and the goal trigger's table).
#include "engine/core/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/flow/flow_names.h"
#include "game/flow/parental_gate.h"
#include "game/puzzles/puzzle_names.h"
#include "game/state/shared_names.h"
#include "game/world/button_effect.h"
#include "game/world/level1.h"
#include "tests/support/test_engine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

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

using Route = game::shared_names::MessageRoute;

// Every subsystem's routes; a subsystem with messages of its own adds its table here.
std::vector<Route> messageRoutes() {
    std::vector<Route> all;
    for (const auto& table : {std::span<const Route>(game::shared_names::kMessageRoutes),
                              std::span<const Route>(game::flow_names::kMessageRoutes),
                              std::span<const Route>(game::puzzle_names::kMessageRoutes)})
        all.insert(all.end(), table.begin(), table.end());
    return all;
}

void collectNamed(eng::GameObject& o, std::string_view name, std::vector<eng::GameObject*>& out) {
    if (o.name() == name) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectNamed(*o.child(i), name, out);
}

// Every object of the scene with that name, inactive ones included.
std::vector<eng::GameObject*> objectsNamed(eng::Engine& e, std::string_view name) {
    std::vector<eng::GameObject*> out;
    for (auto* root : e.roots()) collectNamed(*root, name, out);
    return out;
}

TEST_P(SceneLint, EveryNameResolvesAndEveryBindingHasItsOperation) {
    std::string error;
    ASSERT_TRUE(engine().scenes().validateScene(GetParam(), &error)) << error;
    ASSERT_TRUE(engine().scenes().loadSceneNow(GetParam()));
    // One frame, so the controls that the scene's code makes at start are checked too.
    frames(1);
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
    // A parental gate runs its operation after the adult's hold, as a button does on a tap.
    for (auto* g : engine().findObjectsOfType<game::ParentalGate>(true)) {
        if (g->onHold.empty()) continue;
        EXPECT_TRUE(binds(g->target.get(), g->onHold))
            << g->gameObject().path() << ": no operation '" << g->onHold << "' on its target";
    }
    // A world button's FunctionToCall is run by name, with no argument, on the world controller.
    for (auto* b : engine().findObjectsOfType<game::ButtonEffect>(true)) {
        if (b->FunctionToCall.empty()) continue;
        const eng::TypeInfo* level = eng::TypeRegistry::get().find("Level1");
        const eng::OpInfo* op = level ? level->op(b->FunctionToCall) : nullptr;
        EXPECT_TRUE(op && op->arg == eng::ArgKind::None)
            << b->gameObject().path() << ": the world controller has no operation '" << b->FunctionToCall
            << "' without an argument";
    }
    for (const Route& r : messageRoutes()) {
        if (r.to != Route::To::Object) continue;
        for (auto* o : objectsNamed(engine(), r.receiver))
            EXPECT_TRUE(binds(o, r.message)) << o->path() << ": nothing answers the message '" << r.message << "'";
    }
    // The trigger's rows are the puzzles'; a world level that shares a number
    // with one (the crossing, "level2") has nothing that could send them.
    const bool worldLevel = engine().findObjectOfType<game::Level1>(true) != nullptr;
    for (const auto& tell : game::puzzle_names::kTriggerTells) {
        if (worldLevel || GetParam() != game::shared_names::levelScene(tell.level)) continue;
        eng::GameObject* controller = engine().findIncludingInactive(game::puzzle_names::kGameContainer);
        EXPECT_TRUE(binds(controller, tell.message)) << "the goal trigger tells '" << game::puzzle_names::kGameContainer
                                                     << "' '" << tell.message << "' and nothing there answers it";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneLint, ::testing::ValuesIn(shippedScenes()), [](const auto& p) {
    std::string n = p.param;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Messages a component's tweens send back to its own object.
TEST(MessageLint, EveryTypeThatCallsItselfBackBindsTheMessage) {
    for (const Route& r : messageRoutes()) {
        if (r.to != Route::To::Type) continue;
        const eng::TypeInfo* type = eng::TypeRegistry::get().find(r.receiver);
        ASSERT_NE(type, nullptr) << "no component type '" << r.receiver << "'";
        EXPECT_NE(type->op(r.message), nullptr) << r.receiver << " does not bind '" << r.message << "'";
    }
}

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
