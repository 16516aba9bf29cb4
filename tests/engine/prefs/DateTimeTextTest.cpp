// Stored date-times: known values, every kind, time zones and a summer-time switch.
#include "engine/prefs/DateTimeText.h"

#include "tests/engine/prefs/PrefsTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace engine {
namespace {

using namespace std::chrono;
using Instant = system_clock::time_point;

// 100 ns ticks, the unit the stored value counts in.
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;

Instant utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// Ticks since 0001-01-01 of a calendar time; used for wall-clock (unspecified) values.
// Counted in minutes first: the clock's nanoseconds cannot reach back to year 1.
std::int64_t ticksOf(int y, unsigned mo, unsigned d, int h = 0, int mi = 0) {
    const auto wall = sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi};
    return duration_cast<Ticks>(wall - sys_days{year{1} / 1 / 1}).count();
}

std::string text(std::uint64_t bits) {
    return std::to_string(static_cast<std::int64_t>(bits));
}

// Sets TZ for one test and restores the machine's zone afterwards.
class DateTimeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearLogLines();
        if (const char* tz = std::getenv("TZ")) {
            m_savedTz = tz;
        }
    }
    void TearDown() override {
        if (m_savedTz) {
            ::setenv("TZ", m_savedTz->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    static void useZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    std::optional<std::string> m_savedTz;
};

TEST_F(DateTimeTextTest, KnownInstantEncodesAsLocalKindText) {
    ASSERT_EQ(ticksOf(2024, 1, 1), 638396640000000000);
    // The ticks of 2024-01-01T00:00:00Z with the top bit set: what the game writes is negative.
    EXPECT_EQ(encodeDateTime(utc(2024, 1, 1)), "-8584975396854775808");
    EXPECT_EQ(decodeDateTime("-8584975396854775808"), utc(2024, 1, 1));
}

TEST_F(DateTimeTextTest, EveryKindDecodesToTheRightInstant) {
    struct Case {
        const char* zone;
        std::string stored;
        Instant expected;
    };
    const Case cases[] = {
        // UTC kind: the zone plays no part.
        {"America/New_York", text(static_cast<std::uint64_t>(ticksOf(2024, 1, 1)) | kUtcBit),
         utc(2024, 1, 1)},
        // Local kind: the ticks are the UTC instant; bit 62 may be set too (the ambiguous-hour flag).
        {"Europe/Berlin",
         text(static_cast<std::uint64_t>(ticksOf(2024, 7, 1, 12)) | (std::uint64_t{3} << 62)),
         utc(2024, 7, 1, 12)},
        // Unspecified kind: wall-clock time in the zone, winter and summer offsets.
        {"Europe/Berlin", text(static_cast<std::uint64_t>(ticksOf(2024, 1, 1, 1))), utc(2024, 1, 1)},
        {"Europe/Berlin", text(static_cast<std::uint64_t>(ticksOf(2024, 7, 1, 2))), utc(2024, 7, 1)},
        {"America/New_York", text(static_cast<std::uint64_t>(ticksOf(2024, 1, 1))), utc(2024, 1, 1, 5)},
        {"America/New_York", text(static_cast<std::uint64_t>(ticksOf(2024, 7, 1))), utc(2024, 7, 1, 4)},
    };
    for (const auto& [zone, stored, expected] : cases) {
        useZone(zone);
        const auto decoded = decodeDateTime(stored);
        ASSERT_TRUE(decoded.has_value()) << zone << " " << stored;
        EXPECT_EQ(*decoded, expected) << zone << " " << stored;
    }
}

TEST_F(DateTimeTextTest, EncodedInstantsComeBackToTheTick) {
    useZone("Europe/Berlin");
    const Instant instants[] = {
        utc(2024, 1, 1),
        utc(2024, 3, 31, 1, 30) + nanoseconds(1234500), // inside the hour the clocks skip
        utc(2024, 10, 27, 0, 30),                       // inside the hour that happens twice
        utc(1969, 12, 31, 23, 59, 59) + milliseconds(1),
        utc(2115, 12, 31, 23, 59, 59), // near the end of the span decoding keeps
        Instant{} + nanoseconds(100),
    };
    for (const Instant t : instants) {
        const auto decoded = decodeDateTime(encodeDateTime(t));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, floor<Ticks>(t)) << encodeDateTime(t);
    }
    // Below the tick, time is dropped toward the past, never rounded into the future.
    EXPECT_EQ(decodeDateTime(encodeDateTime(utc(2024, 1, 1) + nanoseconds(199))),
              utc(2024, 1, 1) + nanoseconds(100));
}

TEST_F(DateTimeTextTest, ElapsedTimeAcrossASummerTimeSwitchIsReal) {
    struct Case {
        const char* zone;
        Instant claimed; // ten minutes before the clocks change
        Instant now;     // just after they changed
    };
    const Case cases[] = {
        {"America/New_York", utc(2024, 3, 10, 6, 50), utc(2024, 3, 10, 7, 0)}, // 01:50 EST, then 03:00 EDT
        {"Europe/Berlin", utc(2024, 10, 27, 0, 50), utc(2024, 10, 27, 1, 0)},  // 02:50 CEST, then 02:00 CET
    };
    for (const auto& [zone, claimed, now] : cases) {
        useZone(zone);
        const std::string stored = encodeDateTime(claimed);
        const auto decoded = decodeDateTime(stored);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(now - *decoded, minutes(10)) << zone;
    }
    // Wall-clock values read after the spring switch: 01:50 and 03:00 local are 10 minutes apart.
    useZone("America/New_York");
    const auto before = decodeDateTime(text(static_cast<std::uint64_t>(ticksOf(2024, 3, 10, 1, 50))));
    const auto after = decodeDateTime(text(static_cast<std::uint64_t>(ticksOf(2024, 3, 10, 3, 0))));
    ASSERT_TRUE(before && after);
    EXPECT_EQ(*after - *before, minutes(10));
}

TEST_F(DateTimeTextTest, BadTextMeansNever) {
    struct Case {
        const char* stored;
        const char* logged; // nullptr: no log line expected
    };
    const Case cases[] = {
        {"", nullptr}, // never stored: quietly never
        {"abc", "not a number"},
        {"12x", "not a number"},
        {" 5", "not a number"},
        {"+5", "not a number"},
        {"1.5", "not a number"},
        {"99999999999999999999", "not a number"}, // does not fit 64 bits
        {"3155378976000000000", "past the year 9999"},
        {"9223372036854775807", "past the year 9999"}, // all 62 tick bits set, UTC kind
    };
    for (const auto& [stored, logged] : cases) {
        clearLogLines();
        EXPECT_EQ(decodeDateTime(stored), std::nullopt) << stored;
        if (logged != nullptr) {
            EXPECT_EQ(prefs_test::logCount(logged), 1) << stored;
            EXPECT_TRUE(logContains(stored)) << stored;
        } else {
            EXPECT_TRUE(logLines().empty()) << stored;
        }
    }
}

TEST_F(DateTimeTextTest, DatesBeyondTheClockAreClampedSafely) {
    useZone("UTC");
    // Year 1 (a "long ago" marker) and the last tick of 9999: both valid, neither fits the clock.
    const auto earliest = decodeDateTime("0");
    const auto latest = decodeDateTime(text(3155378975999999999ULL | kUtcBit));
    ASSERT_TRUE(earliest && latest);
    EXPECT_LT(*earliest, utc(1900, 1, 1));
    EXPECT_GT(*latest, utc(2100, 1, 1));
    // Elapsed time from either end to today is computed without overflow (UBSan checks this).
    EXPECT_GT(utc(2024, 1, 1) - *earliest, hours(24 * 365 * 100));
    EXPECT_GT(*latest - utc(2024, 1, 1), hours(24 * 365 * 50));
    EXPECT_GT(*latest - *earliest, hours(0));
}

} // namespace
} // namespace engine
