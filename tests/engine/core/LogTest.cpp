// The log's front: a line below the level is dropped before its arguments are formatted, a single
// text argument is written as it is, and watchers see the kept lines with their levels.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A value whose formatting is counted, to see whether a line was formatted at all.
struct Counted {
    // Static, because the formatter gets only a const Counted& and each log call makes a
    // temporary; the count has to outlive both.
    static inline int formats = 0;
};

} // namespace

// A specialization of an fmt template has to be declared outside engine, so Counted sits in the
// unnamed namespace at global scope, where this line can name it.
template <> struct fmt::formatter<Counted> {
    // Consumes nothing, so Counted works with a plain "{}" only; a spec such as "{:x}" would be
    // left unread and rejected.
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <class Context> auto format(const Counted&, Context& ctx) const {
        ++Counted::formats;
        return fmt::format_to(ctx.out(), "counted");
    }
};

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToConsole(false);
        clearLogLines();
        Counted::formats = 0;
    }
    // The level is shared by all tests in the process. The table below ends on Off, which would
    // silence later tests that read log lines if it were not put back.
    void TearDown() override {
        setLogLevel(LogLevel::Debug); // as every other test expects
        setLogToConsole(true);
    }
};

TEST_F(LogTest, LinesBelowTheLevelAreDroppedUnformatted) {
    struct Case {
        LogLevel level;
        LogLevel line;
        bool kept;
    };
    for (const Case& c : {Case{LogLevel::Debug, LogLevel::Debug, true},
                          {LogLevel::Info, LogLevel::Debug, false},
                          {LogLevel::Info, LogLevel::Warn, true},
                          {LogLevel::Warn, LogLevel::Info, false},
                          {LogLevel::Error, LogLevel::Warn, false},
                          {LogLevel::Error, LogLevel::Critical, true},
                          {LogLevel::Off, LogLevel::Critical, false}}) {
        SCOPED_TRACE(static_cast<int>(c.level) * 10 + static_cast<int>(c.line));
        setLogLevel(c.level);
        clearLogLines();
        Counted::formats = 0;
        // Each level has its own method, hence the switch. In this table only Critical reaches the
        // default branch.
        switch (c.line) {
        case LogLevel::Debug:
            log().debug("line {}", Counted{});
            break;
        case LogLevel::Info:
            log().info("line {}", Counted{});
            break;
        case LogLevel::Warn:
            log().warn("line {}", Counted{});
            break;
        default:
            log().critical("line {}", Counted{});
            break;
        }
        EXPECT_EQ(log().shouldLog(c.line), c.kept);
        // The kept text alone could not tell a line dropped early from one formatted and then
        // thrown away; a count of 0 shows the argument was never touched.
        EXPECT_EQ(Counted::formats, c.kept ? 1 : 0);
        EXPECT_EQ(logLines(), c.kept ? std::vector<std::string>{"line counted"} : std::vector<std::string>{});
    }
}

TEST_F(LogTest, ASingleTextArgumentIsWrittenAsItIs) {
    // As a format string this would fail: {done} names an argument nobody passes, and the last
    // braces are unbalanced. Coming out unchanged shows a lone argument is not parsed.
    const std::string problem = "50% {done} }{";
    log().warn(problem);
    log().info("{} braces kept");
    log().error(std::string_view("a view {}"));
    log().info(42);
    log().info("{} of {}", 3, "five");
    log().info("{:.2f} s", 1.0 / 3.0);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"50% {done} }{", "{} braces kept", "a view {}", "42",
                                                    "3 of five", "0.33 s"}));
}

TEST_F(LogTest, AWatcherSeesEveryKeptLineWithItsLevel) {
    struct Recorder final : LogWatcher {
        std::mutex mutex;
        std::vector<std::pair<LogLevel, std::string>> lines;
        void onLine(LogLevel level, std::string_view text) override {
            std::lock_guard lock(mutex);
            // Copies the text, since a string_view does not keep the characters alive after the
            // call.
            lines.emplace_back(level, std::string(text));
        }
    };
    // The test holds its own reference so it can read the lines after logging.
    auto recorder = std::make_shared<Recorder>();
    addLogWatcher(recorder);
    setLogLevel(LogLevel::Info);
    log().debug("dropped");
    log().info("kept {}", 1);
    log().warn("careful");
    log().error("broken");
    const std::vector<std::pair<LogLevel, std::string>> expected{
        {LogLevel::Info, "kept 1"}, {LogLevel::Warn, "careful"}, {LogLevel::Error, "broken"}};
    EXPECT_EQ(recorder->lines, expected);
}

} // namespace
} // namespace engine
