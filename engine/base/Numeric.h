// Conversions of numbers that come from outside (files, replies) into integer types. A plain
// cast of a float outside the target's range is undefined behaviour; these never are.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

// `v` truncated toward zero like a cast, saturated to T's range; `fallback` for NaN.
template <typename T>
T saturatingCast(double v, T fallback = T(0)) {
    static_assert(std::is_integral_v<T>, "an integer type");
    if (std::isnan(v)) return fallback;
    // The bounds as doubles: the lowest is exact; one past the highest is a power of two, so
    // exact too, and everything below it truncates into range.
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double pastHighest = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (v <= lowest) return std::numeric_limits<T>::lowest();
    if (v >= pastHighest) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// True when `v` is finite and its truncation fits T, so that a cast is exact up to the fraction.
template <typename T>
bool fitsIn(double v) {
    static_assert(std::is_integral_v<T>, "an integer type");
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    constexpr double pastHighest = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    return std::isfinite(v) && v > lowest - 1.0 && v < pastHighest;
}

} // namespace engine
