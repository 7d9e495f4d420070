// The drawing components: what each hands the renderer (through a recording
// sink), sorting layers from scene data, and a drawn frame from a scene.
#include "scene_render_fixture.h"

#include "engine/render/components/camera.h"
#include "engine/render/components/line_renderer.h"
#include "engine/render/components/mesh_filter.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/components/text_mesh.h"

#include <string>
#include <vector>

namespace scenerender {
namespace {

// Checks the draws that the drawing components hand over, mostly without needing a GL context. A
// scene is loaded from JSON text or built object by object, collectDraws walks it into a fresh
// sink, and the assertions read the sink's lists in submission order. Line points and texts are
// copied into containers of the sink's own, so they can be read after the collecting call has
// returned. The sorting test reads real pixels instead and is skipped without GL, while the screen
// point test asks the engine for a projected position.
struct RecordingSink final : eng::DrawSink {
    std::vector<eng::SpriteDraw> sprites;
    std::vector<eng::LineDraw> lines;
    std::vector<std::vector<glm::vec3>> linePoints;
    std::vector<eng::MeshDraw> meshes;
    std::vector<std::string> texts;
    void drawSprite(const eng::SpriteDraw& d) override { sprites.push_back(d); }
    void drawLine(const eng::LineDraw& d) override {
        lines.push_back(d);
        linePoints.emplace_back(d.points.begin(), d.points.end());
    }
    void drawMesh(const eng::MeshDraw& d) override { meshes.push_back(d); }
    void drawText(const eng::TextDraw& d) override { texts.emplace_back(d.text); }
};

using Renderers = SceneRenderFixture;

TEST_F(Renderers, SceneFieldsReachTheDrawsAndInactiveOrDisabledOnesDrawNothing) {
    loadScene(R"({"objects": [
      {"name": "back", "position": [1, 2, 0], "components": [{"type": "SpriteRenderer", "sprite": "disc_red",
        "color": "#FF000080", "flipX": true, "sortingLayer": "Background", "sortingOrder": 3}]},
      {"name": "front", "components": [{"type": "SpriteRenderer", "sprite": "disc_blue", "sortingLayer": 150}]},
      {"name": "hidden", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "disc_green"}]},
      {"name": "rope", "position": [5, 0, 0], "components": [{"type": "LineRenderer",
        "points": [[0, 0, 0], [1, 1, 0]], "startWidth": 0.2, "endWidth": 0.05, "useWorldSpace": false}]},
      {"name": "label", "components": [{"type": "TextMesh", "text": "¡Hola, ñandú!", "alignment": "TopLeft"}]}
    ]})");
    // A second SpriteRenderer on the same object: only this one is switched off, so "front" must
    // still draw its blue disc. That shows the enabled state belongs to the component, not to the
    // object.
    auto* disabled = engine().find("front")->addComponent<eng::SpriteRenderer>();
    disabled->sprite = "disc_green";
    disabled->setEnabled(false);
    RecordingSink sink;
    render->collectDraws(engine(), sink);
    // Of the four sprite renderers two are left: "hidden" is on an inactive object and the added
    // one is disabled.
    ASSERT_EQ(sink.sprites.size(), 2u);
    EXPECT_EQ(sink.sprites[0].spriteName, "disc_red");
    // A layer given by name becomes a number, here -100 for "Background", while "front" gives its
    // number, 150, directly.
    EXPECT_EQ(sink.sprites[0].sort.layer, -100);
    EXPECT_EQ(sink.sprites[0].sort.order, 3);
    EXPECT_TRUE(sink.sprites[0].flipX);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(sink.sprites[0].colour.a, 128.0f / 255.0f, 1e-3f);
    // glm matrices are stored by column, so model[3] is the translation; the position [1, 2, 0]
    // gives y = 2.
    EXPECT_FLOAT_EQ(sink.sprites[0].model[3].y, 2.0f);
    EXPECT_EQ(sink.sprites[1].sort.layer, 150);
    ASSERT_EQ(sink.lines.size(), 1u);
    // Points in the object's space: the model carries the object's placement.
    EXPECT_FLOAT_EQ(sink.lines[0].model[3].x, 5.0f);
    EXPECT_EQ(sink.linePoints[0].size(), 2u);
    EXPECT_FLOAT_EQ(sink.lines[0].endWidth, 0.05f);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "¡Hola, ñandú!");
    auto* label = engine().find("label")->getComponent<eng::TextMesh>();
    // One scene word sets both axes: "TopLeft" is split into a horizontal and a vertical
    // alignment.
    EXPECT_EQ(label->alignment.h, eng::HAlign::Left);
    EXPECT_EQ(label->alignment.v, eng::VAlign::Top);
}

