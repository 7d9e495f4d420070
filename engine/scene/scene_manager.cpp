// Scene and template files: finding and reading them, loading a scene in place
// of the current one, template lookup and instances. The trees themselves are
// built by the scene builder.
#include "engine/scene/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_builder.h"
#include "engine/store/settings_store.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Parses JSON; a fault is refused with the file, the line and the column.
json parseText(std::string_view text, const std::string& source) {
    std::string error;
    auto doc = json_reader::parse(text, error);
    if (!doc) throw LoadError(fmt::format("{}: {}", source, error));
    return std::move(*doc);
}

std::optional<std::string> readFile(const std::filesystem::path& p) { return json_reader::readFile(p); }

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

// Names are paths below the scenes folder without their extension: "levels/one.json" gives
// "levels/one". They are sorted because directory order is unspecified; a missing folder gives an
// empty list.
std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    auto dir = engine_.resources().root() / "scenes";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(e.path(), dir).replace_extension("").generic_string();
        names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A path to an existing .json file is taken as it is; anything else is compared with the known
// names, ignoring case. If two names differ only in case, the first in sorted order wins.
std::optional<std::filesystem::path> SceneManager::findScene(std::string_view nameOrPath) const {
    std::error_code ec;
    std::filesystem::path direct(nameOrPath);
    if (direct.extension() == ".json" && std::filesystem::is_regular_file(direct, ec)) return direct;
    auto want = lower(Resources::normalize(nameOrPath));
    auto dir = engine_.resources().root() / "scenes";
    for (auto& n : sceneNames())
        if (lower(n) == want) return dir / (n + ".json");
    return std::nullopt;
}

// Only notes the name; the load happens in applyPending(). A second call before that replaces the
// first.
void SceneManager::loadScene(std::string_view nameOrPath) { pending_ = std::string(nameOrPath); }

void SceneManager::applyPending() {
    if (pending_.empty()) return;
    // The request is taken out before loading, so a loadScene() made by a hook or listener during
    // the load is kept for the next applyPending(). The clear() is needed because a moved-from
    // string has unspecified contents.
    auto name = std::move(pending_);
    pending_.clear();
    loadSceneNow(name);
}

bool SceneManager::loadSceneNow(std::string_view nameOrPath) {
    auto file = findScene(nameOrPath);
    if (!file) {
        logError("scene '{}' not found under {}", nameOrPath, (engine_.resources().root() / "scenes").string());
        return false;
    }
    auto text = readFile(*file);
    if (!text) {
        logError("scene '{}': cannot read {}", nameOrPath, file->string());
        return false;
    }
    // The file's stem is the default scene name, "one" for "levels/one.json"; a "name" key in the
    // scene replaces it.
    return loadSceneFromText(*text, file->string(), file->stem().string());
}

bool SceneManager::validateScene(std::string_view nameOrPath, std::string* error) {
    auto file = findScene(nameOrPath);
    auto text = file ? readFile(*file) : std::nullopt;
    // No text covers both a missing and an unreadable file, and from here on file is known to be
    // set.
    if (!text) {
        if (error) *error = "scene '" + std::string(nameOrPath) + "' not found";
        return false;
    }
    // Build it out of sight and throw it away: the same checks as a real load.
    SceneBuilder b(engine_, *this, file->string(), true);
    engine_.beginBuild();
    try {
        buildSceneTree(b, parseText(*text, file->string()));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        // Each beginBuild() needs its endBuild() on the failing path as well. Null is passed so
        // that no object is woken before it is discarded.
        engine_.endBuild(nullptr);
        b.discard();
        return false;
    }
    engine_.endBuild(nullptr);
    // Discarding runs no hooks: nothing of it was ever awake.
    b.discard();
    return true;
}

