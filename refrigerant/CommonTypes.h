#pragma once
// Shared constants and records of the refrigerant library.

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/vlkNumeric.h"

namespace quelvor {

// Not-available value of every refrigerant operation (the fluid model uses NAValue).
inline constexpr double RefrigNA = -1.1e38;
inline constexpr std::string_view RefrigNAText = "N/A";
// Refrigerant number reported when no refrigerant exists.
inline constexpr std::int32_t RefrigNANumber = -32768;

// A result as the library hands it out: NaN, infinities and anything below
// the not-available limit become RefrigNA.
inline double RefrigResult(double value) { return IsNA(value) ? RefrigNA : value; }

// Fixed-size array indexed from 1, so formulas keep their written indices.
template <typename T, int N>
struct OneBasedArray {
  std::array<T, N> Items{};

  constexpr T& operator[](int i) {
    assert(i >= 1 && i <= N);
    return Items[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 1 && i <= N);
    return Items[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int Size() { return N; }
  friend constexpr bool operator==(const OneBasedArray&, const OneBasedArray&) = default;
};

inline constexpr int MaxComponents = 12;

// Mole fractions, one per component in component order; unused entries are 0.
using TComposition = OneBasedArray<double, MaxComponents>;

enum class TReferenceStateKind : std::uint8_t {
  rsASHRAE = 1,      // saturated liquid at 233.15 K: h = 0, s = 0
  rsIIR = 2,         // saturated liquid at 273.15 K: h = 200 kJ/kg, s = 1 kJ/(kg K)
  rsSatLiquid = 3,   // saturated liquid at TRef: HRef, SRef
  rsStatePoint = 4,  // state at (TRef, PRef): HRef, SRef
  rsNone = 5,        // no offsets
};

// Any other Kind value, 0 included, also means no offsets.
struct TReferenceState {
  TReferenceStateKind Kind{};
  double HRef = 0;  // J/kg
  double SRef = 0;  // J/(kg K)
  double TRef = 0;  // K
  double PRef = 0;  // Pa
};

}  // namespace quelvor
