#include "engine/prefs/DateTimeText.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>

namespace engine {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// Seconds and ticks from 0001-01-01T00:00:00 to the clock's epoch, 1970-01-01T00:00:00.
constexpr std::int64_t kEpochSeconds = 62'135'596'800;
constexpr std::int64_t kEpochTicks = kEpochSeconds * kTicksPerSecond;
// The last tick of 9999-12-31.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kKindUtc = std::uint64_t{1} << 62;
constexpr std::uint64_t kKindLocal = std::uint64_t{1} << 63;

using Clock = std::chrono::system_clock;

// Half the clock's range each way, so that the difference of any two decoded instants fits.
constexpr Clock::time_point kEarliest{Clock::duration::min() / 2};
constexpr Clock::time_point kLatest{Clock::duration::max() / 2};

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The ticks (since the clock's epoch) of the instant at which the local wall clock showed `wallTicks`
// (since 0001-01-01), using the offset the C library's time zone gives for that date.
std::int64_t localWallToUtc(std::int64_t wallTicks) {
    const std::int64_t wallSeconds = floorDiv(wallTicks, kTicksPerSecond);
    const std::int64_t fraction = wallTicks - wallSeconds * kTicksPerSecond;
    const std::int64_t sinceEpoch = wallSeconds - kEpochSeconds;
    const std::int64_t days = floorDiv(sinceEpoch, kSecondsPerDay);
    const std::int64_t secondOfDay = sinceEpoch - days * kSecondsPerDay;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};

    std::tm broken{};
    broken.tm_year = static_cast<int>(date.year()) - 1900;
    broken.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    broken.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    broken.tm_hour = static_cast<int>(secondOfDay / 3600);
    broken.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    broken.tm_sec = static_cast<int>(secondOfDay % 60);
    broken.tm_isdst = -1; // let the zone rules say whether summer time was in force
    errno = 0;
    const std::time_t utc = std::mktime(&broken);
    if (utc == static_cast<std::time_t>(-1) && errno != 0) {
        // Only dates the C library cannot place at all land here; reading them as UTC is off by
        // the zone's offset at most.
        log().warn("Preferences: stored local date could not be placed in the time zone; reading it as UTC");
        return sinceEpoch * kTicksPerSecond + fraction;
    }
    return static_cast<std::int64_t>(utc) * kTicksPerSecond + fraction;
}

} // namespace

std::string encodeDateTime(Clock::time_point instant) {
    const std::int64_t ticks = std::clamp<std::int64_t>(
        std::chrono::floor<Ticks>(instant.time_since_epoch()).count() + kEpochTicks, 0, kMaxTicks);
    const std::uint64_t stored = static_cast<std::uint64_t>(ticks) | kKindLocal;
    return std::to_string(static_cast<std::int64_t>(stored));
}

std::optional<Clock::time_point> decodeDateTime(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        log().warn("Preferences: stored date '{}' is not a number; treating it as never", text);
        return std::nullopt;
    }
    const auto bits = static_cast<std::uint64_t>(value);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kMaxTicks) {
        log().warn("Preferences: stored date '{}' lies past the year 9999; treating it as never", text);
        return std::nullopt;
    }

    // Local-kind ticks are already the UTC instant; only unspecified ones need the zone rules.
    const std::int64_t sinceEpoch =
        (bits & (kKindUtc | kKindLocal)) != 0 ? ticks - kEpochTicks : localWallToUtc(ticks);

    const std::int64_t earliest = std::chrono::floor<Ticks>(kEarliest.time_since_epoch()).count() + 1;
    const std::int64_t latest = std::chrono::floor<Ticks>(kLatest.time_since_epoch()).count();
    const Ticks clamped{std::clamp(sinceEpoch, earliest, latest)};
    return Clock::time_point{std::chrono::duration_cast<Clock::duration>(clamped)};
}

} // namespace engine