// Builds the new tree beside the running scene and touches the old one only when that has
// succeeded, so a refused scene leaves the current one in place and returns false.
bool SceneManager::loadSceneFromText(std::string_view text, std::string_view source, std::string_view sceneName) {
    std::string src(source);
    SceneBuilder b(engine_, *this, src, true);
    std::string name(sceneName);
    engine_.beginBuild();
    try {
        const SceneHeader header = buildSceneTree(b, parseText(text, src));
        if (header.name) name = *header.name;
        // Set only after the whole tree has been built, so a refused scene does not change the
        // step; without the key the current step stays.
        if (header.fixedDeltaTime) engine_.time().fixedDeltaTime = *header.fixedDeltaTime;
    } catch (const std::exception& e) {
        logError("scene refused: {}", e.what());
        engine_.endBuild(nullptr);
        b.discard();
        return false;
    }

    // The new tree is complete: the old scene goes, then the new one wakes.
    for (std::size_t i = 0; i < engine_.subsystems().size(); ++i) engine_.subsystems()[i]->sceneUnloading(engine_);
    std::vector<GameObject*> old;
    // The roots to destroy are collected first, so that destroying them does not disturb the list
    // being walked. Persistent roots and those just built are left out.
    for (auto* r : engine_.roots())
        if (!r->persistent() && std::find(b.roots.begin(), b.roots.end(), r) == b.roots.end()) old.push_back(r);
    for (auto* r : old) engine_.destroyImmediate(r);
    engine_.store().save();
    // Set before the new objects wake, so code that runs then already sees the new scene's name.
    active_ = name;
    engine_.endBuild(nullptr);
    // endBuild() takes one object to wake, so each root gets its own pair, in the order of the
    // scene's list.
    for (auto* r : b.roots) {
        engine_.beginBuild();
        engine_.endBuild(r);
    }
    for (std::size_t i = 0; i < engine_.subsystems().size(); ++i) engine_.subsystems()[i]->sceneLoaded(engine_);
    logInfo("scene '{}' loaded", active_);
    // A copy is walked so that a listener may subscribe or unsubscribe while being called; one
    // removed during the loop is still called this time.
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) l(active_);
    return true;
}

int SceneManager::subscribeLoaded(Listener l) {
    int id = nextListener_++;
    listeners_.emplace_back(id, std::move(l));
    return id;
}

void SceneManager::unsubscribeLoaded(int id) {
    // An id that is not subscribed is ignored.
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

TemplateRef SceneManager::findTemplate(std::string_view name) {
    auto key = Resources::normalize(name);
    // The loader reports a fault by logging it and returning null, so no exception reaches the
    // caller, who gets an empty TemplateRef and must test it.
    auto data = engine_.resources().load<TemplateData>(key, [this](const std::string& k) {
        auto file = engine_.resources().find("templates/" + k, {".json"});
        if (file.empty()) {
            logError("template '{}' not found", k);
            return std::shared_ptr<TemplateData>();
        }
        auto text = readFile(file);
        try {
            auto d = std::make_shared<TemplateData>();
            d->source = file.string();
            d->root = parseText(text.value_or(""), d->source);
            if (!d->root.is_object()) throw LoadError(d->source + ": a template is one object");
            return d;
        } catch (const std::exception& e) {
            logError("template refused: {}", e.what());
            return std::shared_ptr<TemplateData>();
        }
    });
    if (!data) return {};
    return TemplateRef(key, data);
}

// The text does not go through the engine's resources, so the name serves the reference and error
// messages and does not register the template for findTemplate().
TemplateRef SceneManager::templateFromText(std::string_view text, std::string_view name) {
    try {
        auto d = std::make_shared<TemplateData>();
        d->source = std::string(name);
        d->root = parseText(text, d->source);
        if (!d->root.is_object()) throw LoadError(d->source + ": a template is one object");
        return TemplateRef(std::string(name), d);
    } catch (const std::exception& e) {
        logError("template refused: {}", e.what());
        return {};
    }
}

GameObject* SceneManager::instantiate(const TemplateRef& templ, GameObject* parent) {
    if (!templ) {
        logError("instantiate: the template is missing");
        return nullptr;
    }
    // False lets the instance's references reach objects of the running scene, not only those
    // built here.
    SceneBuilder b(engine_, *this, templ.data()->source, false);
    engine_.beginBuild();
    GameObject* obj = nullptr;
    try {
        obj = b.buildTop(templ.data()->root, parent, templ.name());
        b.resolve();
    } catch (const std::exception& e) {
        logError("instantiate refused: {}", e.what());
        engine_.endBuild(nullptr);
        b.discard();
        return nullptr;
    }
    // Reached only after resolve(), so the object wakes with its fields already set.
    engine_.endBuild(obj);
    return obj;
}

GameObject* SceneManager::instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                                      GameObject* parent) {
    if (!templ) {
        logError("instantiate: the template is missing");
        return nullptr;
    }
    engine_.beginBuild();  // keep awake until the placement is set
    GameObject* obj = instantiate(templ, parent);
    if (obj) {
        // Replaces whatever position and rotation the template's root gave itself.
        obj->transform().setPosition(position);
        obj->transform().setRotation(rotation);
    }
    // Runs even when obj is null, since the beginBuild() above has to be matched.
    engine_.endBuild(obj);
    return obj;
}

}  // namespace eng
