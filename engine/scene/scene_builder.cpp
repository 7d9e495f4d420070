// The scene builder: objects, components, template instances and their
// overrides, field values and references, and the scene's own header keys.
#include "engine/scene/scene_builder.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr int kMaxTemplateDepth = 16;  // templates that include themselves stop here
// A physics step longer than this is no simulation at all.
constexpr double kMaxFixedDeltaSeconds = 1.0;

// An object's name for the place in errors; a name that is no string is
// refused where the name itself is read.
std::string nameOf(const json& spec, const std::string& fallback = {}) {
    // Callers pass specs that have not been checked yet, so anything but an object gives the
    // fallback here and is refused later by buildObject.
    if (!spec.is_object()) return fallback;
    auto it = spec.find("name");
    return it != spec.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Adds the name to a place for error messages: "objects[2]" with the name "Door" becomes
// "objects[2](Door)", and a nameless spec leaves the place as it was.
std::string withName(const std::string& where, const json& spec) {
    const std::string name = nameOf(spec);
    return name.empty() ? where : where + "(" + name + ")";
}

// A key that is absent leaves its optional empty, which lets the loader tell "not given" from a
// value and keep what it already has.
SceneHeader readSceneHeader(const SceneBuilder& b, const json& j) {
    SceneHeader h;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) b.fail("name", "expected a string");
        h.name = it->get<std::string>();
    }
    if (auto it = j.find("fixedDeltaTime"); it != j.end()) {
        float dt = 0;
        if (!it->is_number()) b.fail("fixedDeltaTime", "expected a number of seconds");
        // The conversion runs first, because dt holds nothing useful if it fails. Writing !(dt >
        // 0) rather than dt <= 0 refuses a NaN too. The upper bound is included: 1.0 passes, 0
        // does not.
        if (!json_reader::toFloat(*it, dt) || !(dt > 0) || dt > kMaxFixedDeltaSeconds)
            b.fail("fixedDeltaTime", fmt::format("{} is not a step length: it must be above 0 and at most {} s",
                                                 it->dump(), kMaxFixedDeltaSeconds));
        h.fixedDeltaTime = dt;
    }
    return h;
}

}  // namespace

GameObject* SceneBuilder::buildTop(const json& spec, GameObject* parent, const std::string& where) {
    GameObject* obj = buildObject(spec, parent, where, nullptr, 0);
    if (parent) tops_.push_back(obj);
    return obj;
}

// Builds one object and, through its keys, everything below it. Fields are only queued on the way,
// so the tree is not finished until resolve() has run. The depth counts templates, not children: a
// plain child gets the same depth as its parent.
GameObject* SceneBuilder::buildObject(const json& spec, GameObject* parent, const std::string& where,
                                      GameObject* instRoot, int depth) {
    if (!spec.is_object()) fail(where, "an object must be a JSON object");
    GameObject* obj = nullptr;
    if (spec.contains("template")) {
        obj = buildInstance(spec, parent, where, depth);
    } else {
        obj = engine_.createObject(nameOf(spec, "Object"), parent);
        // The root is recorded before its keys are applied, so that if a key or a child throws,
        // discard() still finds it.
        if (!parent) roots.push_back(obj);
        // Outside a template the topmost object takes this role and hands it down to its children,
        // so "@./" in a plain tree starts from that object.
        if (!instRoot) instRoot = obj;
        applyObjectKeys(*obj, spec, where, instRoot, depth);
    }
    return obj;
}

// Runs the queued assignments once the whole tree exists, so a field may refer to an object that
// comes later in the file. The queue points into the parsed JSON, which must still be alive here.
void SceneBuilder::resolve() {
    for (auto& p : pending_) {
        // The queue keeps the order in which fields were read: template first, then instance, then
        // overrides. If all three set a field, the setter runs three times and the last value
        // stays, but a bad value in the template is still refused.
        FieldValue v = toValue(*p.value, p.field->type.kind, p.field->type.element, p.where, p.instanceRoot);
        // A setter reports failure through its text; an empty one means the value was taken.
        auto err = p.field->set(*p.component, v);
        if (!err.empty()) fail(p.where, err);
    }
    pending_.clear();
}

// Call this last on a builder: it leaves pending_ alone, and after a failed resolve() the entries
// there can point at components that are destroyed here.
void SceneBuilder::discard() {
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (*it) engine_.destroyImmediate(*it);
    for (auto* t : tops_) engine_.destroyImmediate(t);
    roots.clear();
    tops_.clear();
}

