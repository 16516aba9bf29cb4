#pragma once
// Checked numbers for the scripted driver and the program's flags. Every number a script line or a
// flag carries goes through here before it becomes a frame count, a clock step, a stored int or a
// canvas point, so nan, inf and out-of-range values are refused instead of converted.
#include "app/ScriptDriver.h"

#include <string_view>

namespace app {

/// Reads `word` as a finite number from `min` to `max`. On refusal the outcome fails with expected
/// "WHAT from MIN to MAX" and found the word.
ScriptOutcome readNumber(std::string_view word, std::string_view what, double min, double max, double& out);

/// Reads `word` as a whole number from `min` to `max` (no fraction, no exponent); as readNumber.
ScriptOutcome readWhole(std::string_view word, std::string_view what, long long min, long long max,
                        long long& out);

} // namespace app
