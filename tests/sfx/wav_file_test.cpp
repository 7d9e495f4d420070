// The WAV writer and the export of the whole set: headers a loader can
// read, clamped samples, byte-identical runs and clean failure.
#include "tools/sfxgen/wav_file.h"
#include "tools/sfxgen/recipes.h"
#include "tools/sfxgen/sound_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// WAV numbers are little-endian. The top byte is widened to unsigned before its shift, because 128
// or more shifted by 24 does not fit a signed int. There is no bounds check, so the caller makes
// sure that four bytes follow `at`.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// A file that cannot be opened reads as empty, so the size check in the export test also catches
// one that was never written.
std::vector<std::uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Clears its folder on entry, in case an earlier run was cut short, and again on exit. It never
// creates the folder, which the tests for absent and new folders depend on. Two objects alive at
// once need different tags, or they would delete each other's files.
class TempDir {
public:
    // Inside this build's tree, so builds side by side never share a folder.
    explicit TempDir(const std::string& tag) : path_(fs::path(GAME_ASSET_DIR).parent_path() / "sfx_test_tmp" / tag) {
        fs::remove_all(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(SfxWavFile, HeaderDescribesSixteenBitMonoAt44100) {
    const std::vector<std::uint8_t> b = sfx::encodeWav({0.0f, 0.5f, -0.5f, 2.0f, -2.0f});
    // Five samples of two bytes after a 44-byte header. It asserts, because the fixed offsets
    // below would read past the end of a shorter result.
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own eight leading bytes, so 54 bytes in all are recorded as 46.
    EXPECT_EQ(read32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(read16(b, 20), 1);  // PCM
    EXPECT_EQ(read16(b, 22), 1);  // mono
    EXPECT_EQ(read32(b, 24), 44100u);
    EXPECT_EQ(read32(b, 28), 88200u);  // bytes a second
    EXPECT_EQ(read16(b, 34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(read32(b, 40), 10u);
    // Values round to 16 bits; anything past full scale is clamped, not wrapped.
    EXPECT_EQ(static_cast<std::int16_t>(read16(b, 46)), 16384);
    // Half of 32767 is 16383.5, which rounds away from zero on both sides. The limits are
    // symmetric as well, so -2.0 becomes -32767 and not -32768.
    EXPECT_EQ(static_cast<std::int16_t>(read16(b, 48)), -16384);
    EXPECT_EQ(static_cast<std::int16_t>(read16(b, 50)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(read16(b, 52)), -32767);
}

TEST(SfxWavFile, WritingIntoAMissingFolderFailsAndLeavesNothing) {
    TempDir dir("missing");
    const fs::path target = dir.path() / "absent" / "x.wav";
    EXPECT_FALSE(sfx::writeWav(target, {0.1f}));
    // The writer must not create the parent folder on its way to failing.
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST(SfxExport, WritesEveryRecipeAndTwoRunsAreByteIdentical) {
    TempDir a("run_a");
    TempDir b("run_b");
    // Neither "sound" nor the folder above it exists yet, so the export has to create the whole
    // path.
    const sfx::ExportResult first = sfx::exportAllSounds(a.path() / "sound");
    const sfx::ExportResult second = sfx::exportAllSounds(b.path() / "sound");
    EXPECT_TRUE(first.errors.empty());
    EXPECT_TRUE(second.errors.empty());
    ASSERT_EQ(first.written.size(), sfx::recipes().size());
    for (const sfx::Recipe& r : sfx::recipes()) {
        SCOPED_TRACE(r.name);
        const std::vector<std::uint8_t> x = readFile(a.path() / "sound" / (r.name + ".wav"));
        // More than 44 bytes means there are samples after the header; two empty files would also
        // compare as equal.
        ASSERT_GT(x.size(), 44u);
        EXPECT_EQ(x, readFile(b.path() / "sound" / (r.name + ".wav")));
    }
    // Nothing half-written is left behind.
    for (const auto& e : fs::directory_iterator(a.path() / "sound")) {
        EXPECT_EQ(e.path().extension(), ".wav");
    }
}

TEST(SfxExport, AFolderThatCannotBeMadeIsReported) {
    TempDir dir("blocked");
    fs::create_directories(dir.path());
    // The temporary stream closes at the end of this statement, leaving a plain file where the
    // export path needs a folder.
    std::ofstream(dir.path() / "file") << "x";
    const sfx::ExportResult r = sfx::exportAllSounds(dir.path() / "file" / "sound");
    EXPECT_TRUE(r.written.empty());
    // One error for the folder, not one for each sound that could not be written.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("cannot create folder"), std::string::npos);
}

}  // namespace
