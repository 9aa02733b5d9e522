/*
 * Sets up propylene on the Reynolds PTV3 base from a constant table. The constructor turns
 * DenseFluid off and fixes T0 and the gas constant, and the four transport properties answer
 * RefrigNA for any argument.
 */
#include "refrigerant/data/CRefrigR1270.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 38,
    .RNumber = "R1270",
    .Formula = "CH3CH=CH2",
    .ChemicalName = "Propene (propylene)",
    .Group = 9,
    .MolarMass = 42.08,
    .CriticalTemperature = 364.9,
    .CriticalPressure = 4613000,
    .CriticalVolume = 0.004405286,
    .TripleTemperature = 88.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = 462211.4629829715,
    .S0 = 2559.3233072614,
    .EquationReference = "N/A",
    .Reference = "N/A"};

}  // namespace

TRefrigR1270::TRefrigR1270() {
  DenseFluid = false;
  SetConstants(Constants);
  // T0 and GasConstant are assigned after SetConstants, so these values stand whatever that call
  // leaves in them.
  T0 = 200;
  GasConstant = 197.578;
}

double TRefrigR1270::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR1270::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR1270::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR1270::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
