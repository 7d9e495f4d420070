// The menus, the level UI and its panels at the screen shapes the game meets:
// 4:3 tablets, 16:10, 16:9 and 19.5:9 phones. On every screen no two touch or
// text elements overlap (an element and what lies inside it aside), none
// leaves the screen, and the characters of the menus stay in view.
#include "engine/core/engine.h"
#include "engine/render/components/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/flow/flow_ui.h"
#include "game/flow/level_menu.h"
#include "game/flow/parental_gate.h"
#include "tests/menus/menu_fixture.h"

#include <fmt/format.h>

#include <functional>
#include <vector>

namespace menus {
namespace {

struct ScreenShape {
    const char* name;
    glm::vec2 size;
};
constexpr ScreenShape kShapes[] = {
    {"4:3", {1024, 768}},
    {"16:10", {1280, 800}},
    {"16:9", {1280, 720}},
    {"19.5:9", {1560, 720}},
};
// Rounding of the layout: rectangles this close count as touching, not overlapping.
constexpr float kSlackPixels = 0.5f;

bool isAncestor(const eng::GameObject* a, const eng::GameObject* b) {
    for (const eng::GameObject* o = b->parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

bool isUnder(const eng::GameObject* o, const eng::GameObject* root) { return o == root || isAncestor(root, o); }

// What the child can touch or read.
bool counts(const eng::GameObject& o) {
    if (auto* b = o.getComponent<eng::ui::Button>(); b && b->enabled()) return true;
    if (auto* t = o.getComponent<eng::ui::Toggle>(); t && t->enabled()) return true;
    if (auto* g = o.getComponent<game::ParentalGate>(); g && g->enabled()) return true;
    if (auto* t = o.getComponent<eng::ui::Text>(); t && t->enabled() && !t->text.empty()) return true;
    return false;
}

class Layout : public MenuFixture {
protected:
    void setScreen(glm::vec2 size) {
        engine().mainView().screenSize = size;
        engine().input().setScreenSize(size);
    }
    // Every problem of the elements under `root` (skipping the subtrees
    // `skip` says no to) on the current screen, one line each.
    std::vector<std::string> problems(const eng::GameObject* root,
                                      const std::function<bool(const eng::GameObject&)>& skip = {}) {
        auto* ui = engine().subsystem<eng::ui::UiSystem>();
        const glm::vec2 screen = engine().mainView().screenSize;
        struct Seen {
            const eng::GameObject* object;
            eng::ui::UiRect rect;
        };
        std::vector<Seen> seen;
        for (const auto& e : ui->elements()) {
            if (!isUnder(e.object, root) || e.group.alpha <= 0 || !counts(*e.object)) continue;
            bool skipped = false;
            for (const eng::GameObject* o = e.object; o && o != root && !skipped; o = o->parent())
                skipped = skip && skip(*o);
            if (!skipped) seen.push_back({e.object, e.frame.screenRect()});
        }
        std::vector<std::string> out;
        for (const Seen& s : seen)
            if (s.rect.min.x < -kSlackPixels || s.rect.min.y < -kSlackPixels ||
                s.rect.max.x > screen.x + kSlackPixels || s.rect.max.y > screen.y + kSlackPixels)
                out.push_back(fmt::format("{} leaves the screen ({:.0f},{:.0f})-({:.0f},{:.0f})", s.object->path(),
                                          s.rect.min.x, s.rect.min.y, s.rect.max.x, s.rect.max.y));
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j) {
                const Seen& a = seen[i];
                const Seen& b = seen[j];
                if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
                const glm::vec2 lo = glm::max(a.rect.min, b.rect.min);
                const glm::vec2 hi = glm::min(a.rect.max, b.rect.max);
                if (hi.x - lo.x > kSlackPixels && hi.y - lo.y > kSlackPixels)
                    out.push_back(fmt::format("{} overlaps {}", a.object->path(), b.object->path()));
            }
        return out;
    }
    // The menus' characters stand inside what the camera shows.
    std::vector<std::string> charactersOffScreen() {
        std::vector<std::string> out;
        auto* camera = eng::Camera::main(engine());
        if (!camera) return {"no camera"};
        const glm::vec2 screen = engine().mainView().screenSize;
        const float halfWidth = camera->orthographicSize * screen.x / screen.y;
        const float x0 = camera->gameObject().transform().position().x;
        for (const char* name : {"General", "Horse"}) {
            eng::GameObject* o = engine().find(name);
            if (!o) continue;
            const float x = o->transform().position().x;
            if (std::abs(x - x0) > halfWidth * kCharacterSpan)
                out.push_back(
                    fmt::format("{} stands at x {:.2f}, out of view (half width {:.2f})", name, x, halfWidth));
        }
        return out;
    }
    // Where a character's feet stand, at most this far out towards the edge.
    static constexpr float kCharacterSpan = 0.85f;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

TEST_F(Layout, TheStartAndTheMainMenuAtEveryScreenShape) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        setScreen(shape.size);
        open("Start");
        EXPECT_EQ(joined(problems(object("Canvas"))), "") << "the start screen";
        EXPECT_EQ(joined(charactersOffScreen()), "") << "the start screen";
        openAndSettle("MainMenu", 0.5f);
        eng::GameObject* canvas = object("Canvas");
        EXPECT_EQ(joined(problems(canvas)), "") << "the menu";
        EXPECT_EQ(joined(charactersOffScreen()), "");
        tap("btnStart");
        frames(2);
        EXPECT_EQ(joined(problems(canvas)), "") << "the quality question";
        tap("btnShop");
        frames(2);
        EXPECT_EQ(joined(problems(object("PanelShop"))), "") << "the activities panel";
    }
}

TEST_F(Layout, TheLevelMenuAtEveryScreenShape) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        setScreen(shape.size);
        openAndSettle("LevelMenu", game::LevelMenu::kFadeSeconds);
        auto& menu = *object("Canvas")->getComponent<game::LevelMenu>();
        eng::GameObject* holder = object("mainContainer");
        // Only the page on show is on screen; the others wait beside it.
        auto otherPages = [&](const eng::GameObject& o) {
            if (o.parent() != holder) return false;
            const auto& groups = menu.groupContainers();
            const std::size_t page = std::size_t(menu.page());
            return page < groups.size() ? &o != groups[page].get() : o.name() != "extras";
        };
        EXPECT_EQ(joined(problems(object("Canvas"), otherPages)), "") << "the first page";
        EXPECT_EQ(joined(charactersOffScreen()), "");
        tap("Canvas/dots/dot_7/hit");
        seconds(game::LevelMenu::kPageSeconds + 0.1f);
        EXPECT_EQ(joined(problems(object("Canvas"), otherPages)), "") << "the activities page";
    }
}

