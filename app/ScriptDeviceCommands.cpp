#include "app/ScriptDeviceCommands.h"

#include "app/ScriptDriver.h"
#include "app/ScriptNumbers.h"
#include "app/ScriptTouchCommands.h"
#include "engine/core/Reflection.h"
#include "engine/platform/FakeDevice.h"

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>

namespace app {
namespace {

using engine::reflect::unquote;

/// The scripted clock stays within these years. The span (about 230 years) is shorter than the
/// 292 years a nanosecond clock holds, so every step between two allowed times is representable.
constexpr int kEarliestYear = 1970;
constexpr int kLatestYear = 2199;
/// The same bounds as instants, a day wider so that any local time zone of those years fits.
constexpr std::chrono::system_clock::time_point kEarliestClock =
    std::chrono::sys_days{std::chrono::year{kEarliestYear} / std::chrono::January / 1} - std::chrono::days{1};
constexpr std::chrono::system_clock::time_point kLatestClock =
    std::chrono::sys_days{std::chrono::year{kLatestYear + 1} / std::chrono::January / 1} +
    std::chrono::days{1};

/// Parses YYYY-MM-DDTHH:MM:SS (every field its full width of digits) as a local wall-clock time
/// from kEarliestYear to kLatestYear. A date that does not exist (2023-02-30) is refused rather
/// than rolled over into the next month.
bool parseLocalTime(std::string_view s, std::chrono::system_clock::time_point& out) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') {
        return false;
    }
    const auto field = [s](size_t at, size_t width, int lo, int hi, int& v) {
        v = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (s[i] < '0' || s[i] > '9') {
                return false;
            }
            v = v * 10 + (s[i] - '0');
        }
        return v >= lo && v <= hi;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!field(0, 4, kEarliestYear, kLatestYear, y) || !field(5, 2, 1, 12, mo) || !field(8, 2, 1, 31, d) ||
        !field(11, 2, 0, 23, h) || !field(14, 2, 0, 59, mi) || !field(17, 2, 0, 59, sec)) {
        return false;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime rolls a day past the month's end into the next month; such a date was never valid.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1) {
        return false;
    }
    out = std::chrono::system_clock::from_time_t(t);
    return true;
}
/// `device safe-area L T R B`: the screen pixels a notch or rounded corners hide on each side.
ScriptOutcome deviceSafeArea(engine::FakeDevice& dev, const ScriptLine& l) {
    if (l.words.size() != 6) {
        return ScriptOutcome::error("device safe-area LEFT TOP RIGHT BOTTOM (screen pixels)");
    }
    double sides[4] = {};
    const char* what[4] = {"a left inset in pixels", "a top inset in pixels", "a right inset in pixels",
                           "a bottom inset in pixels"};
    for (int i = 0; i < 4; ++i) {
        if (ScriptOutcome r = readNumber(l.words[size_t(i) + 2], what[i], 0.0, 4096.0, sides[i]); !r.ok) {
            return r;
        }
    }
    dev.setSafeAreaInsets({float(sides[0]), float(sides[1]), float(sides[2]), float(sides[3])});
    return ScriptOutcome::pass();
}

} // namespace

void addDeviceCommands(ScriptDriver& driver) {
    driver.addCommand("device", [](ScriptDriver& d, const ScriptLine& l) {
        engine::FakeDevice* dev = d.host().scriptedDevice();
        if (dev == nullptr) {
            return ScriptOutcome::error("device commands need a scripted run");
        }
        if (l.words.size() >= 2 && l.words[1] == "online") {
            dev->setInternetReachability(engine::Reachability::ViaLocalAreaNetwork);
        } else if (l.words.size() >= 2 && l.words[1] == "offline") {
            dev->setInternetReachability(engine::Reachability::NotReachable);
        } else if (l.words.size() == 3 && l.words[1] == "memory") {
            long long mb = 0;
            if (ScriptOutcome r = readWhole(l.words[2], "a memory size in MB", 1, INT_MAX, mb); !r.ok) {
                return r;
            }
            dev->setSystemMemoryMB(static_cast<int>(mb));
        } else if (l.words.size() >= 2 && l.words[1] == "safe-area") {
            return deviceSafeArea(*dev, l);
        } else if (l.words.size() >= 2 && l.words[1] == "tilt") {
            return deviceTilt(l);
        } else if (l.words.size() >= 3 && l.words[1] == "os") {
            dev->setOperatingSystem(unquote(l.restAfter(2)));
        } else if (l.words.size() == 4 && l.words[1] == "expect" && l.words[2] == "vibrations") {
            long long expected = 0;
            if (ScriptOutcome r = readWhole(l.words[3], "a number of vibrations", 0, INT_MAX, expected);
                !r.ok) {
                return r;
            }
            if (dev->vibrateCount() != expected) {
                return ScriptOutcome::fail(fmt::format("{} vibrations since launch", expected),
                                           std::to_string(dev->vibrateCount()));
            }
        } else {
            return ScriptOutcome::error(
                "device memory MB | device os \"TEXT\" | device online | device offline | "
                "device expect vibrations N | device tilt X Y Z | device safe-area L T R B");
        }
        return ScriptOutcome::pass();
    });
    driver.addCommand("clock", [](ScriptDriver& d, const ScriptLine& l) {
        engine::FakeDevice* dev = d.host().scriptedDevice();
        if (dev == nullptr) {
            return ScriptOutcome::error("clock commands need a scripted run");
        }
        if (l.words.size() == 3 && l.words[1] == "set") {
            std::chrono::system_clock::time_point t;
            if (!parseLocalTime(l.words[2], t)) {
                return ScriptOutcome::fail(
                    fmt::format("a local time YYYY-MM-DDTHH:MM:SS from {} to {}", kEarliestYear, kLatestYear),
                    fmt::format("'{}'", l.words[2]));
            }
            dev->setNow(t);
            return ScriptOutcome::pass();
        }
        if (l.words.size() == 3 && l.words[1] == "advance") {
            // The step may go back, but never past the years the clock can hold.
            using Seconds = std::chrono::duration<double>;
            const double now = Seconds(dev->now().time_since_epoch()).count();
            const double earliest = std::ceil(Seconds(kEarliestClock.time_since_epoch()).count() - now);
            const double latest = std::floor(Seconds(kLatestClock.time_since_epoch()).count() - now);
            double s = 0;
            if (ScriptOutcome r = readNumber(l.words[2], "a number of seconds", earliest, latest, s); !r.ok) {
                return r;
            }
            dev->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(Seconds(s)));
            return ScriptOutcome::pass();
        }
        return ScriptOutcome::error("clock set YYYY-MM-DDTHH:MM:SS | clock advance SECONDS");
    });
}

} // namespace app
