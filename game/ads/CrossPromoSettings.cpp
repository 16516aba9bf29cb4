/*
 * Turns the cross-promotion settings file into a list of entries and a list of store link schemes.
 * The reader hands over one line at a time, and load sorts it by key, resolving addresses without
 * a scheme against the settings file's own folder. Loading only collects the schemes; the device
 * learns of them when allowStoreSchemes is called on the result.
 */
#include "game/ads/CrossPromoSettings.h"

#include "engine/platform/DeviceServices.h"
#include "engine/platform/SettingsFile.h"

#include <cstdlib>

namespace game {
namespace {

std::string trim(std::string_view s) {
    return std::string(engine::SettingsFile::trim(s));
}

bool hasScheme(const std::string& address) {
    const auto colon = address.find("://");
    return colon != std::string::npos && colon > 0 &&
           address.find_first_of("/?#") > colon; // "a/b://c" is a path, not a scheme
}

// A file:// address for a path, with the characters a URL may not hold escaped.
std::string fileUrl(const std::filesystem::path& path) {
    std::string out = "file://";
    // The bytes are read as unsigned because the shift and mask below index kHex: a signed byte
    // above 127 would give a negative index. A space (0x20) becomes %20, and a two-byte UTF-8
    // letter becomes two escapes.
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
    const engine::SettingsFile reader(
        file, {"cross-promotion settings", "no entries", "the entries before it are kept"});
    const std::filesystem::path folder = file.parent_path();
    const auto resolve = [&](const std::string& address) {
        // An empty address stays empty; joined to the folder it would turn into the address of the
        // folder itself.
        return address.empty() || hasScheme(address) ? address : fileUrl(folder / address);
    };
    // A line without '=' is a key with no value, which no key here takes.
    reader.read([&](const engine::SettingsFile::Line& line) {
        const std::string_view value = line.value;
        if (line.key == "store_scheme" && !value.empty()) {
            settings.storeSchemes.emplace_back(value);
            return;
        }
        if (line.key == "entry") {
            const auto bar1 = value.find('|');
            // With no first bar, bar2 is npos as well, so the single test below covers both. For
            // "Game | t.txt | p.png" the bars are at 5 and 13, and the middle field is the 7
            // characters from 6, trimmed to "t.txt". A further bar stays in the picture address.
            const auto bar2 = bar1 == std::string_view::npos ? bar1 : value.find('|', bar1 + 1);
            if (bar2 != std::string_view::npos) {
                Links entry;
                entry.name = trim(value.substr(0, bar1));
                entry.TextUrl = resolve(trim(value.substr(bar1 + 1, bar2 - bar1 - 1)));
                entry.ImageUrl = resolve(trim(value.substr(bar2 + 1)));
                settings.links.push_back(std::move(entry));
                return;
            }
        }
        // Reached by an unknown key, an empty store_scheme and an entry with fewer than two bars.
        reader.warn(line, "expected 'store_scheme = NAME' or "
                          "'entry = NAME | TEXT ADDRESS | PICTURE ADDRESS'");
    });
    return settings;
}

std::filesystem::path CrossPromoSettings::defaultFile() {
    // Tests and the scripted runs name the tree in the environment; the build names it otherwise.
    const char* env = std::getenv("TARMAC_SOURCE_DIR");
    // A variable that is set but empty counts as unset.
    const std::filesystem::path root = env && *env ? env : TARMAC_SOURCE_DIR;
    return root / "assets" / "crosspromo" / "crosspromo.conf";
}

void CrossPromoSettings::allowStoreSchemes() const {
    for (const std::string& scheme : storeSchemes) {
        engine::DeviceServices::current().allowScheme(scheme);
    }
}

} // namespace game
