#pragma once
// A phone's own folder for the app's stored state, as SDL finds it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The folder a phone gives the app for its stored state (internal storage on Android, the app's
/// support folder on iOS): SDL_GetPrefPath(`organisation`, `app`), which creates it, without its
/// trailing separator. `platform` is SDL's name of the system the program runs on (SDL_GetPlatform()
/// when empty). Null on any other system (the desktop keeps its own convention, see dataFolder) and
/// when SDL cannot give one (logged).
std::optional<std::filesystem::path> phonePrefPath(const std::string& organisation, const std::string& app,
                                                   std::string_view platform = {});

/// True for SDL's names of the phone systems ("Android", "iOS").
bool isPhonePlatform(std::string_view platform);

} // namespace engine
