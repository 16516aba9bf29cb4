#pragma once
// One running game: the preference store, device services, the world with its systems, and the
// scene build list. main(), the scripted driver and scenario tests all drive the game through it.
#include "app/Options.h"
#include "app/Systems.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/FakeDevice.h"
#include "engine/prefs/PreferenceStore.h"

#include <memory>

namespace app {

class FrameStats;

/// The game's name: its data folder is $XDG_DATA_HOME/Tarmac on the desktop, and a phone's
/// preference folder for kGameOrganisation and this name on a phone.
inline constexpr const char* kGameName = "Tarmac";
/// The organisation a phone's preference folder is filed under.
inline constexpr const char* kGameOrganisation = "TarmacGames";

class LifecycleHandler;

class GameHost {
public:
    /// `scriptedDevice`: use a controllable device (scripts and tests set memory, network, clock)
    /// that starts from this machine's real values; otherwise the real desktop services.
    /// Sets the process's log level: `options.logLevel`, else info for a player's run (per-frame
    /// debug lines would fill the log) and debug on a scripted device, whose scripts check log lines.
    GameHost(Options options, bool scriptedDevice);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Opens the store, builds the world and loads the start scene (--scene, else build index 0).
    /// Returns false (with a log line) when the start scene does not exist.
    bool launch();
    /// As a new launch of the game: flushes the store, ends every scene and kept object, resets
    /// process-wide state, reads the store again from disk and starts at build index 0.
    void relaunch();
    /// Ends the world and flushes the store now (the destructor does it too); call before the
    /// window whose systems the world holds goes away.
    void shutdown() { closeWorld(); }
    /// Runs one frame of `realNanos` (the fixed frame duration when omitted).
    void frame(int64_t realNanos = 0);
    /// Reports every drawn frame of every world from now on to `stats` (null: none). The frames are
    /// then timed (the renderer waits for the driver before showing each). `stats` must outlive
    /// the host or be unset first.
    void setFrameStats(FrameStats* stats) { m_frameStats = stats; }

    engine::World& world() { return *m_world; }
    engine::PreferenceStore& store() { return *m_store; }
    /// True between launch() and shutdown() (and during a relaunch once the new world exists).
    bool hasWorld() const { return m_world != nullptr; }
    /// True once launch() opened the store, until shutdown().
    bool hasStore() const { return m_store != nullptr; }
    engine::DeviceServices& device();
    /// The controllable device of a scripted host, or null for the real one.
    engine::FakeDevice* scriptedDevice() { return m_fakeDevice.get(); }
    const Options& options() const { return m_options; }

    /// The run's own parts of the system list (app/Systems.h): the window program fills its event
    /// pump, sound and renderer, the scripted driver its car input. Read for each world built
    /// (launch and relaunch), so fill them before launch().
    SystemSlots& systemSlots() { return m_systemSlots; }

private:
    void buildWorld();
    void openStore();
    void closeWorld();

    Options m_options;
    std::unique_ptr<engine::FakeDevice> m_fakeDevice;
    std::unique_ptr<engine::DeviceServices> m_desktopDevice;
    std::unique_ptr<engine::PreferenceStore> m_store;
    std::unique_ptr<engine::World> m_world;
    SystemSlots m_systemSlots;
    /// Pauses and saves when the app goes to the background (engine::AppLifecycle).
    std::unique_ptr<LifecycleHandler> m_lifecycle;
    FrameStats* m_frameStats = nullptr;
};

} // namespace app
