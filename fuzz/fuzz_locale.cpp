// Fuzzes the locale loader. The loader reads a language's table from its
// folder, so each input is written to a private folder as that table first.
#include "engine/services/localization.h"
#include "fuzz/fuzz_log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
constexpr const char* kLanguage = "fz";
std::filesystem::path gFolder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogUnlessAsked();
    // One folder per process: parallel jobs must not share the file.
    // Memory-backed when the machine has it: the table is rewritten every input.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    gFolder = base / ("game-fuzz-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(gFolder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(gFolder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(gFolder / (std::string(kLanguage) + ".json"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    eng::Localization locale(gFolder);
    int heard = 0;
    locale.subscribe([&heard](const std::string&) { ++heard; });
    if (locale.setLanguage(kLanguage)) {
        locale.text("menu_play");
        locale.has("");
    }
    return 0;
}
