// The registry of report values.
#include "engine/services/report_values.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <memory>

namespace eng {

// Keeps getter functions under unique names and runs them only when a value is asked for. The
// registry lives in the engine: of returns the one there or adds it, and set, evaluate and value
// then work on the same ordered list.
ReportValues& ReportValues::of(Engine& engine) {
    if (auto* r = engine.subsystem<ReportValues>()) return *r;
    return engine.addSubsystem(std::make_unique<ReportValues>());
}

void ReportValues::set(std::string_view name, Getter getter) {
    for (auto& [n, g] : getters_)
        if (n == name) {
            // Replacing in place keeps the name's position in what evaluate returns.
            g = std::move(getter);
            return;
        }
    getters_.emplace_back(std::string(name), std::move(getter));
}

void ReportValues::remove(std::string_view name) {
    std::erase_if(getters_, [name](const auto& p) { return p.first == name; });
}

bool ReportValues::has(std::string_view name) const {
    return std::any_of(getters_.begin(), getters_.end(), [name](const auto& p) { return p.first == name; });
}

std::vector<std::pair<std::string, ReportValue>> ReportValues::evaluate() const {
    std::vector<std::pair<std::string, ReportValue>> out;
    // An empty getter is skipped because calling an empty std::function throws. Getters run inside
    // this loop, so they must not add or remove names.
    for (const auto& [n, g] : getters_)
        if (g) out.emplace_back(n, g());
    return out;
}

ReportValue ReportValues::value(std::string_view name, ReportValue fallback) const {
    for (const auto& [n, g] : getters_)
        if (n == name && g) return g();
    return fallback;
}

}  // namespace eng
