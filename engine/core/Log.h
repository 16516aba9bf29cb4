#pragma once
// The platform log. Every layer writes through it; tests read it back through the memory sink.
// This header is what half the tree includes, so it holds only the front (fmt's core for the
// checked format strings); the logging library behind it stays in Log.cpp.
#include "engine/core/LogLevel.h"

#include <fmt/core.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

/// The process-wide game logger ("tarmac"); reached through log(). Writes to stderr and to the
/// in-memory sink below; safe to call from any thread. `log().info("loaded {}", name)` checks the
/// format string at compile time and formats only lines at or above the level; a single argument
/// is written as it is when it is text (no braces are read in it), else as "{}" would show it.
class Logger {
public:
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// A line of the named level from a format string checked at compile time ("{} of {}") and its
    /// arguments; nothing is formatted when the level is below the log's.
    template <class... Args> void trace(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Trace, format, args...);
    }
    template <class... Args> void debug(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Debug, format, args...);
    }
    template <class... Args> void info(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Info, format, args...);
    }
    template <class... Args> void warn(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Warn, format, args...);
    }
    template <class... Args> void error(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Error, format, args...);
    }
    template <class... Args> void critical(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Critical, format, args...);
    }

    /// One value as the whole line (text verbatim, anything else formatted as "{}").
    template <class T> void trace(const T& message) { writeOne(LogLevel::Trace, message); }
    template <class T> void debug(const T& message) { writeOne(LogLevel::Debug, message); }
    template <class T> void info(const T& message) { writeOne(LogLevel::Info, message); }
    template <class T> void warn(const T& message) { writeOne(LogLevel::Warn, message); }
    template <class T> void error(const T& message) { writeOne(LogLevel::Error, message); }
    template <class T> void critical(const T& message) { writeOne(LogLevel::Critical, message); }

    /// True when a line of `level` would be written (see setLogLevel).
    bool shouldLog(LogLevel level) const { return level >= m_level.load(std::memory_order_relaxed); }

    /// Pushes what the sinks hold to stderr now (warnings and above are flushed as they are written).
    void flush();

private:
    Logger() = default;
    friend Logger& log();
    friend void setLogLevel(LogLevel level);

    template <class... Args> void write(LogLevel level, fmt::string_view format, const Args&... args) {
        // The level check comes first: a dropped line costs no formatting.
        if (shouldLog(level)) {
            writeFormatted(level, format, fmt::make_format_args(args...));
        }
    }
    template <class T> void writeOne(LogLevel level, const T& message) {
        if (!shouldLog(level)) {
            return;
        }
        if constexpr (std::is_convertible_v<const T&, fmt::string_view>) {
            const fmt::string_view text = message;
            writeText(level, std::string_view(text.data(), text.size()));
        } else {
            writeFormatted(level, "{}", fmt::make_format_args(message));
        }
    }
    void writeFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
    void writeText(LogLevel level, std::string_view text);

    std::atomic<LogLevel> m_level{LogLevel::Debug};
};

/// The process-wide game logger, created on first use.
Logger& log();

/// Lines written to the log since the last clearLogLines(), oldest first, without level prefixes.
/// Kept in memory (at most the last 20,000 lines) so tests and the scripted driver can check them.
std::vector<std::string> logLines();

/// True when any line written since the last clearLogLines() contains `text`.
bool logContains(const std::string& text);

/// Forgets the lines kept so far (the console sink is untouched).
void clearLogLines();

/// Sets whether the log also goes to stderr (on by default; tests may turn it off to stay quiet).
void setLogToConsole(bool on);

/// Sets the lowest level the log writes, to stderr and to the memory sink alike; lines below it are
/// dropped before they are formatted. Debug until set; the game host sets the level of a run.
void setLogLevel(LogLevel level);

/// Something that reads the log's lines as they are written (the random player's error watch).
class LogWatcher {
public:
    virtual ~LogWatcher() = default;
    /// One line the log wrote, without prefixes. Called on the writing thread, one line at a time
    /// per watcher; the watcher guards what it shares with other threads itself, and never logs.
    virtual void onLine(LogLevel level, std::string_view text) = 0;
};

/// Adds a watcher that sees every line written from now on (at or above the log's level), for the
/// rest of the process; the log shares ownership. Add it before other threads log: the list of
/// readers is not guarded against lines being written while it changes.
void addLogWatcher(std::shared_ptr<LogWatcher> watcher);

} // namespace engine
