#include "refrigerant/data/CRefrigR1150.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    39,      "R1150",  "CH2=CH2",         "Ethene (ethylene)", 9,     28.054, 282.65, 5075000, 0.004615314, 104.15,
    1273.15, 20000000, 316064.7282125723, 2636.6570840569,     "N/A", "N/A"};

}  // namespace

TRefrigR1150::TRefrigR1150() {
  SetConstants(Constants);
  T0 = 150;
  GasConstant = 296.367;
}

double TRefrigR1150::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR1150::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR1150::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR1150::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
