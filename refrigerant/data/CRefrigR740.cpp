#include "refrigerant/data/CRefrigR740.h"

#include <cmath>

namespace quelvor {
namespace {

// clang-format off
constexpr TRefrigerantConstants Constants{
    41, "R740", "A", "Argon", 9,
    39.948, 150.7, 4864920, 0.001949318, 83.85, 1273.15, 50000000,
    300408.1852958421, 2801.5529295555, "N/A", "N/A"};
// clang-format on

}  // namespace

double ArgonIdealGasIntegral(std::uint8_t Kind, double T, double T0) {
  if (!(T > 0 && T0 > 0)) return RefrigNA;
  return Kind == 1 ? ArgonIdealGasCv * (T - T0) : ArgonIdealGasCv * std::log(T / T0);
}

TRefrigR740::TRefrigR740() {
  SetConstants(Constants);
  T0 = 83.8;
  GasConstant = 208.128;
}

double TRefrigR740::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR740::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR740::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR740::SatLiquidConductivity(double) { return RefrigNA; }

double TRefrigR740::IdealGasIntegral(std::uint8_t Kind, double T) { return ArgonIdealGasIntegral(Kind, T, T0); }

}  // namespace quelvor
