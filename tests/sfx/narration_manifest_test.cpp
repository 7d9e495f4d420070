// The narration manifest: a flat map of clip names (plain relative paths) to
// Spanish text, holding the title lines; where espeak-ng is installed the
// build has spoken every line into the asset folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

nlohmann::json loadManifest() {
    std::ifstream f(fs::path(GAME_SOURCE_DIR) / "assets" / "narration" / "es.json");
    return nlohmann::json::parse(f, nullptr, false);
}

// Plain relative paths only: letters, digits, '_' and '-' between single slashes.
bool isSafeClipName(const std::string& name) {
    bool partEmpty = true;
    for (char c : name) {
        if (c == '/') {
            if (partEmpty) {
                return false;
            }
            partEmpty = true;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
            partEmpty = false;
        } else {
            return false;
        }
    }
    return !partEmpty;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string d; std::getline(dirs, d, ':');) {
        if (!d.empty() && fs::exists(fs::path(d) / program)) {
            return true;
        }
    }
    return false;
}

TEST(SfxNarration, ManifestIsAFlatMapOfSafeClipNamesToText) {
    const nlohmann::json m = loadManifest();
    ASSERT_TRUE(m.is_object());
    for (const auto& [clip, text] : m.items()) {
        SCOPED_TRACE(clip);
        EXPECT_TRUE(isSafeClipName(clip));
        ASSERT_TRUE(text.is_string());
        EXPECT_FALSE(text.get<std::string>().empty());
    }
    EXPECT_EQ(m.value("va/lumo/title_1", ""), "¡Ayudemos a Rosalba a hacer las preparaciones!");
    EXPECT_EQ(m.value("va/lumo/title_2", ""), "¡Ayudemos a Zorvet a cruzar los Andes!");
    EXPECT_EQ(m.value("va/lumo/title_3", ""), "¡Ayudemos a Zorvet a ganar la batalla!");
    for (const char* bad : {"", "/va", "va/", "va//x", "../x", "va/x.wav", "va x"}) {
        EXPECT_FALSE(isSafeClipName(bad)) << bad;
    }
}

TEST(SfxNarration, EveryLineIsSpokenWhereTheSynthesiserIsInstalled) {
    if (!onPath("espeak-ng")) {
        GTEST_SKIP() << "espeak-ng is not installed: the build skips narration";
    }
    const nlohmann::json m = loadManifest();
    ASSERT_TRUE(m.is_object());
    for (const auto& [clip, text] : m.items()) {
        SCOPED_TRACE(clip);
        const fs::path wav = fs::path(GAME_ASSET_DIR) / "sound" / (clip + ".wav");
        ASSERT_TRUE(fs::exists(wav));
        std::ifstream f(wav, std::ios::binary);
        char tag[4] = {};
        f.read(tag, 4);
        EXPECT_EQ(std::string(tag, 4), "RIFF");
        // About a second of speech at the least (16-bit mono at 22 050 Hz).
        EXPECT_GT(fs::file_size(wav), 44100u);
    }
}

}  // namespace
