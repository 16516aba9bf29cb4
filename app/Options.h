#pragma once
// Command-line flags of the tarmac program.
#include "engine/core/LogLevel.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames; ///< stop after this many frames
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> scene; ///< start at this scene instead of build index 0
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> script;
    int64_t frameNanos = 16'666'667; ///< fixed frame duration of headless and scripted runs
    bool dump = false;               ///< print the scene tree at exit
    /// --window WxH: the window's size in screen coordinates (a phone's 2400x1080, say).
    int windowWidth = 1280;
    int windowHeight = 720;
    bool gles = false; ///< --gles: the window draws on an OpenGL ES 3.0 context, as a phone does
    std::optional<engine::LogLevel> logLevel; ///< --log-level; else the host's default
    bool help = false;
    /// --check-content [FOLDER]: check every content file (empty: the shipped assets/) and exit.
    std::optional<std::filesystem::path> checkContent;
    /// --frame-stats FILE: a window run writes each drawn frame's times and counts to FILE (CSV).
    std::optional<std::filesystem::path> frameStats;
    std::vector<std::string> extra; ///< flags handled by later layers (--bench, ...)

    // ---- the random player (see RandomPlayer.h) ----
    std::optional<uint64_t> randomPlayer; ///< --random-player SEED: play a seeded random walk
    int64_t steps = 2000;                 ///< actions per seed
    double walkSeconds = 0.0;             ///< > 0: walk seed after seed for this long (real time)
    double reportSeconds = 0.0;           ///< > 0: a progress line this often (real time)
    std::set<int> mustReach;              ///< modes each full seed must drive
    int firstMode = 0;                    ///< the mode each seed heads for first (0: any)
    std::optional<std::filesystem::path> walkTranscript; ///< the walk's actions as a script
};

/// Parses argv; on an unknown or malformed flag returns nullopt and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The --help text.
std::string usage();

} // namespace app
