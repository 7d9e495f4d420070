// Log sinks: standard error (the browser's console on the web), an optional
// file, and registered callbacks.
#include "engine/core/log.h"

#include <cstdio>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

namespace eng {

// Each line goes through Log::write, which drops it if it is below the minimum level, counts it,
// then passes it to the console, the open file and the registered callbacks, in that order. The
// file is owned through a shared FileSink, so dropping or replacing that pointer closes it.
// LogCapture is simply a callback that stays registered for its own lifetime.
struct Log::FileSink {
    std::FILE* f = nullptr;
    ~FileSink() {
        if (f) std::fclose(f);
    }
};

Log& Log::get() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view line) {
    if (level < min_) return;
    // Counted before the quiet check: quiet silences only the console, while the file and the
    // callbacks still get the line.
    ++count_;
    if (!quiet_) {
#ifdef __EMSCRIPTEN__
        // By level, so a page or a test sees errors as errors.
        const std::string text(line);
        if (level >= LogLevel::Error)
            emscripten_console_error(text.c_str());
        else if (level == LogLevel::Warning)
            emscripten_console_warn(text.c_str());
        else
            emscripten_console_log(text.c_str());
#else
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
#endif
    }
    if (file_ && file_->f) {
        std::fwrite(line.data(), 1, line.size(), file_->f);
        std::fputc('\n', file_->f);
        // Flushed per line, so the file is up to date even if the process dies right after.
        std::fflush(file_->f);
    }
    // Sinks may remove themselves while we walk; copy the list first.
    auto sinks = sinks_;
    for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::openFile(const std::string& path) {
    auto sink = std::make_shared<FileSink>();
    sink->f = std::fopen(path.c_str(), "w");
    // file_ is still untouched here, so a failed open leaves an earlier log file in use.
    if (!sink->f) {
        logError("log: cannot open '{}' for writing", path);
        return false;
    }
    file_ = sink;
    return true;
}

void Log::closeFile() { file_.reset(); }

int Log::addSink(Sink sink) {
    int id = nextSink_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

LogCapture::LogCapture() {
    id_ = Log::get().addSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::get().removeSink(id_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

std::size_t LogCapture::count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void Log::once(LogLevel level, const std::string& line) {
    // Only the text is remembered, so the same line at another level is suppressed too.
    if (seen_.insert(line).second) write(level, line);
}

}  // namespace eng