// The render system keeps its drawables between frames: submission order
// (which breaks the draw queue's ties) must stay the tree's through changes.
TEST_F(Renderers, DrawsComeInTreeOrderThroughChangesOfTheTree) {
    eng::GameObject* parent = make("parent");
    // The object's name doubles as its sprite name, so the order of the draws can be read back as
    // a list of names.
    auto sprite = [&](const std::string& name, eng::GameObject* under) {
        auto* s = make(name, under)->addComponent<eng::SpriteRenderer>();
        s->sprite = name;
        return s;
    };
    eng::SpriteRenderer* x = sprite("x", parent);
    eng::SpriteRenderer* y = sprite("y", parent);
    eng::SpriteRenderer* z = sprite("z", parent);
    // Collects into a new sink without running a frame, so each change to the tree has to show in
    // the very next collection.
    auto order = [&] {
        RecordingSink sink;
        render->collectDraws(engine(), sink);
        std::vector<std::string> names;
        for (const auto& d : sink.sprites) names.emplace_back(d.spriteName);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(order(), (Names{"x", "y", "z"}));
    y->transform().setSiblingIndex(0);
    EXPECT_EQ(order(), (Names{"y", "x", "z"}));
    // y becomes a child of z and is drawn after it: a parent comes before its children.
    y->gameObject().setParent(&z->gameObject());
    EXPECT_EQ(order(), (Names{"x", "z", "y"}));
    x->setEnabled(false);
    EXPECT_EQ(order(), (Names{"z", "y"}));
    // Switched on again, x returns to its place in the tree, ahead of z, and is not added at the
    // end. The new w, made without a parent, follows everything under "parent".
    x->setEnabled(true);
    sprite("w", nullptr);
    EXPECT_EQ(order(), (Names{"x", "z", "y", "w"}));
    engine().destroy(&z->gameObject());  // z and y: marked, gone from the draws at once
    EXPECT_EQ(order(), (Names{"x", "w"}));
    // The same order is expected once a frame has passed, so finishing the removal must not
    // disturb the objects that stay.
    frames(1);
    EXPECT_EQ(order(), (Names{"x", "w"}));
    // The drawing interface is found on the object from outside the module too.
    EXPECT_EQ(x->gameObject().getComponent<eng::Drawable>(), static_cast<eng::Drawable*>(x));
}

// Two ways of refusing: an unknown sorting layer makes the whole scene load return false, while an
// unknown alignment passed to the setter is only logged and leaves the text centred.
TEST_F(Renderers, BadSceneValuesAreRefusedWithTheirPlace) {
    const bool ok = engine().scenes().loadSceneFromText(
        R"({"objects": [{"name": "s", "components": [{"type": "SpriteRenderer", "sortingLayer": "Sky"}]}]})",
        "bad.json", "bad");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains("Sky")) << (log.lines().empty() ? "" : log.lines().back());

    auto* text = make("t")->addComponent<eng::TextMesh>();
    text->setAlignment("Diagonal");
    EXPECT_TRUE(log.contains("Diagonal"));
    EXPECT_EQ(text->alignment.h, eng::HAlign::Centre);
}

