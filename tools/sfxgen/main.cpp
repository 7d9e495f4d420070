// sfxgen: renders the game's sound effects and music into a folder.
//   sfxgen OUT_DIR [--stamp FILE] [--list]
// With --stamp, FILE is touched after every sound was written, so the build
// knows the set is complete.
#include "tools/sfxgen/recipes.h"
#include "tools/sfxgen/sound_export.h"

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::cerr << "usage: sfxgen OUT_DIR [--stamp FILE] | sfxgen --list\n";
    return 2;
}

int listNames() {
    for (const sfx::Recipe& r : sfx::recipes()) {
        std::cout << r.name << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--list") {
            return listNames();
        }
        if (arg == "--stamp" && i + 1 < argc) {
            stamp = argv[++i];
        } else if (!arg.starts_with("--") && outDir.empty()) {
            outDir = arg;
        } else {
            return usage();
        }
    }
    if (outDir.empty()) {
        return usage();
    }
    const sfx::ExportResult result = sfx::exportAllSounds(outDir);
    for (const std::string& e : result.errors) {
        std::cerr << "sfxgen: " << e << '\n';
    }
    if (!result.errors.empty()) {
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream(stamp, std::ios::trunc) << result.written.size() << " sounds\n";
    }
    std::cout << "sfxgen: wrote " << result.written.size() << " sounds to " << outDir << '\n';
    return 0;
}
