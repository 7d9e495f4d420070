// The menu scenes as built: every button and toggle names an operation that
// its target really has, and every one is big enough for a small finger.
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "tests/menus/menu_fixture.h"

namespace menus {
namespace {

constexpr float kMinTouchPx = 96;  // on the 1280 x 720 reference screen

class MenuScenes : public MenuFixture, public testing::WithParamInterface<const char*> {
protected:
    static bool targetHas(eng::GameObject* target, const std::string& op) {
        if (!target) return false;
        for (auto& c : target->components())
            if (c->typeInfo().op(op)) return true;
        return false;
    }
    void expectBigEnough(eng::GameObject& o) {
        auto* rt = o.getComponent<eng::ui::RectTransform>();
        ASSERT_NE(rt, nullptr) << o.path();
        auto rect = rt->screenRect();
        ASSERT_TRUE(rect.has_value()) << o.path();
        EXPECT_GE(rect->size().x, kMinTouchPx) << o.path();
        EXPECT_GE(rect->size().y, kMinTouchPx) << o.path();
    }
};

TEST_P(MenuScenes, EveryControlReachesItsOperationAndFitsAFinger) {
    open(GetParam());
    frames(1);
    int controls = 0;
    for (auto* root : engine().roots()) {
        for (auto* b : root->getComponentsInChildren<eng::ui::Button>(true)) {
            if (b->onClick.empty()) continue;  // a model that the menu copies and wires
            ++controls;
            EXPECT_TRUE(targetHas(b->target.get(), b->onClick)) << b->gameObject().path() << " -> " << b->onClick;
            if (b->gameObject().activeInHierarchy()) expectBigEnough(b->gameObject());
        }
        for (auto* t : root->getComponentsInChildren<eng::ui::Toggle>(true)) {
            ++controls;
            EXPECT_TRUE(targetHas(t->target.get(), t->onValueChanged)) << t->gameObject().path();
            expectBigEnough(t->gameObject());
        }
    }
    if (std::string(GetParam()) != "Start") {
        EXPECT_GT(controls, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuScenes, testing::Values("Start", "MainMenu", "LevelMenu"));

}  // namespace
}  // namespace menus