TEST_F(Layout, TheLevelUiAndItsPanelsAtEveryScreenShape) {
    const char* panels[] = {"PanelWin",     "PanelFail",       "PanelPause",     "PanelAskTip",
                            "PanelAskSkip", "PanelDisplayTip", "PanelNotEnough", "PanelBuyCoin"};
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        setScreen(shape.size);
        openAndSettle("level6", 1.6f);  // the instructions have grown in
        eng::GameObject* ui = object("GameUI");
        EXPECT_EQ(joined(problems(ui)), "") << "the level with its instructions";
        object("btnOk")->getComponent<eng::ui::Button>()->click();
        seconds(0.5f);
        EXPECT_EQ(joined(problems(ui)), "") << "the level";
        for (const char* name : panels) {
            SCOPED_TRACE(name);
            eng::GameObject* panel = object(name);
            panel->setActive(true);
            // The win panel offers the next level or the menu, never both at once.
            if (std::string(name) == "PanelWin") panel->find("panel/btnTitle")->setActive(false);
            frames(1);  // laid out once, then slid in as the panels do
            panel->find("panel")->transform().setLocalPosition({0, game::flow::kShownY, 0});
            frames(1);
            EXPECT_EQ(joined(problems(panel)), "");
            panel->setActive(false);
        }
    }
}

}  // namespace
}  // namespace menus
