// Shaders by name and their variants (keywords as #defines, one program per
// pass), compiled on demand and cached.
//
// A shader source holds both stages: code for the vertex stage inside
// `#ifdef VERTEX`, for the fragment stage inside `#ifdef FRAGMENT`. Write the
// common subset of GLSL 3.30 core and GLSL ES 3.00: the version line (and
// precision for phones) is put in front by the library. A line
// `#pragma passes N` declares N passes, each compiled with `#define PASS i`.
// Built-in shaders: "sprite" (texture x colour), "solid" (colour only),
// "text" (colour with alpha from the glyph atlas), "silhouette" (the same
// rule for a sprite's shape in one colour). Others are read from
// <assets>/shaders/<name>.glsl.
#pragma once

#include "engine/render/shader_program.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class ShaderLibrary final {
public:
    ShaderLibrary(std::string assetFolder, bool gles);

    // Never fails: a missing shader or one that does not compile gives the
    // sprite shader, with one log line per name and variant.
    const ShaderProgram& program(const std::string& shader, const std::vector<std::string>& keywords, int pass = 0);
    int passCount(const std::string& shader);
    bool exists(const std::string& shader);

    // Registers source for a name (tests and code-built effects use it).
    void addSource(const std::string& name, const std::string& source);

private:
    const std::string* source(const std::string& name);
    std::string stage(const std::string& body, const char* stageDefine, const std::vector<std::string>& keywords,
                      int pass) const;

    std::string assetFolder_;
    bool gles_;
    std::unordered_map<std::string, std::string> sources_;
    std::unordered_map<std::string, bool> missing_;
    std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> programs_;  // null entry: failed
    std::unique_ptr<ShaderProgram> fallback_;
};

}  // namespace eng
