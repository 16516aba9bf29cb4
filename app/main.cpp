// tarmac: the game's program. Parses the flags, launches the game and runs its frame loop, or plays
// a test script against it.
#include "app/ContentCheck.h"
#include "app/FrameStats.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "app/RandomPlayer.h"
#include "app/Registration.h"
#include "app/SceneDump.h"
#include "app/ScriptDriveCommand.h"
#include "app/ScriptDriver.h"
#include "app/ScriptWindowCommands.h"
#include "app/WindowProgram.h"
#include "engine/ads/AdNetworks.h"
#include "engine/ads/AdsSettings.h"
#include "engine/ads/SimulatedAds.h"
#include "engine/core/Log.h"

#include <fmt/core.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) {
    g_stop = true;
}

} // namespace

int main(int argc, char** argv) {
    app::registerAll();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, error);
    if (!options) {
        std::cerr << "tarmac: " << error << "\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }
    if (options->checkContent) {
        if (options->logLevel) {
            engine::setLogLevel(*options->logLevel);
        }
        // The problems are printed once, on stdout; the log would say each again on stderr.
        engine::setLogToConsole(false);
        return app::checkContent(*options->checkContent, std::cout);
    }
    // The simulated ad networks read their settings file, then --ads-KEY=VALUE flags.
    engine::AdsSettings adSettings;
    adSettings.loadFile(engine::AdsSettings::defaultFile());
    for (const auto& flag : options->extra) {
        std::string problem;
        if (!adSettings.applyFlag(flag, &problem)) {
            std::cerr << "tarmac: " << problem << "\n" << app::usage();
            return 2;
        }
    }
    engine::AdNetworks::builtIn().setSettings(adSettings);
    // The random player plays fresh installs in a folder of its own: a walk must never wipe a
    // player's saved game.
    std::filesystem::path walkFolder;
    if (options->randomPlayer) {
        if (options->logLevel && *options->logLevel > engine::LogLevel::Error) {
            // The walk reads the error lines; a log that leaves them out would hide every fault.
            std::cerr << "tarmac: --random-player needs --log-level error or lower\n";
            return 2;
        }
        if (options->script || options->dataDir) {
            std::cerr
                << "tarmac: --random-player plays on its own; it takes neither --script nor --data-dir\n";
            return 2;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-walk-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "tarmac: no folder for the random player's saved game could be made\n";
            return 2;
        }
        walkFolder = pattern;
        options->dataDir = walkFolder;
        options->seed = options->seed.value_or(*options->randomPlayer);
    }
    if (options->frameStats && options->headless) {
        std::cerr << "tarmac: --frame-stats reports drawn frames; it needs a window (no --headless)\n";
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    const bool scripted = options->script.has_value() || options->randomPlayer.has_value();
    app::GameHost host(*options, scripted);
    std::unique_ptr<app::WindowProgram> window;
    if (!options->headless) {
        // Scripts draw every frame as fast as they can; players get vsync.
        window = app::WindowProgram::open(host, !scripted, options->windowWidth, options->windowHeight);
        if (!window) {
            std::cerr << "tarmac: no window could be opened (see the log); try --headless\n";
            return 2;
        }
    }
    std::unique_ptr<app::FrameStats> frameStats;
    if (options->frameStats) {
        frameStats = std::make_unique<app::FrameStats>(*options->frameStats);
        if (!frameStats->ok()) {
            return 2;
        }
        host.setFrameStats(frameStats.get());
    }
    // The driver exists before the launch so that its systems join every world the host builds.
    std::unique_ptr<app::ScriptDriver> driver;
    if (scripted) {
        driver = std::make_unique<app::ScriptDriver>(host);
        app::addDriveCommand(*driver, host);
        app::addWindowCommands(*driver, window ? &window->window() : nullptr);
    }
    std::unique_ptr<app::RandomPlayer> walk;
    if (options->randomPlayer) {
        app::RandomPlayerOptions walkOptions;
        walkOptions.seed = *options->randomPlayer;
        walkOptions.steps = options->steps;
        walkOptions.wallSeconds = options->walkSeconds;
        walkOptions.reportSeconds = options->reportSeconds;
        walkOptions.mustReach = options->mustReach;
        walkOptions.firstMode = options->firstMode;
        walkOptions.transcript = options->walkTranscript;
        walk = std::make_unique<app::RandomPlayer>(*driver, walkOptions);
    }
    if (!host.launch()) {
        std::cerr << "tarmac: the start scene could not be loaded\n";
        return 2;
    }
    int rc = 0;
    if (walk) {
        rc = walk->run();
    } else if (scripted) {
        rc = driver->runFile(*options->script);
    } else if (window) {
        const int64_t ran = window->run(g_stop, options->frames);
        engine::log().info("played {} frames", ran);
    } else {
        // Headless without --frames plays ten seconds of game and stops.
        const int64_t frames = options->frames.value_or(600);
        int64_t ran = 1; // launch ran the first frame
        while (ran < frames && !g_stop && !host.device().quitRequested()) {
            host.frame();
            ++ran;
        }
        std::cout << fmt::format(
            "tarmac: ran {} frames headless ({:.2f} s of game time); scene '{}' with {} objects\n", ran,
            host.world().time(), host.world().activeSceneName(), host.world().objectCount());
    }
    if (options->dump) {
        std::cout << app::dumpScene(host.world());
    }
    if (frameStats) {
        host.setFrameStats(nullptr);
        engine::log().info("{}", frameStats->finish());
    }
    host.shutdown();
    if (!walkFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(walkFolder, ec);
    }
    return rc;
}
