/*
 * Gives ethylene its constants, a T0 of 150 and a GasConstant of 296.367, and sets no coefficient
 * table. Every transport query returns RefrigNA, whatever T and P are.
 */
#include "refrigerant/data/CRefrigR1150.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 39,
    .RNumber = "R1150",
    .Formula = "CH2=CH2",
    .ChemicalName = "Ethene (ethylene)",
    .Group = 9,
    .MolarMass = 28.054,
    .CriticalTemperature = 282.65,
    .CriticalPressure = 5075000,
    .CriticalVolume = 0.004615314,
    .TripleTemperature = 104.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 20000000,
    .H0 = 316064.7282125723,
    .S0 = 2636.6570840569,
    .EquationReference = "N/A",
    .Reference = "N/A"};

}  // namespace

TRefrigR1150::TRefrigR1150() {
  SetConstants(Constants);
  // T0 and GasConstant are assigned after SetConstants has run.
  T0 = 150;
  GasConstant = 296.367;
}

// All four transport overrides ignore their arguments.
double TRefrigR1150::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR1150::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR1150::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR1150::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
