// JSON parsing for the loaders: the library's exceptions stop here, turned
// into a line and a column found by a second, event-only pass over the text.
#include "engine/services/json_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

namespace eng::json_reader {

namespace {

// Listens to a parse only to learn where it stopped.
class FaultFinder final : public nlohmann::json_sax<Json> {
public:
    std::size_t position = 0;
    std::size_t tokenLength = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception&) override {
        position = at;
        tokenLength = token.size();
        return false;
    }
};

// "line 3, column 7" of the character the parser stopped on, or of the
// start of the last `back` characters it read (a number too large is named
// where it begins).
std::string place(std::string_view text, std::size_t position, std::size_t back) {
    const std::size_t start = position - std::min(position, std::max<std::size_t>(back, 1));
    const std::size_t end = std::min(start, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its tag and its own copy of the place.
std::string plainMessage(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (auto tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
        what.erase(0, tag + 2);
    if (what.rfind("parse error", 0) == 0) {
        if (auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

// Whether lists and objects nest deeper than the limit, walked with a stack
// of our own rather than by recursion.
bool nestsTooDeeply(const Json& doc) {
    std::vector<std::pair<const Json*, int>> open{{&doc, 1}};
    while (!open.empty()) {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (!value->is_structured()) continue;
        if (depth > kMaxDepth) return true;
        for (const Json& child : *value) open.emplace_back(&child, depth + 1);
    }
    return false;
}

}  // namespace

std::optional<Json> parse(std::string_view text, std::string& error) {
    try {
        Json doc = Json::parse(text);
        if (nestsTooDeeply(doc)) {
            error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return std::nullopt;
        }
        return doc;
    } catch (const Json::exception& e) {
        FaultFinder finder;
        Json::sax_parse(text, &finder);
        constexpr int kNumberOverflow = 406;
        error = place(text, finder.position, e.id == kNumberOverflow ? finder.tokenLength : 1) + ": " + plainMessage(e);
    }
    return std::nullopt;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool toFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool toInt(const Json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

}  // namespace eng::json_reader
