/*
 * Describes R410A with data only: a constants table and one coefficient set for the DuPont
 * Martin-Hou base, which computes the state, saturation and liquid properties from them. The
 * constructor just loads the two. The transport properties are overridden to report RefrigNA.
 */
#include "refrigerant/data/CRefrigR410A.h"

#include "refrigerant/data/MartinHouReferences.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 21,
    .RNumber = "R410A",
    .Formula = "R32/125 (50/50)",
    .ChemicalName = "R410A",
    .Group = 102,
    .MolarMass = 72.58,
    .CriticalTemperature = 345.28,
    .CriticalPressure = 4926100,
    .CriticalVolume = 0.0020454080589077522,
    .TripleTemperature = 173.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 10000000,
    .H0 = 298.7192,
    .S0 = 0.846399,
    .EquationReference = DataSheetEquations,
    .Reference = "N/A"};

// Fields must appear in the struct's declaration order, which designated initialisers require.
constexpr TMartinHouDuPontCoefficients Coefficients{
    .GasConstant = 0.11455,
    .CoVolume = 0.0004355134,
    .ExpK = 5.75,
    .CoefA = {{{0, -0.1721781, 0.0002381558, -4.329207e-07, -6.241072e-10}}},
    .CoefB = {{{0, 0.0001646288, -1.462803e-08, 0, 1.380469e-12}}},
    .CoefC = {{{0, -6.293665, 0.01532461, 0, 1.604125e-07}}},
    .Cp0 = {{{0.2676084, 0.002115353, -9.848184e-07, 6.493781e-11}}},
    .LiqDensityRatio = {{{1, 1.984734, -0.1767593, 1.819972, -0.7171684}}},
    .BubbleCoef = {{{-1.4376, -6.8715, -0.53623, -3.82642, -4.06875, -1.2333, 0.2086902}}},
    .DewCoef = {{{-1.440004, -6.865265, -0.5354309, -3.749023, -3.521484, -7.75, 0.2086902}}},
    .LiqEnthalpy = {{{221.1749, -514.9668, -631.625, -262.2749, 1052, 1596, 0.5541498}}}};

}  // namespace

TRefrigR410A::TRefrigR410A() {
  SetConstants(Constants);
  SetCoefficients(Coefficients);
}

// All four transport properties return RefrigNA whatever T and P are.
double TRefrigR410A::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR410A::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR410A::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR410A::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
