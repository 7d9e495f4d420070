// Counts warnings and errors logged while alive: the captured lines carry no
// level, and "nothing went wrong" is a common thing to check here.
#pragma once

#include "engine/core/log.h"

#include <string>
#include <vector>

namespace test {

class LogLevels {
public:
    LogLevels() {
        id_ = eng::Log::get().addSink([this](eng::LogLevel level, std::string_view line) {
            if (level >= eng::LogLevel::Warning) problems_.emplace_back(line);
        });
    }
    ~LogLevels() { eng::Log::get().removeSink(id_); }
    LogLevels(const LogLevels&) = delete;
    LogLevels& operator=(const LogLevels&) = delete;

    // Warnings and errors, in order.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
    int id_ = 0;
};

}  // namespace test
