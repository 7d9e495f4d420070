// The level UI template against the code that drives it: every button's
// operation exists on its target, every object the controller looks up by
// name is there, and every text the panels show exists in both languages.
#include "engine/core/engine.h"
#include "engine/services/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/flow/flow_names.h"
#include "tests/flow/flow_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace names = game::flow_names;

// Starts scenes through LevelFixture and checks the names that tie the level's screens to the
// code. One test walks the buttons the template creates and asks each target's components for the
// operation; another boots a level scene and resolves fixed paths; the last reads the locale files
// straight from the source tree, with no scene. A renamed object, operation or text key therefore
// fails here by name instead of surfacing later as a dead button or an empty label.
class LevelUiTemplate : public flowtest::LevelFixture {};

TEST_F(LevelUiTemplate, EveryButtonNamesAnOperationOfItsTarget) {
    startLevel("samples/level_flow", R"({"objects": [{"template": "LEVEL_UI"}]})");
    int buttons = 0;
    for (eng::ui::Button* b : engine().findObjectsOfType<eng::ui::Button>(true)) {
        ++buttons;
        SCOPED_TRACE(b->gameObject().path());
        eng::GameObject* target = b->target.get();
        // The target is dereferenced just below, so a button without one has to end the test here;
        // an EXPECT would go on to a null pointer.
        ASSERT_NE(target, nullptr);
        bool bound = false;
        // One component that knows the operation is enough; once bound is true, the short circuit
        // keeps it true for the remaining components.
        for (auto& c : target->components()) bound = bound || c->typeInfo().op(b->onClick) != nullptr;
        EXPECT_TRUE(bound) << "'" << target->path() << "' has no operation '" << b->onClick << "'";
    }
    // Without a floor the loop would also pass on a scene where no button was found at all.
    EXPECT_GE(buttons, 20);
}

TEST_F(LevelUiTemplate, HoldsWhatTheLevelLooksUp) {
    startLevel("level2");
    const char* paths[] = {"GameUI/PanelTask/container_consigna/descripcion",
                           "GameUI/subs_base",
                           "GameUI/popup_quest/Text/Text_small",
                           "GameUI/popup_quest/spr_tick",
                           "GameUI/popup_quest/spr_complete",
                           "GameUI/brain/Text/Text_small",
                           "GameUI/PanelWin/panel/btnTitle",
                           "GameUI/PanelWin/panel/btnNext",
                           "GameUI/PanelFail/panel/failTitle",
                           "GameUI/PanelFail/panel/btnTitle",
                           "GameUI/PanelFail/panel/btnRetry",
                           "GameUI/PanelPause/panel/btnPauseClose",
                           "GameUI/PanelAskTip/panel/tipcosttip",
                           "GameUI/PanelAskSkip/panel/skiptip",
                           "GameUI/PanelNotEnough/panel/btnBuyCoin",
                           "GameUI/PanelDisplayTip/panel/txtDisplayTipContent",
                           "GameUI/PanelBuyCoin/panel/row3/btnBuyCoin/lbPrice",
                           "GameUI/mask",
                           "music"};
    for (const char* p : paths) EXPECT_NE(engine().findByPath(p), nullptr) << p;
    for (int i = 1; i <= 3; ++i) EXPECT_NE(engine().findIncludingInactive("star" + std::to_string(i)), nullptr);
    game::MainScript& m = main();
    EXPECT_TRUE(m.txtCoin && m.panelWin && m.panelFail && m.panelBuyCoin && m.mask && m.subtitleBase);
    EXPECT_EQ(label("GameUI/CoinBar/txtCoin"), "20");
}

TEST_F(LevelUiTemplate, EveryPanelTextExistsInBothLanguages) {
    std::vector<std::string> keys = {
        names::text::kBtnTitle,       names::text::kBtnRetry,     names::text::kAskTipTitle, names::text::kAskTipHit,
        names::text::kAskSkipTitle,   names::text::kAskSkipHit,   names::text::kBtnYes,      names::text::kBtnCancel,
        names::text::kNotEnoughTitle, names::text::kNotEnoughHit, names::text::kBtnBuy,      names::text::kTipTitle,
        names::text::kBtnClose,       names::text::kTitleShop};
    // Both ends count: n = 0 is the tutorial's hint, and totalLevel the last level's.
    for (int n = 0; n <= game::GameData::totalLevel; ++n) keys.push_back(names::text::levelTip(n));
    for (int offer = 1; offer <= 4; ++offer) {
        keys.push_back(names::text::price(offer));
        keys.push_back(names::text::priceDetail(offer));
    }
    for (const char* lang : {"es", "en"}) {
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/locale/" + lang + ".json");
        // A file that is missing or malformed makes parse throw, so the test fails here rather
        // than checking an empty table.
        const auto table = nlohmann::json::parse(in);
        for (const std::string& k : keys) {
            // table is const, and operator[] on a const json object must not be given a missing
            // key, so the ASSERT has to come before the read.
            ASSERT_TRUE(table.contains(k)) << lang << ": " << k;
            EXPECT_FALSE(table[k].get<std::string>().empty()) << lang << ": " << k;
        }
    }
}

}  // namespace
