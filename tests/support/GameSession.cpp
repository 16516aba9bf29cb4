#include "support/GameSession.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace testing_support {

GameSession::GameSession(std::optional<std::string> startScene) {
    static std::atomic<int> counter{0};
    m_dir = std::filesystem::temp_directory_path() /
            ("tarmac-session-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_dir);
    engine::setLogToConsole(false);
    // What an earlier session in this test program left behind (ad networks, managers, volume) is
    // gone, as it is for a new process.
    engine::ProcessState::resetAll();
    engine::Input::current().reset();
    app::Options o;
    o.headless = true;
    o.dataDir = m_dir;
    o.scene = std::move(startScene);
    m_host = std::make_unique<app::GameHost>(o, true);
    EXPECT_TRUE(m_host->launch());
    m_driver = std::make_unique<app::ScriptDriver>(*m_host);
}

GameSession::~GameSession() {
    m_driver.reset();
    m_host.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

bool GameSession::play(const std::string& script) {
    return m_driver->runText(script, "scenario") == 0;
}

} // namespace testing_support
