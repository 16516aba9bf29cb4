#pragma once
// The text form of the date-times the game stores (reward claim times and the like).
//
// A stored date-time is the decimal text of a signed 64-bit value: the low 62 bits count 100 ns
// ticks since 0001-01-01T00:00:00, the top two bits give the kind of the ticks:
//   0 (unspecified)       the ticks are a local wall-clock time;
//   1 (bit 62, UTC)       the ticks are UTC;
//   2 or 3 (bit 63, local) the ticks are UTC too, shown as local time when read, so what the
//                         game writes is negative as text.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The local-kind text of `instant` (bit 63 set, low 62 bits the instant's UTC ticks).
std::string encodeDateTime(std::chrono::system_clock::time_point instant);

/// The instant stored in `text`, of any kind; unspecified-kind wall times are read in the local
/// time zone (TZ) in force at that time. Empty text means "never" and gives nullopt quietly; text
/// that is not a decimal int64, or ticks past 9999-12-31, give nullopt with one log line. Instants
/// outside what the clock holds safely (about 1824 to 2116) are clamped to that span, so
/// differences of decoded instants never overflow.
std::optional<std::chrono::system_clock::time_point> decodeDateTime(std::string_view text);

} // namespace engine
