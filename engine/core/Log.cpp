#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxKeptLines = 20000;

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

struct LogState {
    std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger = std::make_shared<spdlog::logger>("tarmac", spdlog::sinks_init_list{console, memory});
        logger->set_level(spdlog::level::debug);
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

spdlog::logger& log() { return *state().logger; }

std::vector<std::string> logLines() { return state().memory->lines(); }

bool logContains(const std::string& text) { return state().memory->contains(text); }

void clearLogLines() { state().memory->clear(); }

void setLogToConsole(bool on) { state().console->set_level(on ? spdlog::level::trace : spdlog::level::off); }

void setLogLevel(spdlog::level::level_enum level) {
    state().logger->set_level(level);
}

} // namespace engine
