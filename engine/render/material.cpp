// Material properties and keywords, and the process-wide property name table.
#include "engine/render/material.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace eng {
namespace {

// Interned names never change meaning, so one table for the process is safe
// for tests run in any order.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    // A deque leaves its elements in place when it grows at the end, so references handed out by
    // propertyName() hold after the lock is released. A vector would move them.
    std::deque<std::string> names;
};

// The table is made on the first call, so propertyId() already works during static initialisation,
// as the constants below need.
PropertyNames& propertyNames() {
    static PropertyNames table;
    return table;
}

const int kColourId = Material::propertyId("_Color");
const int kMainTexStId = Material::propertyId("_MainTex_ST");
const glm::vec4 kIdentityTextureTransform{1, 1, 0, 0};

}  // namespace

// Ids count up from 0 in order of first request and equal the name's index in names, because the
// size is read before the name is appended. For a known name try_emplace keeps the old id. Ids
// depend on call order, so they mean nothing outside this process.
int Material::propertyId(std::string_view name) {
    PropertyNames& t = propertyNames();
    std::lock_guard lock(t.mutex);
    auto [it, inserted] = t.ids.try_emplace(std::string(name), static_cast<int>(t.names.size()));
    if (inserted) t.names.emplace_back(name);
    return it->second;
}

const std::string& Material::propertyName(int id) {
    PropertyNames& t = propertyNames();
    std::lock_guard lock(t.mutex);
    static const std::string kUnknown;
    if (id < 0 || static_cast<std::size_t>(id) >= t.names.size()) return kUnknown;
    return t.names[static_cast<std::size_t>(id)];
}

// Keeps one entry per id, in the order first set. A new value may change the type, so a float can
// replace a texture. The search is linear.
void Material::set(int id, Value v) {
    for (Property& p : properties_) {
        if (p.id == id) {
            p.value = std::move(v);
            return;
        }
    }
    properties_.push_back({id, std::move(v)});
}

// The pointer leads into properties_, so the next set() that adds a property may invalidate it.
const Material::Value* Material::lookup(int id) const {
    for (const Property& p : properties_) {
        if (p.id == id) return &p.value;
    }
    return nullptr;
}

float Material::getFloat(int id, float fallback) const {
    const Value* v = lookup(id);
    if (v == nullptr) return fallback;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return fallback;
}

int Material::getInt(int id, int fallback) const {
    const Value* v = lookup(id);
    if (v == nullptr) return fallback;
    if (const int* i = std::get_if<int>(v)) return *i;
    // The cast cuts towards zero: 2.9 reads as 2 and -2.9 as -2.
    if (const float* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return fallback;
}

glm::vec4 Material::getVector(int id, glm::vec4 fallback) const {
    const Value* v = lookup(id);
    if (v == nullptr) return fallback;
    if (const glm::vec4* vec = std::get_if<glm::vec4>(v)) return *vec;
    return fallback;
}

std::shared_ptr<Texture> Material::getTexture(int id) const {
    const Value* v = lookup(id);
    if (v == nullptr) return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
    return nullptr;
}

// White when unset, so an untouched material does not tint.
glm::vec4 Material::colour() const { return getVector(kColourId, glm::vec4(1)); }
void Material::setColour(glm::vec4 c) { setVector(kColourId, c); }

// Scale and offset share one vector, so each setter reads it back and replaces only its half. On a
// new material, offset (0.5, 0) stores (1, 1, 0.5, 0).
void Material::setTextureOffset(glm::vec2 offset) {
    glm::vec4 st = getVector(kMainTexStId, kIdentityTextureTransform);
    setVector(kMainTexStId, {st.x, st.y, offset.x, offset.y});
}

void Material::setTextureScale(glm::vec2 scale) {
    glm::vec4 st = getVector(kMainTexStId, kIdentityTextureTransform);
    setVector(kMainTexStId, {scale.x, scale.y, st.z, st.w});
}

// Inserting at the lower bound keeps the list sorted and free of duplicates. isKeywordEnabled()
// needs that order for its binary search, and the same keywords give the same list however they
// were enabled.
void Material::enableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end() || *it != keyword) keywords_.insert(it, std::string(keyword));
}

void Material::disableKeyword(std::string_view keyword) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (it != keywords_.end() && *it == keyword) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

}  // namespace eng
