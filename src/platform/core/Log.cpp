/*
 * Formats printf-style messages, drops those below the minimum level and hands the rest to one
 * process-wide sink, or to stderr when none is set. The level is tested before formatting, so a
 * direct call to Write is not filtered. One mutex covers both replacing the sink and calling it.
 * LogCapture swaps in its own sink while it lives and puts the earlier sink and level back at the
 * end.
 */
#include "platform/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gw {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}

LogLevel InitialMinimumLevel()
{
    const char* debug = std::getenv("GATEWARDEN_DEBUG");
    // Unset or exactly "0" gives Info; other values, even an empty one, give Debug.
    return debug && std::strcmp(debug, "0") != 0 ? LogLevel::Debug : LogLevel::Info;
}

LogLevel& MinimumLevelSetting()
{
    static LogLevel level = InitialMinimumLevel();
    return level;
}

const char* Prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Format(LogLevel level, const char* format, va_list args)
{
    if (level < MinimumLevelSetting()) return;
    char buffer[1024];
    va_list copy;
    // The first pass uses up its argument list, so it gets a copy and args stays fresh for a
    // second pass.
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed < 0) return;
    // The count leaves out the terminator: 1023 characters fit the buffer, 1024 take the longer
    // path below.
    if (static_cast<size_t>(needed) < sizeof buffer) {
        Log::Write(level, buffer);
        return;
    }
    std::string line(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(static_cast<size_t>(needed));
    Log::Write(level, line);
}

} // namespace

#define GW_LOG_FORWARD(level)                                                                      \
    va_list args;                                                                                  \
    va_start(args, format);                                                                        \
    Format(level, format, args);                                                                   \
    va_end(args)

void Log::Debug(const char* format, ...) { GW_LOG_FORWARD(LogLevel::Debug); }
void Log::Info(const char* format, ...) { GW_LOG_FORWARD(LogLevel::Info); }
void Log::Warn(const char* format, ...) { GW_LOG_FORWARD(LogLevel::Warn); }
void Log::Error(const char* format, ...) { GW_LOG_FORWARD(LogLevel::Error); }

#undef GW_LOG_FORWARD

void Log::Write(LogLevel level, const std::string& line)
{
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // Runs with the mutex held, and that mutex is not recursive: a sink must not log or
        // replace the sink itself.
        CurrentSink()(level, line);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", Prefix(level), line.c_str());
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level)
{
    MinimumLevelSetting() = level;
}

LogLevel Log::MinimumLevel()
{
    return MinimumLevelSetting();
}

LogCapture::LogCapture() : previousMinimum(Log::MinimumLevel())
{
    Log::SetMinimumLevel(LogLevel::Debug);
    // The sink holds this object's address, so the capture must stay in place while installed.
    previous = Log::SetSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex);
        lines.push_back({level, text});
    });
}

LogCapture::~LogCapture()
{
    // SetSink waits for a line being written, so no call reaches this capture afterwards. Nested
    // captures must end in reverse order.
    Log::SetSink(std::move(previous));
    Log::SetMinimumLevel(previousMinimum);
}

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    std::lock_guard lock(mutex);
    return lines;
}

int LogCapture::Count(LogLevel level) const
{
    std::lock_guard lock(mutex);
    int n = 0;
    for (const Line& l : lines) n += l.level == level;
    return n;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const
{
    std::lock_guard lock(mutex);
    for (const Line& l : lines) {
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

} // namespace gw
