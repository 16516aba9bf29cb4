#pragma once
// The whole game as the player gets it: the real host, scenes and systems on a scripted device,
// headless, with its own data folder (removed afterwards), started as a new process would be. The
// scripted driver plays it.
#include "app/GameHost.h"
#include "app/ScriptDriver.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

class GameSession {
public:
    /// Launches at `startScene` (build index 0 when empty).
    explicit GameSession(std::optional<std::string> startScene = std::nullopt);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    app::GameHost& host() { return *m_host; }
    engine::World& world() { return m_host->world(); }
    /// Plays driver commands; true when every expectation held (the driver logs the first that did not).
    bool play(const std::string& script);

private:
    std::filesystem::path m_dir;
    std::unique_ptr<app::GameHost> m_host;
    std::unique_ptr<app::ScriptDriver> m_driver;
};

} // namespace testing_support
