#include "app/ScriptNumbers.h"

#include <fmt/core.h>

#include <cmath>

namespace app {
namespace {

// Range ends as a reader writes them: 1000000 rather than 1e+06.
std::string bound(double v) {
    if (std::abs(v) < 1e15 && v == std::trunc(v)) {
        return fmt::format("{:.0f}", v);
    }
    return fmt::format("{}", v);
}

ScriptOutcome refuse(std::string_view word, std::string_view what, const std::string& min,
                     const std::string& max) {
    return ScriptOutcome::fail(fmt::format("{} from {} to {}", what, min, max), fmt::format("'{}'", word));
}

} // namespace

ScriptOutcome readNumber(std::string_view word, std::string_view what, double min, double max, double& out) {
    double v = 0;
    // The comparisons are written so that nan fails them too.
    if (!engine::reflect::parseFloat(word, v) || !std::isfinite(v) || !(v >= min && v <= max)) {
        return refuse(word, what, bound(min), bound(max));
    }
    out = v;
    return ScriptOutcome::pass();
}

ScriptOutcome readWhole(std::string_view word, std::string_view what, long long min, long long max,
                        long long& out) {
    long long v = 0;
    // parseInt refuses what does not fit a long long, so a huge count never wraps on the way in.
    if (!engine::reflect::parseInt(word, v) || v < min || v > max) {
        return refuse(word, what, std::to_string(min), std::to_string(max));
    }
    out = v;
    return ScriptOutcome::pass();
}

} // namespace app
