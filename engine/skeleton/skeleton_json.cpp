// The skeleton file format, read through the engine's JSON reader (kept to
// this one file).
//
// {
//   "skeleton": {"pixelsPerUnit": 100, "defaultMix": 0.15},
//   "bones": [{"name": "root"}, {"name": "hip", "parent": "root", "x": 0, "y": 80,
//              "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 30}],
//   "slots": [{"name": "leg_l", "bone": "leg_l", "attachment": "leg", "colour": "#FFFFFF"}],
//   "skins": {"default": {"leg_l": {"leg": {"sprite": "characters/general/leg", "x": 0,
//              "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 40, "height": 90}}}},
//   "events": {"step": {"int": 0, "float": 0, "string": ""}},
//   "animations": {"walk": {
//      "bones": {"leg_l": {"rotate": [{"time": 0, "angle": 20, "curve": "linear"}],
//                          "translate": [{"time": 0, "x": 0, "y": 4, "curve": "stepped"}],
//                          "scale": [{"time": 0, "x": 1, "y": 1, "curve": [0.4, 0, 0.6, 1]}]}},
//      "slots": {"hand_r": {"attachment": [{"time": 0, "name": null}],
//                           "colour": [{"time": 0, "colour": "#FFFFFFFF"}]}},
//      "events": [{"time": 0.25, "name": "step", "int": 1, "float": 0, "string": ""}]}}
// }
//
// Positions, offsets and sizes are reference pixels (converted to world units
// by pixelsPerUnit); angles are degrees; times are seconds.
#include "engine/skeleton/skeleton_json.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/services/json_reader.h"

#include <stdexcept>

namespace eng {

namespace {

using json = json_reader::Json;

// Thrown by Node::fail with the whole message already built, path included, and caught in
// SkeletonJson::parse, so no check below needs an error result to hand back.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON value and the path that leads to it, for errors.
struct Node {
    // Points into the parsed document and owns nothing, so the document must outlive each Node
    // made from it. parse keeps it in a local until the read is done.
    const json& v;
    // Empty for the root; at() extends it on the way down, so the fourth bone's path reads
    // "bones[3]".
    std::string path;

    // Being noreturn, it lets callers go straight on to use the value they have just checked.
    [[noreturn]] void fail(const std::string& what) const {
        throw ParseError(path.empty() ? what : path + ": " + what);
    }
    // A missing key makes the JSON library throw its own exception, which carries no path. Callers
    // therefore ask has() first, or pass a key they got from iterating the same object.
    Node at(const std::string& key) const { return {v.at(key), path.empty() ? key : path + "." + key}; }
    Node at(std::size_t i) const { return {v.at(i), path + "[" + std::to_string(i) + "]"}; }
    // False for anything that is not an object, so the readers below would quietly give their
    // fallbacks on a list or a string. That is why expectObject() comes first wherever a node is
    // read by key. A key holding null does count as present.
    bool has(const char* key) const { return v.is_object() && v.contains(key); }

