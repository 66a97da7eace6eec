#pragma once
// The engine's error and debug logs. Lines go to standard error by default; tests and tools can
// install a sink to capture them. Safe to call from any thread: lines are written whole.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace gw {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Write(LogLevel level, const std::string& line);

    // Replaces the sink; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped before formatting (default: Info; GATEWARDEN_DEBUG=1 in
    // the environment lowers it to Debug).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

// Collects every line written while it lives, debug lines included, instead of printing it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    int Count(LogLevel level) const;
    // True when some line of the level holds `fragment`.
    bool Contains(LogLevel level, const std::string& fragment) const;

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
    Log::Sink previous;
    LogLevel previousMinimum;
};

} // namespace gw
