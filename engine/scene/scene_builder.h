// Inside the scene module only: the builder that turns parsed scene and
// template JSON into object trees, checking every key, type and field against
// the type registry and resolving references once the whole tree exists.
#pragma once

#include "engine/core/type_info.h"
#include "engine/services/json_reader.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Engine;
class GameObject;
class Component;
class SceneManager;

using json = json_reader::Json;

// Its implicit members copy strings and JSON, which may throw; nothing here is noexcept.
class TemplateData {  // NOLINT(bugprone-exception-escape)
public:
    std::string source;
    json root;
};

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A field assignment waiting for every object of the tree to exist.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string where;
    GameObject* instanceRoot;  // what "@./" refers to
};

class SceneBuilder final {
public:
    SceneBuilder(Engine& engine, SceneManager& scenes, std::string source, bool sceneScope)
        : engine_(engine), scenes_(scenes), source_(std::move(source)), sceneScope_(sceneScope) {}

    std::vector<GameObject*> roots;

    // The top of a template instance built under any parent.
    GameObject* buildTop(const json& spec, GameObject* parent, const std::string& where);
    GameObject* buildObject(const json& spec, GameObject* parent, const std::string& where, GameObject* instRoot,
                            int depth);
    void resolve();
    void discard();
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;

private:
    GameObject* buildInstance(const json& spec, GameObject* parent, const std::string& where, int depth);
    void applyOverride(GameObject& target, const json& o, const std::string& where, GameObject* instRoot, int depth);
    void applyObjectKeys(GameObject& obj, const json& spec, const std::string& where, GameObject* instRoot, int depth,
                         bool instance = false);
    void applyTransformKey(GameObject& obj, const std::string& key, const json& value, const std::string& where);
    void addComponent(GameObject& obj, const json& spec, const std::string& where, std::size_t index,
                      GameObject* instRoot);
    void applyFields(Component& c, const json& fields, const std::string& where, GameObject* instRoot, bool skipType);
    GameObject* resolvePath(std::string_view path, const std::string& where, GameObject* instRoot);
    FieldValue toValue(const json& v, FieldKind kind, FieldKind element, const std::string& where,
                       GameObject* instRoot);

    Engine& engine_;
    SceneManager& scenes_;
    std::string source_;
    bool sceneScope_;
    std::vector<GameObject*> tops_;
    std::vector<PendingField> pending_;
};

// What a scene says of itself besides its objects.
struct SceneHeader {
    std::optional<std::string> name;
    std::optional<float> fixedDeltaTime;
};

// Builds every object of a parsed scene, then resolves its references;
// throws LoadError naming the place of the first fault.
SceneHeader buildSceneTree(SceneBuilder& b, const json& j);

}  // namespace eng