    void expectObject() const {
        if (!v.is_object()) fail("expected an object");
    }
    void expectArray() const {
        if (!v.is_array()) fail("expected a list");
    }
    // The fallback is for an absent key only; a value that is there but does not convert stops the
    // load instead of being replaced.
    float number(const char* key, float fallback) const {
        if (!has(key)) return fallback;
        const json& x = v.at(key);
        float out = 0;
        // A value that is a number in JSON and still fails to convert is reported as too large;
        // anything else is reported as not a number.
        if (!json_reader::toFloat(x, out))
            fail(std::string(x.is_number() ? "a number too large in '" : "expected a number '") + key + "'");
        return out;
    }
    float requiredNumber(const char* key) const {
        if (!has(key)) fail(std::string("expected a number '") + key + "'");
        // The 0 is never the answer here, since the key is known to be present.
        return number(key, 0);
    }
    int integer(const char* key, int fallback) const {
        if (!has(key)) return fallback;
        const json& x = v.at(key);
        int out = 0;
        if (!json_reader::toInt(x, out)) fail(std::string("expected a whole number '") + key + "'");
        return out;
    }
    std::string text(const char* key, const std::string& fallback) const {
        if (!has(key)) return fallback;
        const json& x = v.at(key);
        if (!x.is_string()) fail(std::string("expected a string '") + key + "'");
        return x.get<std::string>();
    }
    // Refuses an empty string as well as a missing one. Names go through here, and an empty
    // attachment name already means "none" in SlotData.
    std::string requiredText(const char* key) const {
        if (!has(key)) fail(std::string("expected a string '") + key + "'");
        auto s = text(key, "");
        if (s.empty()) fail(std::string("'") + key + "' is empty");
        return s;
    }
    // Accepts both spellings. With both present "colour" wins, and a bad value under it fails
    // without "color" being tried.
    Color colour(Color fallback) const {
        for (const char* key : {"colour", "color"}) {
            if (!has(key)) continue;
            const json& x = v.at(key);
            auto c = x.is_string() ? Color::fromHex(x.get<std::string>()) : std::nullopt;
            if (!c) fail(std::string("'") + key + "' is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return *c;
        }
        return fallback;
    }
};

// Fills a SkeletonData from the root node, one section at a time. Names in the file become indices
// as they are met, by looking them up in what has already been stored, so each section can refer
// only to those read before it. The first problem throws and leaves the target half filled; parse
// then drops it.
class Reader {
public:
    explicit Reader(SkeletonData& out) : d_(out) {}

    // The order matters. The header sets the scale px() divides by, slots look up bones, skins
    // need the slot count, and animations look up bones, slots and events. Only "bones" is
    // required.
    void read(const Node& root) {
        root.expectObject();
        if (root.has("skeleton")) readHeader(root.at("skeleton"));
        if (!root.has("bones")) root.fail("expected a list 'bones'");
        readBones(root.at("bones"));
        if (root.has("slots")) readSlots(root.at("slots"));
        readSkins(root);
        if (root.has("events")) readEvents(root.at("events"));
        if (root.has("animations")) readAnimations(root.at("animations"));
    }

private:
    // Reference pixels to world units: at 100 pixels per unit, 80 becomes 0.8. Angles, scales and
    // times do not go through it.
    float px(float v) const { return v / d_.pixelsPerUnit; }

    void readHeader(const Node& n) {
        n.expectObject();
        d_.pixelsPerUnit = n.number("pixelsPerUnit", SkeletonData::kDefaultPixelsPerUnit);
        // px() divides by this, so zero would give infinite positions and a negative value would
        // mirror the skeleton.
        if (d_.pixelsPerUnit <= 0) n.fail("'pixelsPerUnit' must be above 0");
        d_.defaultMix = n.number("defaultMix", 0);
        if (d_.defaultMix < 0) n.fail("'defaultMix' must not be negative");
    }

    void readBones(const Node& list) {
        list.expectArray();
        if (list.v.empty()) list.fail("a skeleton needs at least one bone");
        for (std::size_t i = 0; i < list.v.size(); ++i) {
            Node n = list.at(i);
            n.expectObject();
            BoneData b;
            b.name = n.requiredText("name");
            // Timelines, slots and children find a bone by name, so a second one with the same
            // name could not be told apart.
            if (d_.findBone(b.name) >= 0) n.fail("a second bone named '" + b.name + "'");
            if (n.has("parent") && !n.v.at("parent").is_null()) {
                auto parent = n.requiredText("parent");
                // The search covers only bones already stored. The bone itself is not among them
                // yet, so it cannot be its own parent, and no cycle can form. Each parent index is
                // lower than its child's, which lets one forward pass visit parents first.
                b.parent = d_.findBone(parent);
                if (b.parent < 0) n.fail("parent '" + parent + "' is not an earlier bone");
            }
            b.x = px(n.number("x", 0));
            b.y = px(n.number("y", 0));
            b.rotation = n.number("rotation", 0);
            b.scaleX = n.number("scaleX", 1);
            b.scaleY = n.number("scaleY", 1);
            b.length = px(n.number("length", 0));
            d_.bones.push_back(std::move(b));
        }
    }

