#include "game/ads/CrossPromoSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/UrlPolicy.h"

#include <cstdlib>
#include <fstream>

namespace game {
namespace {

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

bool hasScheme(const std::string& address) {
    const auto colon = address.find("://");
    return colon != std::string::npos && colon > 0 &&
           address.find_first_of("/?#") > colon; // "a/b://c" is a path, not a scheme
}

// A file:// address for a path, with the characters a URL may not hold escaped.
std::string fileUrl(const std::filesystem::path& path) {
    std::string out = "file://";
    for (const unsigned char c : std::filesystem::absolute(path).lexically_normal().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

} // namespace

CrossPromoSettings CrossPromoSettings::load(const std::filesystem::path& file) {
    CrossPromoSettings settings;
    // A folder opens like a file and reads as nothing, and a pipe would block the launch.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        engine::log().warn("cross-promotion settings: '{}' is not a file; no entries",
                           engine::printableForLog(file.string()));
        return settings;
    }
    std::ifstream in(file);
    if (!in) {
        engine::log().warn("cross-promotion settings: cannot read '{}'; no entries",
                           engine::printableForLog(file.string()));
        return settings;
    }
    const std::filesystem::path folder = file.parent_path();
    const auto resolve = [&](const std::string& address) {
        return address.empty() || hasScheme(address) ? address : fileUrl(folder / address);
    };
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        const std::string text = trim(line);
        if (text.empty()) {
            continue;
        }
        const auto eq = text.find('=');
        const std::string key = eq == std::string::npos ? text : trim(std::string_view(text).substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : trim(std::string_view(text).substr(eq + 1));
        if (key == "store_scheme" && !value.empty()) {
            settings.storeSchemes.push_back(value);
            continue;
        }
        if (key == "entry") {
            const auto bar1 = value.find('|');
            const auto bar2 = bar1 == std::string::npos ? bar1 : value.find('|', bar1 + 1);
            if (bar2 != std::string::npos) {
                Links entry;
                entry.name = trim(std::string_view(value).substr(0, bar1));
                entry.TextUrl = resolve(trim(std::string_view(value).substr(bar1 + 1, bar2 - bar1 - 1)));
                entry.ImageUrl = resolve(trim(std::string_view(value).substr(bar2 + 1)));
                settings.links.push_back(std::move(entry));
                continue;
            }
        }
        engine::log().warn("cross-promotion settings: {}:{}: expected 'store_scheme = NAME' or "
                           "'entry = NAME | TEXT ADDRESS | PICTURE ADDRESS'",
                           engine::printableForLog(file.string()), lineNumber);
    }
    if (in.bad()) {
        engine::log().warn(
            "cross-promotion settings: reading '{}' failed after line {}; the entries before it are kept",
            engine::printableForLog(file.string()), lineNumber);
    }
    return settings;
}

std::filesystem::path CrossPromoSettings::defaultFile() {
    // Tests and the scripted runs name the tree in the environment; the build names it otherwise.
    const char* env = std::getenv("TARMAC_SOURCE_DIR");
    const std::filesystem::path root = env && *env ? env : TARMAC_SOURCE_DIR;
    return root / "assets" / "crosspromo" / "crosspromo.conf";
}

void CrossPromoSettings::allowStoreSchemes() const {
    for (const std::string& scheme : storeSchemes) {
        engine::DeviceServices::current().allowScheme(scheme);
    }
}

} // namespace game