void SceneBuilder::fail(const std::string& where, const std::string& what) const {
    throw LoadError(fmt::format("{}: {}: {}", source_, where, what));
}

// Layers three sources on one new object: the template root's keys, then the instance's own keys,
// then the overrides by path. Each later layer is applied on top of the earlier ones, so their
// order decides which value wins.
GameObject* SceneBuilder::buildInstance(const json& spec, GameObject* parent, const std::string& where, int depth) {
    // The first instance has depth 0 and each template inside it adds one, so 0 to 15 are built. A
    // template that holds itself as a child is refused at its seventeenth instance.
    if (depth >= kMaxTemplateDepth) fail(where, "templates nest too deeply (does one include itself?)");
    if (!spec["template"].is_string()) fail(where + ".template", "expected a template name");
    auto name = spec["template"].get<std::string>();
    TemplateRef ref = scenes_.findTemplate(name);
    if (!ref) fail(where + ".template", "no template named '" + name + "'");
    const json& troot = ref.data()->root;
    std::string twhere = where + " (template " + name + ")";
    GameObject* obj = engine_.createObject(nameOf(troot, name), parent);
    if (!parent) roots.push_back(obj);
    // The new object is passed as the instance root, so "@./" inside the template means this copy.
    // The root is applied without the instance flag, so a template whose root is itself an
    // instance is refused; nesting goes through children.
    applyObjectKeys(*obj, troot, twhere, obj, depth + 1);
    // The instance's own keys override the template root's.
    applyObjectKeys(*obj, spec, where, obj, depth + 1, /*instance=*/true);
    if (spec.contains("overrides")) {
        const json& ov = spec["overrides"];
        if (!ov.is_object()) fail(where + ".overrides", "expected an object of paths");
        for (auto& [path, o] : ov.items()) {
            std::string owhere = where + ".overrides[" + path + "]";
            // An empty path means the instance's root. Since the instance's own keys have been
            // applied by now, a path can also reach a child that the instance added.
            GameObject* target = path.empty() ? obj : obj->find(path);
            if (!target) fail(owhere, "no object '" + path + "' in template '" + name + "'");
            applyOverride(*target, o, owhere, obj, depth + 1);
        }
    }
    return obj;
}

void SceneBuilder::applyOverride(GameObject& target, const json& o, const std::string& where, GameObject* instRoot,
                                 int depth) {
    if (!o.is_object()) fail(where, "an override must be a JSON object");
    for (auto& [key, value] : o.items()) {
        // The array test belongs in this condition: any other "components" value falls through to
        // the later branch, which edits by type name and refuses what is not an object.
        if (key == "components" && value.is_array()) {
            // A list adds components to the template's object; an object of type names edits its own.
            for (std::size_t i = 0; i < value.size(); ++i) addComponent(target, value[i], where, i, instRoot);
        } else if (key == "children") {
            if (!value.is_array()) fail(where + ".children", "expected a list of objects");
            // Added children get the instance's root, so "@./" in them starts from the instance
            // and not from the object they hang under.
            for (std::size_t i = 0; i < value.size(); ++i)
                buildObject(value[i], &target, withName(where + "/children[" + std::to_string(i) + "]", value[i]),
                            instRoot, depth);
        } else if (key == "components") {
            if (!value.is_object())
                fail(where + ".components", "expected an object of type names (to edit) or a list (to add)");
            for (auto& [typeName, fields] : value.items()) {
                Component* c = target.getComponent(typeName);
                std::string cwhere = where + ".components." + typeName;
                if (!c) fail(cwhere, "the object has no component '" + typeName + "'");
                // The type is already given by the key, so "type" is not skipped here and would be
                // looked up as an ordinary field.
                applyFields(*c, fields, cwhere, instRoot, /*skipType=*/false);
            }
        } else {
            // "template" and "overrides" end up here as well and are refused as unknown keys,
            // since an override edits an object and cannot turn it into an instance.
            applyTransformKey(target, key, value, where);
        }
    }
}