    void readSlots(const Node& list) {
        list.expectArray();
        for (std::size_t i = 0; i < list.v.size(); ++i) {
            Node n = list.at(i);
            n.expectObject();
            SlotData s;
            s.name = n.requiredText("name");
            if (d_.findSlot(s.name) >= 0) n.fail("a second slot named '" + s.name + "'");
            auto bone = n.requiredText("bone");
            s.bone = d_.findBone(bone);
            if (s.bone < 0) n.fail("no bone named '" + bone + "'");
            // Null and a missing key both leave the name empty, meaning nothing is shown in the
            // setup pose. Whether a given name exists is checked in readSkins, as the skins are
            // not read yet.
            if (n.has("attachment") && !n.v.at("attachment").is_null()) s.attachment = n.text("attachment", "");
            s.colour = n.colour(Color::white());
            // One slot is stored per list entry, so a slot's index equals its place in the file.
            // readSkins relies on this to point an error at the right entry.
            d_.slots.push_back(std::move(s));
        }
    }

    void readSkins(const Node& root) {
        Skin def;
        def.name = SkeletonData::kDefaultSkin;
        // Added before the file's skins are looked at, so defaultSkin() has one to return even
        // when the file defines none, and it stays first wherever "default" stands in the file.
        d_.skins.push_back(std::move(def));
        if (root.has("skins")) {
            Node skins = root.at("skins");
            skins.expectObject();
            for (const auto& [name, value] : skins.v.items()) {
                // Fetched again by name instead of using the loop's value, so that the node
                // carries its path for errors. The other loops over items() do the same.
                Node n = skins.at(name);
                if (name == SkeletonData::kDefaultSkin) {
                    // Fills the entry already at the front; adding another would leave two skins
                    // named "default".
                    readSkin(n, d_.skins.front());
                } else {
                    Skin s;
                    s.name = name;
                    readSkin(n, s);
                    d_.skins.push_back(std::move(s));
                }
            }
        }
        // Runs after all skins are read, because a slot's setup attachment may exist only in a
        // skin other than the default one. It is refused only when no skin has it for that slot.
        for (std::size_t i = 0; i < d_.slots.size(); ++i) {
            const auto& slot = d_.slots[i];
            if (!slot.attachment.empty() && !d_.skins.front().find(static_cast<int>(i), slot.attachment)) {
                bool inAny = false;
                for (const auto& s : d_.skins) inAny = inAny || s.find(static_cast<int>(i), slot.attachment);
                if (!inAny) root.at("slots").at(i).fail("attachment '" + slot.attachment + "' is in no skin");
            }
        }
    }

    void readSkin(const Node& n, Skin& skin) {
        n.expectObject();
        // One table per slot, including those this skin leaves out, so the slot index used below
        // stays in range.
        skin.slots.resize(d_.slots.size());
        for (const auto& [slotName, value] : n.v.items()) {
            Node slotNode = n.at(slotName);
            slotNode.expectObject();
            const int slot = d_.findSlot(slotName);
            if (slot < 0) slotNode.fail("no slot named '" + slotName + "'");
            for (const auto& [attName, att] : slotNode.v.items()) {
                Node a = slotNode.at(attName);
                a.expectObject();
                Attachment out;
                out.name = attName;
                out.sprite = a.requiredText("sprite");
                out.x = px(a.number("x", 0));
                out.y = px(a.number("y", 0));
                out.rotation = a.number("rotation", 0);
                out.scaleX = a.number("scaleX", 1);
                out.scaleY = a.number("scaleY", 1);
                // The size is all or nothing: giving either one makes both required, and giving
                // neither leaves the size unset. At 100 pixels per unit, 40 by 90 becomes 0.4 by
                // 0.9.
                if (a.has("width") || a.has("height")) {
                    const float w = a.requiredNumber("width");
                    const float h = a.requiredNumber("height");
                    if (w <= 0 || h <= 0) a.fail("'width' and 'height' must be above 0");
                    out.size = glm::vec2(px(w), px(h));
                }
                skin.slots[static_cast<std::size_t>(slot)][attName] = std::move(out);
            }
        }
    }

