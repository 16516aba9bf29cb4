// Fuzz target: the stored date-time text (the free-cash wait's start and the like).
//
// Any text where a date should be must decode without a sanitizer report to "never" or to an
// instant inside the span the game can subtract safely; every decoded instant must survive the
// game's own write-then-read unchanged. The first eight bytes, read as a clock value, also go
// through the encoder, since the device clock can say anything.
#include "engine/core/Log.h"
#include "engine/prefs/DateTimeText.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::system_clock;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

void fail(const char* what) {
    std::fprintf(stderr, "date text fuzz: %s\n", what);
    std::abort();
}

Clock::time_point decodeKnown(std::int64_t stored) {
    const auto t = engine::decodeDateTime(std::to_string(stored));
    if (!t) {
        fail("a date inside 0001..9999 did not decode");
    }
    return *t;
}

// The ends of the span decoded instants are clamped to: the first and last local-kind ticks.
const Clock::time_point kEarliest = decodeKnown(std::numeric_limits<std::int64_t>::min());
const Clock::time_point kLatest =
    decodeKnown(std::numeric_limits<std::int64_t>::min() + 3'155'378'975'999'999'999);

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToConsole(false);
    // Wall-clock (unspecified-kind) dates go through the zone rules: use one with summer time,
    // written as a rule so no zone database is needed.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = engine::decodeDateTime(text)) {
        if (*decoded < kEarliest || *decoded > kLatest) {
            fail("a decoded instant lies outside the span the game can subtract");
        }
        // What the reward screens do with a stored date: minutes between it and now.
        const auto wait = std::chrono::duration_cast<std::chrono::minutes>(kLatest - *decoded) +
                          std::chrono::duration_cast<std::chrono::minutes>(*decoded - kEarliest);
        static_cast<void>(wait);
        const auto reread = engine::decodeDateTime(engine::encodeDateTime(*decoded));
        if (!reread || *reread != *decoded) {
            fail("a decoded instant does not survive being written and read again");
        }
    }

    if (size >= sizeof(std::int64_t)) {
        std::int64_t nanos = 0;
        std::memcpy(&nanos, data, sizeof nanos);
        const Clock::time_point instant{Clock::duration{nanos}};
        const auto reread = engine::decodeDateTime(engine::encodeDateTime(instant));
        const auto expected =
            std::clamp(std::chrono::floor<Ticks>(instant), std::chrono::floor<Ticks>(kEarliest),
                       std::chrono::floor<Ticks>(kLatest));
        if (!reread || *reread != expected) {
            fail("an instant written by the game does not read back to the same 100 ns tick");
        }
    }
    return 0;
}
