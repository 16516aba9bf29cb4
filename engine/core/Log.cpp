#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxKeptLines = 20000;

// The engine's levels are spdlog's, one for one, so a level passes through as its number.
static_assert(static_cast<int>(LogLevel::Trace) == spdlog::level::trace);
static_assert(static_cast<int>(LogLevel::Debug) == spdlog::level::debug);
static_assert(static_cast<int>(LogLevel::Info) == spdlog::level::info);
static_assert(static_cast<int>(LogLevel::Warn) == spdlog::level::warn);
static_assert(static_cast<int>(LogLevel::Error) == spdlog::level::err);
static_assert(static_cast<int>(LogLevel::Critical) == spdlog::level::critical);
static_assert(static_cast<int>(LogLevel::Off) == spdlog::level::off);

spdlog::level::level_enum toSpdlog(LogLevel level) {
    return static_cast<spdlog::level::level_enum>(level);
}
LogLevel fromSpdlog(spdlog::level::level_enum level) {
    return static_cast<LogLevel>(level);
}

class MemorySink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return {m_lines.begin(), m_lines.end()};
    }
    bool contains(const std::string& text) {
        std::lock_guard lock(mutex_);
        for (const auto& l : m_lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        m_lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_lines.emplace_back(msg.payload.data(), msg.payload.size());
        if (m_lines.size() > kMaxKeptLines) {
            m_lines.pop_front();
        }
    }
    void flush_() override {}

private:
    std::deque<std::string> m_lines;
};

/// Hands each line to a LogWatcher; the sink's lock keeps one watcher's calls one at a time.
class WatcherSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit WatcherSink(std::shared_ptr<LogWatcher> watcher) : m_watcher(std::move(watcher)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        m_watcher->onLine(fromSpdlog(msg.level), std::string_view(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

private:
    std::shared_ptr<LogWatcher> m_watcher;
};

// SPDLOG_LOGGER_CATCH formats its report through the name spdlog uses inside its own namespace.
namespace fmt_lib = spdlog::fmt_lib;

/// spdlog's logger with one more way in: a line formatted from type-erased arguments, as the
/// header's templates hand it over. Formats and reports a bad format exactly as spdlog's own
/// templates do, so what reaches the sinks is the same.
class GameLogger final : public spdlog::logger {
public:
    using spdlog::logger::logger;

    void logFormatted(spdlog::level::level_enum level, fmt::string_view format, fmt::format_args args) {
        const bool traceback = tracer_.enabled();
        if (!should_log(level) && !traceback) {
            return;
        }
        SPDLOG_TRY {
            spdlog::memory_buf_t buf;
            fmt::vformat_to(fmt::appender(buf), format, args);
            spdlog::details::log_msg msg(spdlog::source_loc{}, name_, level,
                                         spdlog::string_view_t(buf.data(), buf.size()));
            log_it_(msg, should_log(level), traceback);
        }
        SPDLOG_LOGGER_CATCH(spdlog::source_loc{})
    }
};

struct LogState {
    std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<GameLogger> logger;

    LogState() {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger = std::make_shared<GameLogger>("tarmac", spdlog::sinks_init_list{console, memory});
        logger->set_level(spdlog::level::debug);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void Logger::flush() {
    state().logger->flush();
}

void Logger::writeFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    state().logger->logFormatted(toSpdlog(level), format, args);
}

void Logger::writeText(LogLevel level, std::string_view text) {
    state().logger->log(toSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

Logger& log() {
    static Logger logger;
    return logger;
}

std::vector<std::string> logLines() {
    return state().memory->lines();
}

bool logContains(const std::string& text) {
    return state().memory->contains(text);
}

void clearLogLines() {
    state().memory->clear();
}

void setLogToConsole(bool on) {
    state().console->set_level(on ? spdlog::level::trace : spdlog::level::off);
}

void setLogLevel(LogLevel level) {
    // The front drops lines below the level before formatting them; the logger behind it keeps the
    // same level so a line reaching it by any way in is judged alike.
    log().m_level.store(level, std::memory_order_relaxed);
    state().logger->set_level(toSpdlog(level));
}

void addLogWatcher(std::shared_ptr<LogWatcher> watcher) {
    state().logger->sinks().push_back(std::make_shared<WatcherSink>(std::move(watcher)));
}

} // namespace engine
