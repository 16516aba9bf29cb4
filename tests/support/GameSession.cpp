#include "support/GameSession.h"

#include "app/ScriptDriveCommand.h"
#include "app/ScriptWindowCommands.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace testing_support {

GameSession::GameSession(std::optional<std::string> startScene) : GameSession(Setup{std::move(startScene)}) {}

GameSession::GameSession(Setup setup) {
    engine::setLogToConsole(false);
    if (!setup.keepProcessState) {
        // What an earlier session in this test program left behind (ad networks, managers, volume)
        // is gone, as it is for a new process.
        engine::ProcessState::resetAll();
        engine::Input::current().reset();
        // A relaunch keeps the simulated networks' settings (a launch's --ads-* flags hold for the
        // whole process), so what an earlier test's `ads fill` changed is undone here.
        engine::AdNetworks::builtIn().setSettings(engine::AdsSettings{});
        // An earlier session's `window size` too: every session starts on a 16:9 screen.
        engine::Canvas::setScreenSize(engine::Canvas::kReferenceSize);
    }
    app::Options o;
    o.headless = true;
    o.dataDir = m_dir.path();
    o.scene = std::move(setup.startScene);
    m_host = std::make_unique<app::GameHost>(o, true);
    if (setup.drive) {
        m_driver = std::make_unique<app::ScriptDriver>(*m_host);
        app::addDriveCommand(*m_driver, *m_host);
        app::addWindowCommands(*m_driver, nullptr);
    }
    EXPECT_TRUE(m_host->launch());
    if (!setup.drive) {
        m_driver = std::make_unique<app::ScriptDriver>(*m_host);
        app::addWindowCommands(*m_driver, nullptr);
    }
}

GameSession::~GameSession() {
    m_driver.reset();
    m_host.reset();
    engine::ProcessState::resetAll();
    engine::Canvas::setScreenSize(engine::Canvas::kReferenceSize);
}

bool GameSession::play(const std::string& script) {
    return m_driver->runText(script, "scenario") == 0;
}

} // namespace testing_support
