#pragma once
// How far apart two doubles are in representable values: what a comparison
// "within n ulp" counts.

#include <cstdint>
#include <cstring>
#include <limits>

namespace quelvor {

// Distance in representable doubles between two finite values (across zero
// too: the bit patterns are ordered so that -0.0 and +0.0 are one value).
inline std::uint64_t UlpDistance(double a, double b) {
  const auto ordered = [](double v) {
    std::int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t x = ordered(a), y = ordered(b);
  return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
               : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

}  // namespace quelvor
