/*
 * Turns text into AdsSettings fields, whether it comes as a single setting, a file or a
 * command-line flag. All three end in apply(), which checks a value before writing it and hands
 * back a verdict and a reason, while its callers do the logging. set() writes straight into the
 * object and loadFile() passes its lines to set(). applyFlag() works on a copy instead, because it
 * has to tell several kinds of failure apart before it commits.
 */
#include "engine/ads/AdsSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsFile.h"
#include "engine/platform/UrlPolicy.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// The number must take up the whole text, so "1.5x" and an empty text are refused. The copy
// supplies the terminating null that strtod needs and a string_view does not promise. "inf", "nan"
// and overflowing input such as "1e999" fail the finite test, and `out` keeps its value on
// failure.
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

// The result indexes the two-element arrays in AdsSettings, so -1 must be caught before it is
// used.
int networkIndex(std::string_view name) {
    if (name == "A") {
        return 0;
    }
    if (name == "B") {
        return 1;
    }
    return -1;
}

/// What applying one setting came to; `why` says what was wrong otherwise.
enum class Verdict {
    Applied,
    UnknownKey, ///< no such setting (this includes a network other than A or B)
    BadValue,   ///< a known setting with a value it cannot take
};

void logIgnored(std::string_view key, std::string_view value, std::string_view why) {
    log().warn("ads settings: '{}' = '{}' ignored: {}", printableForLog(key), printableForLog(value), why);
}

} // namespace

// The match is exact and in lower case: "On" is refused and leaves `out` untouched.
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

namespace {

// Writes to `s` only on the paths that return Applied, so a refused setting keeps its old value.
// `why` is filled only for the other two verdicts.
Verdict apply(AdsSettings& s, std::string_view key, std::string_view value, std::string& why) {
    const auto unknown = [&](std::string_view reason) {
        why = reason;
        return Verdict::UnknownKey;
    };
    const auto bad = [&](std::string_view reason) {
        why = reason;
        return Verdict::BadValue;
    };
    if (key.starts_with("fill.") || key.starts_with("init.") || key.starts_with("showfail.")) {
        const auto dot = key.find('.');
        // The prefixes tested above guarantee a dot. For "fill.A" it sits at 4, so the network is
        // "A" (index 0) and `what` becomes "fill".
        const int n = networkIndex(key.substr(dot + 1));
        if (n < 0) {
            return unknown("the network is A or B");
        }
        const std::string_view what = key.substr(0, dot);
        bool on = false;
        if (what == "fill") {
            double rate = 0;
            // The switch words come first, so "1" and "0" are read as on and off, which store the
            // same 1.0 and 0.0 a rate would. "0.25" is no switch word and goes on to the number
            // test.
            if (parseOnOff(value, on)) {
                s.fillRate[n] = on ? 1.0 : 0.0;
            } else if (parseNumber(value, rate) && rate >= 0.0 && rate <= 1.0) {
                s.fillRate[n] = rate;
            } else {
                return bad("expected on, off or a rate from 0 to 1");
            }
            return Verdict::Applied;
        }
        if (!parseOnOff(value, on)) {
            return bad("expected on or off");
        }
        if (what == "init") {
            s.initCompletes[n] = on;
            return Verdict::Applied;
        }
        // The show failure setting exists for network B alone, so "showfail.A" with a valid on or
        // off counts as an unknown key.
        if (n != 1) {
            return unknown("only network B shows can be made to fail");
        }
        s.showFailsB = on;
        return Verdict::Applied;
    }
    if (key == "latency" || key == "interstitial.seconds" || key == "rewarded.seconds") {
        double seconds = 0;
        if (!parseNumber(value, seconds) || seconds < 0.0 || seconds > 3600.0) {
            return bad("expected seconds from 0 to 3600");
        }
        if (key == "latency") {
            s.latencySeconds = seconds;
            return Verdict::Applied;
        }
        // Latency has returned by now, so 0 is accepted for it and refused only for the two show
        // lengths.
        if (seconds <= 0.0) {
            return bad("a show lasts more than 0 seconds");
        }
        (key == "interstitial.seconds" ? s.interstitialSeconds : s.rewardedSeconds) = seconds;
        return Verdict::Applied;
    }
    if (key == "test.interstitial" || key == "test.rewarded" || key == "test.banner") {
        if (value.empty()) {
            return bad("a unit identifier is not empty");
        }
        std::string& unit = key == "test.interstitial" ? s.testUnits.interstitial
                            : key == "test.rewarded"   ? s.testUnits.rewarded
                                                       : s.testUnits.banner;
        unit = std::string(value);
        return Verdict::Applied;
    }
    if (key == "rewarded.placements") {
        std::vector<std::string> list;
        // Splits on whitespace and replaces the whole list instead of adding to it. An empty value
        // therefore leaves no placement counted as rewarded.
        std::istringstream words{std::string(value)};
        for (std::string w; words >> w;) {
            list.push_back(w);
        }
        s.rewardedPlacements = std::move(list);
        return Verdict::Applied;
    }
    if (key == "seed") {
        uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        // Both tests are needed: "12x" parses without an error but stops at the x, while a number
        // too large for 64 bits reports one. A minus sign is refused as well.
        if (ec != std::errc() || end != value.data() + value.size()) {
            return bad("expected a whole number");
        }
        s.seed = seed;
        return Verdict::Applied;
    }
    return unknown("there is no such setting");
}

} // namespace

