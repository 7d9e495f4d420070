// Scenes and object templates from JSON files (assets/scenes, assets/templates).
// Loading by name is deferred to the end of the frame; names are matched
// without regard to case, while the active scene keeps its own spelling.
#pragma once

#include "engine/core/type_info.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class GameObject;

class SceneManager {
public:
    using Listener = std::function<void(const std::string& scene)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Every scene under assets/scenes, by name ("MainMenu", "samples/tweens").
    std::vector<std::string> sceneNames() const;
    std::optional<std::filesystem::path> findScene(std::string_view nameOrPath) const;

    // Asks for a scene to replace the current one at the end of this frame.
    void loadScene(std::string_view nameOrPath);
    bool hasPending() const { return !pending_.empty(); }
    void applyPending();
    // Loads at once; false (and a log line naming the file and the place)
    // when the scene cannot be found or is malformed: the current scene stays.
    bool loadSceneNow(std::string_view nameOrPath);
    // Builds a scene from JSON text (tests); `source` names it in errors.
    bool loadSceneFromText(std::string_view json, std::string_view source, std::string_view sceneName);
    // Checks a scene file without building it into the running game.
    bool validateScene(std::string_view nameOrPath, std::string* error = nullptr);

    const std::string& activeSceneName() const { return active_; }
    int subscribeLoaded(Listener l);
    void unsubscribeLoaded(int id);

    // Object templates by name ("CANNON" reads assets/templates/CANNON.json).
    TemplateRef findTemplate(std::string_view name);
    TemplateRef templateFromText(std::string_view json, std::string_view name);
    GameObject* instantiate(const TemplateRef& templ, GameObject* parent = nullptr);
    GameObject* instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);

private:
    Engine& engine_;
    std::string active_;
    std::string pending_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace eng