    // The values stored here are the defaults that readEventKeys uses for whatever a key does not
    // give.
    void readEvents(const Node& n) {
        n.expectObject();
        for (const auto& [name, value] : n.v.items()) {
            Node e = n.at(name);
            e.expectObject();
            EventData ev;
            ev.name = name;
            ev.intValue = e.integer("int", 0);
            ev.floatValue = e.number("float", 0);
            ev.stringValue = e.text("string", "");
            d_.events.push_back(std::move(ev));
        }
    }

    void readAnimations(const Node& n) {
        n.expectObject();
        for (const auto& [name, value] : n.v.items()) {
            Node a = n.at(name);
            a.expectObject();
            Animation anim;
            anim.name = name;
            if (a.has("bones")) readBoneTimelines(a.at("bones"), anim);
            if (a.has("slots")) readSlotTimelines(a.at("slots"), anim);
            if (a.has("events")) readEventKeys(a.at("events"), anim);
            // Comes after the timelines are read, since the masks record what they key, and is
            // sized by the skeleton's full bone and slot counts.
            anim.buildKeyMasks(d_.bones.size(), d_.slots.size());
            d_.animations.push_back(std::move(anim));
        }
    }

    // Key times: present, not negative, in order; the animation lasts until the last.
    float keyTime(const Node& k, float previous, Animation& anim) const {
        // Checks one key and stretches the animation to reach it. Callers keep the returned time
        // as the next call's previous, starting from 0 for each list, so order is required within
        // a timeline but not between them.
        k.expectObject();
        const float t = k.requiredNumber("time");
        if (t < 0) k.fail("'time' must not be negative");
        // Equal times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 is refused at the third
        // key.
        if (t < previous) k.fail("keys must be in time order");
        // The maximum over every timeline and the events: a rotate ending at 0.5 and an event at
        // 0.8 give 0.8. With no keys the duration stays 0.
        anim.duration = std::max(anim.duration, t);
        return t;
    }

    // Eases from this key towards the next. A key without a curve is linear.
    Curve curve(const Node& k) const {
        Curve c;
        if (!k.has("curve")) return c;
        Node cn = k.at("curve");
        if (cn.v.is_string()) {
            const auto s = cn.v.get<std::string>();
            if (s == "linear") return c;
            if (s == "stepped") {
                c.kind = Curve::Kind::Stepped;
                return c;
            }
            cn.fail("expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2], not \"" + s + "\"");
        }
        if (!cn.v.is_array() || cn.v.size() != 4) cn.fail("expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
        float p[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!json_reader::toFloat(cn.v[i], p[i])) cn.at(i).fail("expected a number");
        }
        // With both x values in 0..1 the curve never runs backwards in time, so each moment has
        // one eased value. The y values are left free, so a curve may overshoot its keys.
        if (p[0] < 0 || p[0] > 1 || p[2] < 0 || p[2] > 1) cn.fail("the curve's x values must lie in 0..1");
        c.kind = Curve::Kind::Bezier;
        c.cx1 = p[0];
        c.cy1 = p[1];
        c.cx2 = p[2];
        c.cy2 = p[3];
        return c;
    }