bool AdsSettings::set(std::string_view key, std::string_view value) {
    key = SettingsFile::trim(key);
    value = SettingsFile::trim(value);
    std::string why;
    if (apply(*this, key, value, why) != Verdict::Applied) {
        logIgnored(key, value, why);
        return false;
    }
    return true;
}

// A refused line does not stop the reading or undo the lines before it. set() logs the reason and
// the reader's warning adds which line it was. The callback returns nothing, so refused lines do
// not show in the result.
bool AdsSettings::loadFile(const std::filesystem::path& file) {
    const SettingsFile reader(file, {"ads settings", "using the defaults", "the rest keeps the defaults"});
    return reader.read([&](const SettingsFile::Line& line) {
        if (!line.hasEquals) {
            reader.warn(line, "expected 'key = value'");
        } else if (!set(line.key, line.value)) {
            reader.warn(line, "line ignored");
        }
    });
}

bool AdsSettings::applyFlag(std::string_view flag, std::string* problem) {
    const auto refuse = [&](std::string text) {
        if (problem != nullptr) {
            *problem = std::move(text);
        }
        return false;
    };
    constexpr std::string_view kPrefix = "--ads-";
    if (!flag.starts_with(kPrefix)) {
        return refuse(fmt::format("unknown flag {}", printableForLog(flag)));
    }
    const std::string_view rest = flag.substr(kPrefix.size());
    // Only the first '=' splits, so a value may hold more of them. "--ads-fill.A=off" gives the
    // key "fill.A" and the value "off"; without an '=' the whole rest becomes the key.
    const auto eq = rest.find('=');
    const std::string_view key = SettingsFile::trim(rest.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view() : SettingsFile::trim(rest.substr(eq + 1));
    // Tried on a copy first, so that a refused flag changes nothing and a known key without its
    // value is told apart from a key that does not exist.
    AdsSettings trial = *this;
    std::string why;
    const Verdict verdict = apply(trial, key, value, why);
    if (verdict == Verdict::UnknownKey) {
        log().warn("ads flag '{}' ignored: {}", printableForLog(flag), why);
        return refuse(fmt::format("unknown flag {} ({})", printableForLog(flag), why));
    }
    // This has to come before the trial is committed, whatever the verdict:
    // "--ads-rewarded.placements" without '=' is Applied on the trial as an empty list, and is
    // refused here.
    if (eq == std::string_view::npos) {
        log().warn("ads flag '{}' needs the form --ads-KEY=VALUE", printableForLog(flag));
        return refuse(fmt::format("{} needs a value: {}{}=VALUE", printableForLog(flag), kPrefix,
                                  printableForLog(key)));
    }
    if (verdict == Verdict::BadValue) {
        logIgnored(key, value, why);
        return refuse(fmt::format("bad value '{}' for {}{}: {}", printableForLog(value), kPrefix,
                                  printableForLog(key), why));
    }
    *this = std::move(trial);
    return true;
}

std::filesystem::path AdsSettings::defaultFile() {
    const char* env = std::getenv("TARMAC_SOURCE_DIR");
    // A variable that is set but empty counts as unset, so the built-in path is used.
    const std::filesystem::path root = env && *env ? env : TARMAC_SOURCE_DIR;
    return root / "assets" / "ads" / "networks.conf";
}

bool AdsSettings::isRewardedPlacement(std::string_view placement) const {
    return std::find(rewardedPlacements.begin(), rewardedPlacements.end(), placement) !=
           rewardedPlacements.end();
}

} // namespace engine
