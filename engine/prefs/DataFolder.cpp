#include "engine/prefs/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    // With no home at all, the working folder still keeps the player's progress somewhere findable.
    log().warn("Preferences: HOME is not set and the user has no home folder; using the working folder");
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : here;
}

} // namespace

std::filesystem::path dataFolder(const std::string& game,
                                 const std::optional<std::filesystem::path>& overrideDir,
                                 const std::optional<std::filesystem::path>& phoneFolder) {
    if (overrideDir) {
        return *overrideDir;
    }
    if (phoneFolder && !phoneFolder->empty()) {
        return *phoneFolder;
    }
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / game;
    }
    return homeFolder() / ".local" / "share" / game;
}

} // namespace engine