TEST_F(Renderers, LinePointsOutOfRangeAreIgnored) {
    auto* line = make("l")->addComponent<eng::LineRenderer>();
    line->setPositionCount(2);
    // With two points the valid indices are 0 and 1. Writing index 2 is logged and does not
    // lengthen the line, and reading index 7 gives a zero vector.
    line->setPosition(1, {3, 4, 0});
    line->setPosition(2, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->position(1), glm::vec3(3, 4, 0));
    EXPECT_EQ(line->position(7), glm::vec3(0));
    EXPECT_TRUE(log.contains("no point 2"));
    // One point is not a line.
    line->setPositionCount(1);
    RecordingSink sink;
    render->collectDraws(engine(), sink);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(Renderers, SharedMeshIsDrawnByEveryRenderer) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    for (const char* name : {"a", "b"}) {
        eng::GameObject* o = make(name);
        // Both filters hold the same pointer, and the checks below compare pointers, so a copy of
        // the mesh made for each renderer would fail them.
        o->addComponent<eng::MeshFilter>()->sharedMesh = mesh;
        o->addComponent<eng::MeshRenderer>()->color = {0, 1, 0, 1};
    }
    // A renderer without a filter, or with an empty mesh, draws nothing.
    make("c")->addComponent<eng::MeshRenderer>();
    eng::GameObject* d = make("d");
    // The filter is asked for its mesh but no vertices are put in it, which makes this the empty
    // case.
    d->addComponent<eng::MeshFilter>()->mesh();
    d->addComponent<eng::MeshRenderer>();
    RecordingSink sink;
    render->collectDraws(engine(), sink);
    ASSERT_EQ(sink.meshes.size(), 2u);
    EXPECT_EQ(sink.meshes[0].mesh, mesh);
    EXPECT_EQ(sink.meshes[1].mesh, mesh);
}

TEST_F(Renderers, SortingLayersDecideWhatIsOnTopInTheFrame) {
    if (!hasGl()) GTEST_SKIP() << "no headless GL context";
    loadScene(R"({"objects": [
      {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 2.56,
        "backgroundColor": "#1A1A26"}]},
      {"name": "top", "components": [{"type": "SpriteRenderer", "sprite": "disc_red", "sortingLayer": "Foreground"}]},
      {"name": "under", "position": [0.3, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "disc_blue",
        "sortingOrder": 99}]}
    ]})");
    // The camera shows 2 x 2.56 = 5.12 units over 256 pixels, 50 pixels a unit, so the blue disc's
    // centre lies 0.3 x 50 = 15 pixels right of the red one's. Pixel 138 is inside both discs and
    // pixel 168 only inside the blue one. The blue disc's order of 99 does not lift it over the
    // red one, because the layer is compared before the order.
    const eng::Image image = shot();
    EXPECT_TRUE(eng::test::near(image.at(128 + 10, 128), {220, 40, 40, 255}));  // red over blue
    EXPECT_TRUE(eng::test::near(image.at(128 + 40, 128), {50, 80, 230, 255}));  // blue beyond red
    EXPECT_TRUE(eng::test::near(image.at(5, 5), {26, 26, 38, 255}));
}

TEST_F(Renderers, ScreenPointOfASpriteIsWhereTheMainCameraShowsIt) {
    eng::GameObject* cam = make("cam");
    cam->transform().setPosition({1, 1, -10});
    cam->addComponent<eng::Camera>()->orthographicSize = 2;
    eng::GameObject* s = make("s");
    s->transform().setPosition({2, 0, 0});
    s->addComponent<eng::SpriteRenderer>()->sprite = "disc_red";
    frames(1);
    // An orthographic size of 2 shows 4 units over 256 pixels, 64 pixels a unit. The sprite is one
    // unit right of the camera and one below it, so the point is (192, 64): y is counted upwards
    // from the bottom of the screen.
    const glm::vec2 p = engine().screenPointOf(*s);
    EXPECT_NEAR(p.x, 128 + 64, 1e-3f);
    EXPECT_NEAR(p.y, 128 - 64, 1e-3f);
}

}  // namespace
}  // namespace scenerender
