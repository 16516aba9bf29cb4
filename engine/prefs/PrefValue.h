#pragma once
// One stored preference value and the key-ordered map the writer keeps of them.
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// A stored value: a 32-bit int, a float (kept bit-exact) or a string of any bytes.
using PrefValue = std::variant<std::int32_t, float, std::string>;

/// Every key and its value, ordered by key so the same state always gives the same file bytes.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

/// True when both values have the same type and identical contents; floats compare by their bits,
/// so -0.0 differs from 0.0 and a NaN equals only the same NaN.
inline bool samePrefValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

} // namespace engine
