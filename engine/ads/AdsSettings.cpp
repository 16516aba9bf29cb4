#include "engine/ads/AdsSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlPolicy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool parseNumber(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

int networkIndex(std::string_view name) {
    if (name == "A") {
        return 0;
    }
    if (name == "B") {
        return 1;
    }
    return -1;
}

bool bad(std::string_view key, std::string_view value, std::string_view why) {
    log().warn("ads settings: '{}' = '{}' ignored: {}", printableForLog(key), printableForLog(value), why);
    return false;
}

} // namespace

bool parseOnOff(std::string_view text, bool& out) {
    if (text == "on" || text == "true" || text == "1" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "off" || text == "false" || text == "0" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

bool AdsSettings::set(std::string_view key, std::string_view value) {
    key = trim(key);
    value = trim(value);
    if (key.starts_with("fill.") || key.starts_with("init.") || key.starts_with("showfail.")) {
        const auto dot = key.find('.');
        const int n = networkIndex(key.substr(dot + 1));
        if (n < 0) {
            return bad(key, value, "the network is A or B");
        }
        const std::string_view what = key.substr(0, dot);
        bool on = false;
        if (what == "fill") {
            double rate = 0;
            if (parseOnOff(value, on)) {
                fillRate[n] = on ? 1.0 : 0.0;
            } else if (parseNumber(value, rate) && rate >= 0.0 && rate <= 1.0) {
                fillRate[n] = rate;
            } else {
                return bad(key, value, "expected on, off or a rate from 0 to 1");
            }
            return true;
        }
        if (!parseOnOff(value, on)) {
            return bad(key, value, "expected on or off");
        }
        if (what == "init") {
            initCompletes[n] = on;
            return true;
        }
        if (n != 1) {
            return bad(key, value, "only network B shows can be made to fail");
        }
        showFailsB = on;
        return true;
    }
    if (key == "latency" || key == "interstitial.seconds" || key == "rewarded.seconds") {
        double seconds = 0;
        if (!parseNumber(value, seconds) || seconds < 0.0 || seconds > 3600.0) {
            return bad(key, value, "expected seconds from 0 to 3600");
        }
        if (key == "latency") {
            latencySeconds = seconds;
            return true;
        }
        if (seconds <= 0.0) {
            return bad(key, value, "a show lasts more than 0 seconds");
        }
        (key == "interstitial.seconds" ? interstitialSeconds : rewardedSeconds) = seconds;
        return true;
    }
    if (key == "test.interstitial" || key == "test.rewarded" || key == "test.banner") {
        if (value.empty()) {
            return bad(key, value, "a unit identifier is not empty");
        }
        std::string& unit = key == "test.interstitial" ? testUnits.interstitial
                            : key == "test.rewarded"   ? testUnits.rewarded
                                                       : testUnits.banner;
        unit = std::string(value);
        return true;
    }
    if (key == "rewarded.placements") {
        std::vector<std::string> list;
        std::istringstream words{std::string(value)};
        for (std::string w; words >> w;) {
            list.push_back(w);
        }
        rewardedPlacements = std::move(list);
        return true;
    }
    if (key == "seed") {
        uint64_t s = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        if (ec != std::errc() || end != value.data() + value.size()) {
            return bad(key, value, "expected a whole number");
        }
        seed = s;
        return true;
    }
    return bad(key, value, "unknown setting");
}

bool AdsSettings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        log().warn("ads settings: cannot read '{}'; using the defaults", printableForLog(file.string()));
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::string_view text = line;
        if (const auto hash = text.find('#'); hash != std::string_view::npos) {
            text = text.substr(0, hash);
        }
        text = trim(text);
        if (text.empty()) {
            continue;
        }
        const auto eq = text.find('=');
        if (eq == std::string_view::npos) {
            log().warn("ads settings: {}:{}: expected 'key = value'", printableForLog(file.string()), lineNumber);
            continue;
        }
        if (!set(text.substr(0, eq), text.substr(eq + 1))) {
            log().warn("ads settings: {}:{}: line ignored", printableForLog(file.string()), lineNumber);
        }
    }
    return true;
}

bool AdsSettings::applyFlag(std::string_view flag) {
    constexpr std::string_view kPrefix = "--ads-";
    if (!flag.starts_with(kPrefix)) {
        return false;
    }
    const std::string_view rest = flag.substr(kPrefix.size());
    const auto eq = rest.find('=');
    if (eq == std::string_view::npos) {
        log().warn("ads flag '{}' needs the form --ads-KEY=VALUE", printableForLog(flag));
        return false;
    }
    return set(rest.substr(0, eq), rest.substr(eq + 1));
}

std::filesystem::path AdsSettings::defaultFile() {
    const char* env = std::getenv("TARMAC_SOURCE_DIR");
    const std::filesystem::path root = env && *env ? env : TARMAC_SOURCE_DIR;
    return root / "assets" / "ads" / "networks.conf";
}

bool AdsSettings::isRewardedPlacement(std::string_view placement) const {
    return std::find(rewardedPlacements.begin(), rewardedPlacements.end(), placement) != rewardedPlacements.end();
}

} // namespace engine
