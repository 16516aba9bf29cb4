#pragma once
// The whole game as the player gets it: the real host, scenes and systems on a scripted device,
// headless, with its own data folder (removed afterwards), started as a new process would be. The
// scripted driver plays it.
#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

class GameSession {
public:
    /// How the session starts.
    struct Setup {
        std::optional<std::string> startScene; ///< build index 0 when empty
        /// The driver comes before the launch with the `drive` command, as in the real program, so
        /// its pedals reach every world; otherwise it is made after the launch, without `drive`.
        bool drive = false;
        /// Keeps what the test set in the process before the launch (such as the scene the loading
        /// screen is to open) instead of starting from a new process's state.
        bool keepProcessState = false;
    };

    /// Launches at `startScene` (build index 0 when empty), as a new process would.
    explicit GameSession(std::optional<std::string> startScene = std::nullopt);
    explicit GameSession(Setup setup);
    /// Ends the game, then forgets what it left in the process (ad networks, managers, volume), so
    /// nothing carries into what the test does next.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    app::GameHost& host() { return *m_host; }
    app::ScriptDriver& driver() { return *m_driver; }
    engine::World& world() { return m_host->world(); }
    const std::filesystem::path& dataDir() const { return m_dir.path(); }
    /// Plays driver commands; true when every expectation held (the driver logs the first that did not).
    bool play(const std::string& script);

private:
    TempFolder m_dir{"session"};
    std::unique_ptr<app::GameHost> m_host;
    std::unique_ptr<app::ScriptDriver> m_driver;
};

} // namespace testing_support
