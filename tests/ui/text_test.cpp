// Canvas text: anchored by alignment inside its rectangle, wrapped at the
// rectangle's width when asked, made at its size on screen.
#include "ui_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace uitest {
namespace {

using UiText = UiFixture;

// Builds the draw record of a text component from its rectangle's frame and checks what it holds:
// wrapping, anchor, opacity and glyph size. The frame comes from the rect transform under a
// canvas, and draw() reads the text's current settings, so a changed setting shows only in a new
// record.
TEST_F(UiText, WrapsAtItsWidthAndAnchorsByAlignment) {
    eng::GameObject* root = canvas();
    eng::GameObject* box = element("box", root, {20, 40}, {120, 200});
    auto* text = box->addComponent<eng::ui::Text>();
    text->text = "Toca la estrella que brilla en el cielo";
    text->fontSize = 24;
    const eng::ui::UiFrame frame = *box->getComponent<eng::ui::RectTransform>()->frame();

    const eng::TextDraw wrapped = text->draw(frame, 1.0f);
    const glm::vec2 size = render->device().measureText(wrapped);
    EXPECT_LE(size.x, 120.0f);
    EXPECT_GT(size.y, 24.0f * 2);  // more than two lines
    text->wrap = false;
    // The same words on one line are wider than 120, so it was wrapping that kept them in.
    EXPECT_GT(render->device().measureText(text->draw(frame, 1.0f)).x, 120.0f);

    struct Case {
        const char* alignment;
        glm::vec2 anchor;
    };
    // The box spans 20 to 140 across and 40 to 240 upwards, so its centre is (80, 140).
    const Case cases[] = {{"TopLeft", {20, 240}}, {"Center", {80, 140}}, {"BottomRight", {140, 40}}};
    for (const Case& c : cases) {
        text->setAlignment(c.alignment);
        const eng::TextDraw d = text->draw(frame, 0.5f);
        // The fourth column of the matrix holds the translation.
        EXPECT_EQ(glm::vec2(d.model[3]), c.anchor) << c.alignment;
        EXPECT_FLOAT_EQ(d.colour.a, 0.5f);
    }
}

TEST_F(UiText, GlyphsAreMadeAtTheirSizeOnScreen) {
    eng::GameObject* root = make("root");
    auto* c = root->addComponent<eng::ui::Canvas>();  // 1280 x 720 reference on a 256 x 256 screen
    auto* text = element("t", root, {0, 0}, {400, 100})->addComponent<eng::ui::Text>();
    text->fontSize = 40;
    text->bold = true;
    const eng::TextDraw d = text->draw(*text->gameObject().getComponent<eng::ui::RectTransform>()->frame(), 1.0f);
    const float s = c->scaleFactor({kSize, kSize});
    // Font size and rectangle width are in canvas units; both are multiplied by the canvas scale
    // to become pixels.
    EXPECT_NEAR(d.pixelSize, 40 * s, 1e-4f);
    EXPECT_NEAR(d.wrapWidth, 400 * s, 1e-3f);
    EXPECT_EQ(d.font, eng::TextDraw::kBoldFont);
}

}  // namespace
}  // namespace uitest
