// Writing the whole sound set; a file that cannot be written is reported and
// the rest still go out.
#include "tools/sfxgen/sound_export.h"

#include "tools/sfxgen/recipes.h"
#include "tools/sfxgen/wav_file.h"

#include <system_error>

namespace sfx {

ExportResult exportAllSounds(const std::filesystem::path& folder) {
    ExportResult result;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        result.errors.push_back("cannot create folder " + folder.string() + ": " + ec.message());
        return result;
    }
    for (const Recipe& r : recipes()) {
        const std::filesystem::path path = folder / (r.name + ".wav");
        if (writeWav(path, renderRecipe(r))) {
            result.written.push_back(path);
        } else {
            result.errors.push_back("cannot write " + path.string());
        }
    }
    return result;
}

}  // namespace sfx
