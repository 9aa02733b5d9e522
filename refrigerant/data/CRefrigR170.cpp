#include "refrigerant/data/CRefrigR170.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    40,      "R170",   "CH3CH3",          "Ethane",        9,     30.07, 305.88, 5010200, 0.004595799, 90.15,
    1273.15, 20000000, 360147.8470816527, 2581.0574052706, "N/A", "N/A"};

}  // namespace

TRefrigR170::TRefrigR170() {
  SetConstants(Constants);
  T0 = 150;
  GasConstant = 276.7735;
}

double TRefrigR170::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR170::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR170::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR170::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
