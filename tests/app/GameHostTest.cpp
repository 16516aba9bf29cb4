// The log level a run writes at: a player's run leaves debug lines out (the speedometer writes one
// every frame), scripted runs keep them for their log checks, and --log-level chooses either way.
#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(GameHost, ThePlayersRunLeavesDebugLinesOutUnlessAskedFor) {
    struct Case {
        const char* name;
        bool scripted;
        std::optional<engine::LogLevel> flag;
        bool debugKept;
        bool infoKept;
    };
    const Case cases[] = {
        {"a player's run", false, std::nullopt, false, true},
        {"a player's run with --log-level debug", false, engine::LogLevel::Debug, true, true},
        {"a scripted run", true, std::nullopt, true, true},
        {"a scripted run with --log-level warn", true, engine::LogLevel::Warn, false, false},
    };
    const testing_support::TempFolder dir("host");
    engine::setLogToConsole(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::Options o;
        o.headless = true;
        o.dataDir = dir.path();
        o.logLevel = c.flag;
        {
            app::GameHost host(o, c.scripted);
            ASSERT_TRUE(host.launch());
            engine::clearLogLines();
            engine::log().debug("speed 12.5");
            engine::log().info("an info line");
            host.frame();
        }
        EXPECT_EQ(engine::logContains("speed 12.5"), c.debugKept);
        EXPECT_EQ(engine::logContains("an info line"), c.infoKept);
    }
    engine::setLogLevel(engine::LogLevel::Debug); // as the other tests of this program expect
}

} // namespace