    void readBoneTimelines(const Node& n, Animation& anim) {
        n.expectObject();
        for (const auto& [boneName, value] : n.v.items()) {
            Node b = n.at(boneName);
            b.expectObject();
            // Looked up once and shared by all of this bone's timelines, each of which holds one
            // property.
            const int bone = d_.findBone(boneName);
            if (bone < 0) b.fail("no bone named '" + boneName + "'");
            for (const auto& [kind, keys] : b.v.items()) {
                BoneTimeline t;
                t.bone = bone;
                if (kind == "rotate")
                    t.property = BoneProperty::Rotate;
                else if (kind == "translate")
                    t.property = BoneProperty::Translate;
                else if (kind == "scale")
                    t.property = BoneProperty::Scale;
                else
                    b.fail("unknown timeline '" + kind + "' (rotate, translate or scale)");
                // The property must be set before this call, as it decides which fields of a key
                // are read and what their defaults are.
                readBoneKeys(b.at(kind), t, anim);
                anim.bones.push_back(std::move(t));
            }
        }
    }

    void readBoneKeys(const Node& list, BoneTimeline& t, Animation& anim) {
        list.expectArray();
        float previous = 0;
        for (std::size_t i = 0; i < list.v.size(); ++i) {
            Node k = list.at(i);
            BoneKey key;
            // Sets the key's time and moves the lower bound for the next key in one step.
            key.time = previous = keyTime(k, previous, anim);
            switch (t.property) {
                // A field left out takes the value that changes nothing relative to the setup
                // pose: 0 for an angle or an offset, 1 for a scale. So a translate key with only y
                // 4, at 100 pixels per unit, is the offset (0, 0.04).
                case BoneProperty::Rotate:
                    key.value.x = k.number("angle", 0);
                    break;
                case BoneProperty::Translate:
                    key.value = {px(k.number("x", 0)), px(k.number("y", 0))};
                    break;
                case BoneProperty::Scale:
                    key.value = {k.number("x", 1), k.number("y", 1)};
                    break;
            }
            key.curve = curve(k);
            t.keys.push_back(key);
        }
    }

    // Attachment and colour keys of a slot go into separate lists of the animation, each entry
    // carrying the slot's index. Any other timeline name is an error, so a misspelt one is not
    // silently dropped.
    void readSlotTimelines(const Node& n, Animation& anim) {
        n.expectObject();
        for (const auto& [slotName, value] : n.v.items()) {
            Node s = n.at(slotName);
            s.expectObject();
            const int slot = d_.findSlot(slotName);
            if (slot < 0) s.fail("no slot named '" + slotName + "'");
            for (const auto& [kind, keys] : s.v.items()) {
                if (kind == "attachment")
                    readAttachmentKeys(s.at(kind), slot, anim);
                else if (kind == "colour" || kind == "color")
                    readColourKeys(s.at(kind), slot, anim);
                else
                    s.fail("unknown timeline '" + kind + "' (attachment or colour)");
            }
        }
    }

    void readAttachmentKeys(const Node& list, int slot, Animation& anim) {
        list.expectArray();
        AttachmentTimeline t;
        t.slot = slot;
        float previous = 0;
        for (std::size_t i = 0; i < list.v.size(); ++i) {
            Node k = list.at(i);
            AttachmentKey key;
            key.time = previous = keyTime(k, previous, anim);
            // The key must be written out even for "none", so a forgotten name is an error and
            // does not hide the slot. Null leaves the optional unset; an empty string is refused.
            if (!k.has("name")) k.fail("expected 'name' (an attachment, or null for none)");
            if (!k.v.at("name").is_null()) key.attachment = k.requiredText("name");
            t.keys.push_back(std::move(key));
        }
        anim.attachments.push_back(std::move(t));
    }

    void readColourKeys(const Node& list, int slot, Animation& anim) {
        list.expectArray();
        ColourTimeline t;
        t.slot = slot;
        float previous = 0;
        for (std::size_t i = 0; i < list.v.size(); ++i) {
            Node k = list.at(i);
            ColourKey key;
            key.time = previous = keyTime(k, previous, anim);
            // Without this check colour() would return its fallback, and a key with no colour
            // would turn the slot white.
            if (!k.has("colour") && !k.has("color")) k.fail("expected a colour 'colour'");
            key.colour = k.colour(Color::white());
            key.curve = curve(k);
            t.keys.push_back(key);
        }
        anim.colours.push_back(std::move(t));
    }

