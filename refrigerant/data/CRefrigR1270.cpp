#include "refrigerant/data/CRefrigR1270.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    38,      "R1270",  "CH3CH=CH2",       "Propene (propylene)", 9,     42.08, 364.9, 4613000, 0.004405286, 88.15,
    1273.15, 20000000, 462211.4629829715, 2559.3233072614,       "N/A", "N/A"};

}  // namespace

TRefrigR1270::TRefrigR1270() {
  DenseFluid = false;
  SetConstants(Constants);
  T0 = 200;
  GasConstant = 197.578;
}

double TRefrigR1270::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR1270::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR1270::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR1270::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
