/*
 * Asks SDL for the app's storage folder, on phone systems only, and returns it as a path without
 * trailing separators.
 */
#include "engine/platform/PrefPath.h"

#include "engine/core/Log.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_platform.h>
#include <SDL_stdinc.h>

namespace engine {

bool isPhonePlatform(std::string_view platform) {
    return platform == "Android" || platform == "iOS";
}

std::optional<std::filesystem::path> phonePrefPath(const std::string& organisation, const std::string& app,
                                                   std::string_view platform) {
    if (!isPhonePlatform(platform.empty() ? std::string_view(SDL_GetPlatform()) : platform)) {
        return std::nullopt;
    }
    char* path = SDL_GetPrefPath(organisation.c_str(), app.c_str());
    if (path == nullptr) {
        log().warn("storage: the system gives no folder for the saved game: {}", SDL_GetError());
        return std::nullopt;
    }
    // SDL allocated the string, so it is copied before SDL_free() releases it.
    std::string folder(path);
    SDL_free(path);
    // Stopping at one character keeps a bare "/" from becoming an empty path.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return std::filesystem::path(folder);
}

} // namespace engine