    void readEventKeys(const Node& list, Animation& anim) {
        list.expectArray();
        float previous = 0;
        for (std::size_t i = 0; i < list.v.size(); ++i) {
            Node k = list.at(i);
            EventKey key;
            key.time = previous = keyTime(k, previous, anim);
            const auto name = k.requiredText("name");
            // Stored as an index into the skeleton's events, which are complete by now because
            // read() takes them before the animations.
            key.event = d_.findEvent(name);
            if (key.event < 0) k.fail("no event named '" + name + "' in 'events'");
            const EventData& def = d_.events[static_cast<std::size_t>(key.event)];
            // Each value falls back on its own to the event's definition: with a default int of 2
            // and float of 0.5, a key giving only int 7 fires with 7 and 0.5.
            key.intValue = k.integer("int", def.intValue);
            key.floatValue = k.number("float", def.floatValue);
            key.stringValue = k.text("string", def.stringValue);
            anim.events.push_back(std::move(key));
        }
    }

    // The caller's object, filled in place; the Reader must not outlive it.
    SkeletonData& d_;
};

// The file name without folders or its last extension: "a/general.json" gives "general" and
// "walk.v2.json" gives "walk.v2". The dot is looked for after the folders are cut off, so one in a
// folder name does not count.
std::string stemOf(const std::string& fileName) {
    auto slash = fileName.find_last_of("/\\");
    auto base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    auto dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

std::string baseName(const std::string& fileName) {
    auto slash = fileName.find_last_of("/\\");
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

// Syntax errors come back from the JSON reader as text, and errors in the content arrive as
// exceptions from Node or the library. All of them become null plus a message that starts with the
// file's base name. A half-read skeleton is never returned.
std::shared_ptr<SkeletonData> SkeletonJson::parse(std::string_view text, const std::string& fileName,
                                                  std::string* error) {
    const std::string file = baseName(fileName);
    std::string jsonError;
    const auto doc = json_reader::parse(text, jsonError);
    if (!doc) {
        if (error) *error = file + ": not valid JSON: " + jsonError;
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = stemOf(fileName);
    try {
        // The root's path is empty, so error paths start at the section, as in "slots[2]".
        Reader(*data).read(Node{*doc, ""});
    } catch (const ParseError& e) {
        if (error) *error = file + ": " + e.what();
        // Dropping the only pointer frees whatever had been read before the error.
        return nullptr;
    } catch (const json::exception& e) {
        // The library's own exceptions, such as a missing key in at(), would otherwise escape to
        // the caller.
        if (error) *error = file + ": " + e.what();
        return nullptr;
    }
    return data;
}

// The name is brought to one form before the cache sees it, so that "general" and
// "skeletons/general.json" both end as the key "skeletons/general" and share one skeleton.
std::shared_ptr<const SkeletonData> SkeletonJson::load(Resources& resources, std::string_view name) {
    std::string key = Resources::normalize(name);
    if (key.rfind("skeletons/", 0) != 0) key = "skeletons/" + key;
    if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) key.resize(key.size() - 5);
    // The loader gets the key without an extension and returns null on each failure after logging
    // it.
    return resources.load<SkeletonData>(key, [&resources](const std::string& k) -> std::shared_ptr<SkeletonData> {
        const auto path = resources.find(k, {".json"});
        if (path.empty()) {
            // The 10 is the length of "skeletons/", so the message shows the bare name.
            logError("skeleton '{}': no file {}.json under {}", k.substr(10), k, resources.root().string());
            return nullptr;
        }
        const auto text = json_reader::readFile(path);
        if (!text) {
            logError("skeleton '{}': cannot read {}", k.substr(10), path.string());
            return nullptr;
        }
        std::string error;
        auto data = parse(*text, path.string(), &error);
        if (!data) logError("skeleton refused: {}", error);
        return data;
    });
}

}  // namespace eng
