// Named values the runner writes into its end-of-run report. The game adds
// its own (isWin, isFail, the level reached...) as functions read when the
// report is written, so the engine never needs to know what they mean.
#pragma once

#include "engine/core/subsystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class Engine;

using ReportValue = std::variant<bool, std::int64_t, double, std::string>;

// Lives in the engine as a subsystem, so a test engine and the game's engine
// each have their own and nothing outlives its engine.
class ReportValues final : public Subsystem {
public:
    using Getter = std::function<ReportValue()>;

    // The engine's registry, added on first use.
    static ReportValues& of(Engine& engine);

    // Registering a name again replaces its getter.
    void set(std::string_view name, Getter getter);
    void remove(std::string_view name);
    bool has(std::string_view name) const;
    // Every value now, in the order of registration.
    std::vector<std::pair<std::string, ReportValue>> evaluate() const;
    // One value now; the fallback when the name is not registered.
    ReportValue value(std::string_view name, ReportValue fallback) const;

private:
    std::vector<std::pair<std::string, Getter>> getters_;
};

}  // namespace eng
