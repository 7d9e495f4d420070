// Inputs the fuzzers (fuzz/) found to crash a loader, kept as files under
// tests/findings/inputs/<kind>/ and loaded through the game's own loaders:
// each must now be refused with a line naming its file, and the engine must
// go on running. A new finding is added by dropping its (minimised) input in
// the folder of its loader.
#include "engine/core/resources.h"
#include "engine/services/localization.h"
#include "engine/services/script_player.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/support/test_engine.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kInputs = fs::path(GAME_SOURCE_DIR) / "tests/findings/inputs";

std::vector<fs::path> inputsOf(const char* kind) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kInputs / kind, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    return files;
}

class LoaderFindingsTest : public test::EngineFixture {};

// Each loader, as the game calls it: true when it took the file.
struct Loader {
    const char* kind;  // the folder under inputs/
    std::function<bool(eng::Engine&, const fs::path&)> load;
};

TEST_F(LoaderFindingsTest, EveryFindingIsRefusedWithItsFileNamed) {
    const std::vector<Loader> loaders = {
        {"scenes", [](eng::Engine& e, const fs::path& f) { return e.scenes().loadSceneNow(f.string()); }},
        {"skeletons",
         [](eng::Engine&, const fs::path& f) {
             eng::Resources resources(kInputs);
             return eng::SkeletonJson::load(resources, f.stem().string()) != nullptr;
         }},
        {"scripts",
         [](eng::Engine& e, const fs::path& f) {
             eng::ScriptPlayer player(e);
             return player.loadFile(f);
         }},
        {"locale",
         [](eng::Engine&, const fs::path& f) {
             eng::Localization locale(f.parent_path());
             return locale.setLanguage(f.stem().string());
         }},
    };
    std::size_t inputs = 0;
    for (const auto& loader : loaders) {
        for (const auto& file : inputsOf(loader.kind)) {
            SCOPED_TRACE(file.string());
            ++inputs;
            log.clear();
            EXPECT_FALSE(loader.load(engine(), file));
            bool named = false;
            for (const auto& line : log.lines())
                named = named || line.find(file.filename().string()) != std::string::npos;
            EXPECT_TRUE(named) << "no log line names " << file.filename();
            frames(2);
        }
    }
    EXPECT_GT(inputs, 0u) << "no inputs under " << kInputs;
}

}  // namespace
