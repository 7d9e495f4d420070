// Every puzzle's instruction and hint is shown from the locale table and
// spoken by a clip the build made from that same text; a level whose clip
// is missing just shows the text.
#include "engine/services/localization.h"
#include "game/flow/flow_names.h"
#include "game/flow/panel_display_tip.h"
#include "game/state/shared_names.h"
#include "tests/flow/flow_fixture.h"

#include <filesystem>

namespace {

namespace names = game::flow_names;

class Narration : public flowtest::LevelFixture {
protected:
    static bool clipBuilt(const std::string& key) {
        return std::filesystem::exists(std::filesystem::path(GAME_ASSET_DIR) / "sound" /
                                       (names::narrationOf(key) + ".wav"));
    }
    void showHint() { at("GameUI/PanelDisplayTip")->getComponent<game::PanelDisplayTip>()->showMe(); }
};

TEST_F(Narration, EachPuzzleSpeaksItsInstructionAndItsHint) {
    for (int level = 4; level <= 21; ++level) {
        SCOPED_TRACE(level);
        const std::string desc = names::text::levelInstruction(level);
        const std::string tip = names::text::levelTip(level);
        ASSERT_TRUE(engine().locale().has(desc));
        ASSERT_TRUE(clipBuilt(desc)) << "the build speaks every instruction";
        ASSERT_TRUE(clipBuilt(tip)) << "the build speaks every hint";

        startLevel(game::shared_names::levelScene(level));
        EXPECT_EQ(label("GameUI/PanelTask/container_consigna/descripcion"), engine().locale().text(desc));
        seconds(0.6f);
        EXPECT_EQ(plays(desc), 1) << "the instruction is spoken as it shows";
        EXPECT_EQ(plays(tip), 0);
        showHint();
        frames(1);
        EXPECT_EQ(plays(tip), 1) << "the hint is spoken though the game is paused";
        EXPECT_EQ(label("GameUI/PanelDisplayTip/panel/txtDisplayTipContent"), engine().locale().text(tip));
    }
}

TEST_F(Narration, AMissingClipOnlyShowsTheText) {
    // A level past the last, so that no shipped text (and no clip) is there.
    engine().locale().set("level22desc", "¡Corta la cuerda!");
    ASSERT_FALSE(clipBuilt("level22desc"));
    startLevel("level22");
    EXPECT_EQ(label("GameUI/PanelTask/container_consigna/descripcion"), "¡Corta la cuerda!");
    seconds(0.6f);
    EXPECT_EQ(plays("level22desc"), 0);
    EXPECT_TRUE(game::GameData::PanelTaskUp());
}

}  // namespace