// Applies keys one by one in the JSON object's order. Single values such as "position" replace
// what an earlier layer set, while "components" and "children" add to what the object already has.
void SceneBuilder::applyObjectKeys(GameObject& obj, const json& spec, const std::string& where, GameObject* instRoot,
                                   int depth, bool instance) {
    for (auto& [key, value] : spec.items()) {
        // buildInstance reads these two itself, so for an instance they are passed over here;
        // without this they would be refused as unknown keys.
        if (key == "template" || key == "overrides") {
            if (!instance) fail(where + "." + key, "only a template instance has this key");
            continue;
        }
        if (key == "components") {
            if (!value.is_array()) fail(where + ".components", "expected a list of components");
            for (std::size_t i = 0; i < value.size(); ++i) addComponent(obj, value[i], where, i, instRoot);
        } else if (key == "children") {
            if (!value.is_array()) fail(where + ".children", "expected a list of objects");
            for (std::size_t i = 0; i < value.size(); ++i)
                buildObject(value[i], &obj, withName(where + "/children[" + std::to_string(i) + "]", value[i]),
                            instRoot, depth);
        } else {
            applyTransformKey(obj, key, value, where);
        }
    }
}

// Handles the keys that belong to the object itself and, unlike component fields, applies them at
// once. Later layers simply call the setters again.
void SceneBuilder::applyTransformKey(GameObject& obj, const std::string& key, const json& value,
                                     const std::string& where) {
    std::string kw = where + "." + key;
    auto number = [&](const json& n) {
        float f = 0;
        // The conversion fails both for a value that is no number and for one that does not fit a
        // float; the type test picks the right message.
        if (!json_reader::toFloat(n, f)) fail(kw, n.is_number() ? "a number too large" : "expected a number");
        return f;
    };
    // A missing third number comes from the fallback, not from the object's current value:
    // position [4, 2] gives (4, 2, 0) even where the template had z 5, and scale [2, 3] gives (2,
    // 3, 1).
    auto vec3 = [&](glm::vec3 fallback) {
        if (!value.is_array() || value.size() < 2 || value.size() > 3) fail(kw, "expected a list of 2 or 3 numbers");
        glm::vec3 v = fallback;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Tested before number() is called, so that a wrong element is reported as a fault of
            // the list.
            if (!value[i].is_number()) fail(kw, "expected a list of 2 or 3 numbers");
            v[int(i)] = number(value[i]);
        }
        return v;
    };
    if (key == "name") {
        if (!value.is_string()) fail(kw, "expected a string");
        obj.setName(value.get<std::string>());
    } else if (key == "tag") {
        if (!value.is_string()) fail(kw, "expected a string");
        obj.setTag(value.get<std::string>());
    } else if (key == "layer") {
        int layer = 0;
        if (!json_reader::toInt(value, layer)) fail(kw, "expected a whole number");
        obj.setLayer(layer);
    } else if (key == "active") {
        if (!value.is_boolean()) fail(kw, "expected true or false");
        obj.setActive(value.get<bool>());
    } else if (key == "position") {
        obj.transform().setLocalPosition(vec3({0, 0, 0}));
    } else if (key == "rotation") {
        // A single number turns about z: 90 becomes (0, 0, 90).
        if (value.is_number())
            obj.transform().setLocalEulerAngles({0, 0, number(value)});
        else
            obj.transform().setLocalEulerAngles(vec3({0, 0, 0}));
    } else if (key == "scale") {
        // A single number scales all three axes: 2 becomes (2, 2, 2).
        if (value.is_number())
            obj.transform().setLocalScale(glm::vec3(number(value)));
        else
            obj.transform().setLocalScale(vec3({1, 1, 1}));
    } else if (key == "persistent") {
        if (!value.is_boolean()) fail(kw, "expected true or false");
        // Only true has an effect; false leaves the object as it is, even if its template has
        // already marked it.
        if (value.get<bool>()) engine_.dontDestroyOnLoad(&obj);
    } else if (key == "comment") {
        // free text for whoever edits the scene
    } else {
        // A misspelt key stops the build instead of being dropped silently, so a new object key
        // needs a branch above.
        fail(kw, "unknown key '" + key + "'");
    }
}

