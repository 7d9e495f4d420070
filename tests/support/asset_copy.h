// A copy of the built assets for tests that need one changed: every entry
// linked but the scenes, which are copied, so a scene can be taken out or
// broken without touching the build. Removed again with the object.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace test {

class AssetCopy {
public:
    // Without the scene `missing`, and with `broken` malformed.
    AssetCopy(const std::string& missing, const std::string& broken) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("asset_copy_" + std::to_string(std::random_device{}()));
        const fs::path from = GAME_ASSET_DIR;
        fs::create_directories(root_ / "scenes");
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), root_ / e.path().filename());
        for (const auto& e : fs::recursive_directory_iterator(from / "scenes")) {
            const fs::path rel = fs::relative(e.path(), from / "scenes");
            if (e.is_directory())
                fs::create_directories(root_ / "scenes" / rel);
            else if (rel.stem() != missing && rel.stem() != broken)
                fs::copy_file(e.path(), root_ / "scenes" / rel);
        }
        std::ofstream(root_ / "scenes" / (broken + ".json")) << R"({"objects": [{"name": "x", "components": 3}]})";
    }
    ~AssetCopy() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    AssetCopy(const AssetCopy&) = delete;
    AssetCopy& operator=(const AssetCopy&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace test
