#pragma once
// Command-line flags of the tarmac program.
#include <spdlog/common.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;           ///< stop after this many frames
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> scene;        ///< start at this scene instead of build index 0
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> script;
    int64_t frameNanos = 16'666'667;         ///< fixed frame duration of headless and scripted runs
    bool dump = false;                       ///< print the scene tree at exit
    std::optional<spdlog::level::level_enum> logLevel; ///< --log-level; else the host's default
    bool help = false;
    std::vector<std::string> extra;          ///< flags handled by later layers (--bench, ...)
};

/// Parses argv; on an unknown or malformed flag returns nullopt and fills `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

/// The --help text.
std::string usage();

} // namespace app