// The component is created at once, while most of its fields wait in the queue. That lets
// references find components whose own fields are not set yet.
void SceneBuilder::addComponent(GameObject& obj, const json& spec, const std::string& where, std::size_t index,
                                GameObject* instRoot) {
    std::string cwhere = where + ".components[" + std::to_string(index) + "]";
    // The tests depend on their order: the key is only indexed once it is known to exist, and its
    // value only read as a string after the last test.
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
        fail(cwhere, "a component needs a \"type\" name");
    auto typeName = spec["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::get().find(typeName);
    if (!type) fail(cwhere, "unknown component type '" + typeName + "'");
    Component* c = obj.addComponent(*type);
    applyFields(*c, spec, cwhere + "(" + typeName + ")", instRoot, true);
}

// Checks that each field exists now, but leaves its value to resolve(). "enabled" is the
// exception: it refers to no other object and is set straight away.
void SceneBuilder::applyFields(Component& c, const json& fields, const std::string& where, GameObject* instRoot,
                               bool skipType) {
    if (!fields.is_object()) fail(where, "expected an object of fields");
    for (auto& [key, value] : fields.items()) {
        if (skipType && key == "type") continue;
        if (key == "enabled") {
            if (!value.is_boolean()) fail(where + ".enabled", "expected true or false");
            c.setEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* f = c.typeInfo().field(key);
        if (!f) fail(where + "." + key, "'" + c.typeInfo().name() + "' has no field '" + key + "'");
        // The address of the JSON value is stored, not a copy, so the document must not be changed
        // or freed before resolve().
        pending_.push_back({&c, f, &value, where + "." + key, instRoot});
    }
}

// Takes the part of a reference between "@" and ":". "./Arm/Hand" looks for "Arm/Hand" below the
// instance root, and "." or "./" is that root itself; other paths start at a root's name.
GameObject* SceneBuilder::resolvePath(std::string_view path, const std::string& where, GameObject* instRoot) {
    GameObject* found = nullptr;
    if (path.starts_with("./") || path == ".") {
        auto rest = path == "." ? std::string_view{} : path.substr(2);
        found = rest.empty() ? instRoot : (instRoot ? instRoot->find(rest) : nullptr);
    } else {
        while (path.starts_with('/')) path.remove_prefix(1);
        // With leading slashes gone, "Hud/Score/Text" splits into the root "Hud" and the rest
        // "Score/Text".
        auto slash = path.find('/');
        auto rootName = path.substr(0, slash);
        auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Objects built now come first, then the rest of the running scene.
        for (auto* r : roots)
            if (r->name() == rootName) {
                found = rest.empty() ? r : r->find(rest);
                // Several roots may share a name, so the search goes on if this one does not
                // contain the rest of the path.
                if (found) break;
            }
        // While a scene is being loaded the old one still exists but is about to be destroyed, so
        // a reference into it is refused rather than left dangling. Instances are built without
        // this limit and may refer to the running scene.
        if (!found && !sceneScope_) found = engine_.findByPath(path);
    }
    if (!found) fail(where, "no object at '@" + std::string(path) + "'");
    return found;
}

// Converts by the field's declared kind, but some kinds let another JSON type through unchanged,
// so a setter must look at out.kind and not assume it.
FieldValue SceneBuilder::toValue(const json& v, FieldKind kind, FieldKind element, const std::string& where,
                                 GameObject* instRoot) {
    FieldValue out;
    using K = FieldValue::Kind;
    auto expect = [&](bool ok) {
        if (!ok) fail(where, std::string("expected ") + std::string(fieldKindName(kind)));
    };
    // Null is accepted for every kind and yields a default FieldValue; the field's setter decides
    // what that means.
    if (v.is_null()) return out;
    switch (kind) {
        case FieldKind::Bool:
            expect(v.is_boolean());
            out.kind = K::Bool;
            out.boolean = v.get<bool>();
            break;
        case FieldKind::Int:
        case FieldKind::Float:
            // A boolean given to a whole-number field keeps its Bool kind and is not turned into 0
            // or 1 here.
            if (v.is_boolean() && kind == FieldKind::Int) {
                out.kind = K::Bool;
                out.boolean = v.get<bool>();
                break;
            }
            // A whole-number field may take a name (enums); its setter decides.
            if (v.is_string() && kind == FieldKind::Int) {
                out.kind = K::String;
                out.text = v.get<std::string>();
                break;
            }
            expect(v.is_number());
            out.kind = K::Number;
            out.number = v.get<double>();
            // Past these the field's own conversion has no defined result.
            if (float f = 0; kind == FieldKind::Float && !json_reader::toFloat(v, f)) fail(where, "a number too large");
            // The negated comparison also refuses NaN. The limit is the same on both sides:
            // 2147483647 passes, while -2147483648 is refused because its absolute value is one
            // too large. A fraction such as 2.5 is passed on as it stands.
            if (kind == FieldKind::Int && !(std::fabs(out.number) <= double(std::numeric_limits<int>::max())))
                fail(where, "a whole number too large");
            break;
        case FieldKind::String:
            expect(v.is_string());
            out.kind = K::String;
            out.text = v.get<std::string>();
            break;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::Color: {
            // A colour written as text is handed on unparsed, so its format is checked by the
            // setter.
            if (kind == FieldKind::Color && v.is_string()) {
                out.kind = K::String;
                out.text = v.get<std::string>();
                break;
            }
            // Two to four numbers are accepted whichever vector kind is declared; vecSize carries
            // the real count to the setter.
            expect(v.is_array() && v.size() >= 2 && v.size() <= 4);
            out.kind = K::Vector;
            out.vecSize = int(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                expect(v[i].is_number());
                if (!json_reader::toFloat(v[i], out.vec[int(i)])) fail(where, "a number too large");
            }
            break;
        }
        case FieldKind::Object:
        case FieldKind::Component: {
            expect(v.is_string() && v.get<std::string>().starts_with("@"));
            // "@Hud/Score:Label" becomes the path "Hud/Score" and the type "Label", split at the
            // first colon. Without a colon the whole text is the path.
            std::string ref = v.get<std::string>().substr(1);
            auto colon = ref.find(':');
            std::string path = ref.substr(0, colon);
            GameObject* o = resolvePath(path, where, instRoot);
            if (colon != std::string::npos) {
                std::string typeName = ref.substr(colon + 1);
                Component* c = o->getComponent(typeName);
                if (!c) fail(where, "'" + o->path() + "' has no component '" + typeName + "'");
                // A reference with a type yields a component even when the field is declared as an
                // object, so an object setter can receive this kind.
                out.kind = K::Component;
                out.component = c;
            } else if (kind == FieldKind::Component) {
                fail(where, "a component reference needs its type: \"@path:Type\"");
            } else {
                out.kind = K::Object;
                out.object = o;
            }
            break;
        }
        case FieldKind::Template: {
            expect(v.is_string() && v.get<std::string>().starts_with("#"));
            auto name = v.get<std::string>().substr(1);
            out.kind = K::Template;
            out.templ = scenes_.findTemplate(name);
            if (!out.templ) fail(where, "no template named '" + name + "'");
            break;
        }
        case FieldKind::List: {
            expect(v.is_array());
            out.kind = K::List;
            // Elements are converted by the same rules, with their index added to the place. The
            // Float passed as their element kind matters only if an element is itself a list.
            for (std::size_t i = 0; i < v.size(); ++i)
                out.list.push_back(
                    toValue(v[i], element, FieldKind::Float, where + "[" + std::to_string(i) + "]", instRoot));
            break;
        }
        case FieldKind::Record: {
            // Plain members only: the record's own conversion checks their names and kinds.
            expect(v.is_object());
            out.kind = K::Record;
            for (auto it = v.begin(); it != v.end(); ++it) {
                // A null member keeps this default value but is still listed below, so keys and
                // list stay in step: keys[i] names list[i].
                FieldValue m;
                const json& e = it.value();
                if (e.is_string()) {
                    m.kind = K::String;
                    m.text = e.get<std::string>();
                } else if (e.is_boolean()) {
                    m.kind = K::Bool;
                    m.boolean = e.get<bool>();
                } else if (e.is_number()) {
                    m.kind = K::Number;
                    m.number = e.get<double>();
                    // The member's declared kind is not known here, so every number in a record
                    // must fit a float.
                    if (float f = 0; !json_reader::toFloat(e, f)) fail(where + "." + it.key(), "a number too large");
                } else if (!e.is_null()) {
                    fail(where + "." + it.key(), "expected a string, a number or a boolean");
                }
                out.keys.push_back(it.key());
                out.list.push_back(std::move(m));
            }
            break;
        }
    }
    return out;
}

// The header is checked before any object is built, and references are resolved last, when all
// roots exist. On a throw the objects built so far remain in the builder, and the caller has to
// discard them.
SceneHeader buildSceneTree(SceneBuilder& b, const json& j) {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        b.fail("top", "a scene is an object with an \"objects\" list");
    SceneHeader header = readSceneHeader(b, j);
    const json& objects = j["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        b.buildObject(objects[i], nullptr, withName("objects[" + std::to_string(i) + "]", objects[i]), nullptr, 0);
    b.resolve();
    return header;
}

}  // namespace eng
