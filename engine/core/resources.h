// Resources by path. The game names resources as it likes ("sound\\pop",
// "game_thumb3", "Materials/LBAO"); a backslash is a folder separator. Each
// module registers how it loads its kind; a missing resource is none plus one
// log line.
#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // "sound\\pop" -> "sound/pop"; leading slashes and ".." segments are dropped
    // so that a name never leaves the asset tree.
    static std::string normalize(std::string_view name);
    // The first existing file for a name under the root, trying each extension
    // (with the dot, "" for none); empty when there is none.
    std::filesystem::path find(std::string_view name, const std::vector<std::string>& extensions = {""}) const;

    // A typed cache: load<T>(name, loader) keeps what the loader made.
    template <class T>
    std::shared_ptr<T> load(std::string_view name,
                            const std::function<std::shared_ptr<T>(const std::string&)>& loader) {
        auto key = normalize(name);
        auto& cache = caches_[typeid(T)];
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        auto value = loader(key);
        cache[key] = value;  // a miss is cached too, so it is logged once
        return value;
    }
    void clearCache() { caches_.clear(); }

private:
    std::filesystem::path root_;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> caches_;
};

}  // namespace eng
