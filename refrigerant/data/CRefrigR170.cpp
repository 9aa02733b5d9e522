/*
 * Sets up ethane on the Reynolds PTV2 base from a constant table, with T0 and the gas constant
 * fixed after SetConstants so these values stand. The four transport properties answer RefrigNA
 * for any argument.
 */
#include "refrigerant/data/CRefrigR170.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 40,
    .RNumber = "R170",
    .Formula = "CH3CH3",
    .ChemicalName = "Ethane",
    .Group = 9,
    .MolarMass = 30.07,
    .CriticalTemperature = 305.88,
    .CriticalPressure = 5010200,
    .CriticalVolume = 0.004595799,
    .TripleTemperature = 90.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = 360147.8470816527,
    .S0 = 2581.0574052706,
    .EquationReference = "N/A",
    .Reference = "N/A"};

}  // namespace

TRefrigR170::TRefrigR170() {
  SetConstants(Constants);
  T0 = 150;
  GasConstant = 276.7735;
}

// The arguments are unnamed because no correlation reads them.
double TRefrigR170::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR170::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR170::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR170::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
