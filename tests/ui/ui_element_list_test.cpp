// The canvas keeps its element list between frames: every change a screen
// element can go through (moved, deactivated, added, destroyed, a graphic
// or a canvas disabled, canvases reordered) must reach the pointer at once,
// between frames and within the frame that made it.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

#include <vector>

namespace uitest {
namespace {

// In its update, moves an element and shows another, asking the canvas
// after each change what is under the given points.
class SameFrameProbe final : public eng::Component {
    ENG_COMPONENT(SameFrameProbe)
public:
    eng::ui::RectTransform* move = nullptr;
    eng::GameObject* show = nullptr;
    glm::vec2 movedTo{0};
    std::vector<eng::GameObject*> seen;
    void update() override {
        if (!seen.empty()) return;
        auto* ui = engine().subsystem<eng::ui::UiSystem>();
        move->anchoredPosition = movedTo;
        seen.push_back(ui->hitTest(movedTo + glm::vec2(5)));
        show->setActive(true);
        seen.push_back(ui->hitTest({5, 5}));
    }
};

ENG_REGISTER(SameFrameProbe)
void SameFrameProbe::bind(eng::Binder<SameFrameProbe>&) {}

class UiElementList : public UiFixture {
protected:
    eng::GameObject* image(const std::string& name, eng::GameObject* parent, glm::vec2 corner, glm::vec2 size) {
        eng::GameObject* o = element(name, parent, corner, size);
        o->addComponent<eng::ui::Image>();
        return o;
    }
};

TEST_F(UiElementList, EveryChangeReachesTheHitTestAtOnce) {
    eng::GameObject* root = canvas();
    eng::GameObject* panel = image("panel", root, {0, 0}, {100, 100});
    frames(1);
    ASSERT_EQ(ui->hitTest({50, 50}), panel);

    auto* rect = panel->getComponent<eng::ui::RectTransform>();
    rect->anchoredPosition = {120, 120};
    EXPECT_EQ(ui->hitTest({50, 50}), nullptr);
    EXPECT_EQ(ui->hitTest({150, 150}), panel);

    panel->setActive(false);
    EXPECT_EQ(ui->hitTest({150, 150}), nullptr);
    panel->setActive(true);
    EXPECT_EQ(ui->hitTest({150, 150}), panel);

    eng::GameObject* late = image("late", root, {0, 0}, {50, 50});
    EXPECT_EQ(ui->hitTest({25, 25}), late);
    late->getComponent<eng::ui::Image>()->setEnabled(false);
    EXPECT_EQ(ui->hitTest({25, 25}), nullptr);

    // A canvas on top, then sorted below, then disabled.
    eng::GameObject* top = canvas("top", 1);
    eng::GameObject* cover = image("cover", top, {0, 0}, {256, 256});
    EXPECT_EQ(ui->hitTest({150, 150}), cover);
    top->getComponent<eng::ui::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui->hitTest({150, 150}), panel);
    EXPECT_EQ(ui->hitTest({25, 25}), cover);
    top->getComponent<eng::ui::Canvas>()->setEnabled(false);
    EXPECT_EQ(ui->hitTest({25, 25}), nullptr);

    // Marked for destruction: gone before the end of the frame frees it.
    engine().destroy(panel);
    EXPECT_EQ(ui->hitTest({150, 150}), nullptr);
    frames(1);
    EXPECT_EQ(ui->hitTest({150, 150}), nullptr);
}

TEST_F(UiElementList, AnUpdateSeesWhatItChangedInTheSameFrame) {
    eng::GameObject* root = canvas();
    eng::GameObject* mover = image("mover", root, {0, 0}, {40, 40});
    eng::GameObject* hidden = image("hidden", root, {0, 0}, {20, 20});
    hidden->setActive(false);
    auto* probe = make("probe")->addComponent<SameFrameProbe>();
    probe->move = mover->getComponent<eng::ui::RectTransform>();
    probe->show = hidden;
    probe->movedTo = {200, 200};
    frames(1);
    EXPECT_EQ(probe->seen, (std::vector<eng::GameObject*>{mover, hidden}));
}

}  // namespace
}  // namespace uitest
