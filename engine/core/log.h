// The engine's log: plain lines to standard error, optionally a file, and any
// number of extra sinks (tests capture lines through one).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static Log& get();

    void write(LogLevel level, std::string_view line);
    // Writes to standard error unless quiet; the file sink is kept open.
    bool openFile(const std::string& path);
    void closeFile();
    void setQuiet(bool quiet) { quiet_ = quiet; }
    void setMinLevel(LogLevel level) { min_ = level; }

    int addSink(Sink sink);
    void removeSink(int id);

    // Writes a line only the first time its text is seen (missing keys,
    // missing sprites...); tests forget what was seen through resetOnce().
    void once(LogLevel level, const std::string& line);
    void resetOnce() { seen_.clear(); }

    // Lines written since start (all levels at or above the minimum).
    std::size_t lineCount() const { return count_; }

private:
    struct FileSink;
    std::shared_ptr<FileSink> file_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
    bool quiet_ = false;
    LogLevel min_ = LogLevel::Info;
    std::size_t count_ = 0;
    std::unordered_set<std::string> seen_;
};

// Captures every line while alive; used by tests to read what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_;
};

template <class... Args>
void logInfo(fmt::format_string<Args...> f, Args&&... args) {
    Log::get().write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logWarning(fmt::format_string<Args...> f, Args&&... args) {
    Log::get().write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logError(fmt::format_string<Args...> f, Args&&... args) {
    Log::get().write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void logDebug(fmt::format_string<Args...> f, Args&&... args) {
    Log::get().write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
inline void logOnce(LogLevel level, const std::string& line) { Log::get().once(level, line); }

}  // namespace eng
