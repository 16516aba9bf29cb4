#pragma once
// Where the game keeps its stored state on this machine.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The folder for `game`'s stored state: `overrideDir` when given (the command-line flag), else
/// `phoneFolder` when given (on a phone, the folder the system keeps for the app: see
/// engine::phonePrefPath), else `$XDG_DATA_HOME/<game>` when XDG_DATA_HOME is an absolute path,
/// else `$HOME/.local/share/<game>` (HOME from the user database when unset). Does not create the
/// folder. The game writes nothing of its own outside this folder.
std::filesystem::path dataFolder(const std::string& game,
                                 const std::optional<std::filesystem::path>& overrideDir,
                                 const std::optional<std::filesystem::path>& phoneFolder = std::nullopt);

} // namespace engine
