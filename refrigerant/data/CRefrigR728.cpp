/*
 * Nitrogen: the constructor hands fixed constants and a PTV4 coefficient set to
 * TReynoldsEquationPTV4, which does the equation-of-state work, and all four transport methods
 * answer RefrigNA for any input.
 */
#include "refrigerant/data/CRefrigR728.h"

#include "refrigerant/data/ReynoldsData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 42,
    .RNumber = "R728",
    .Formula = "N2",
    .ChemicalName = "Nitrogen",
    .Group = 9,
    .MolarMass = 28.0134,
    .CriticalTemperature = 126.2,
    .CriticalPressure = 3400000,
    .CriticalVolume = 0.003184409,
    .TripleTemperature = 63.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 40000000,
    .H0 = 250762.5124769339,
    .S0 = 2767.8241354904,
    .EquationReference = ReynoldsEquations,
    .Reference = ReynoldsEquations};

// GasConstant is close to 8314.5/28.0134 = 296.8 J/(kg K); Cv0 is the NitrogenIdealGasCv0 set that
// air's IdealGasIntegral also weights, by 0.7809.
constexpr TReynoldsPTV4Coefficients Coefficients{
    .Coef = {{{0.17588995925697,      13.8197604384933,      -314.918412133921,     4403.0015023938,
               -545358.971644916,     0.000484413320182919,  -0.0518964416491365,   0.000657265859197103,
               85129.9771713314,      1.33459405162578e-08,  0.000383381319826746,  -0.0835421151028455,
               2.84874912286101e-07,  -2.3829611627036e-07,  -0.000148321912935764, 5.6260585319054e-10,
               -2.98201050924595e-13, 9.85319087685241e-11,  -1.92002176056468e-14, -78225.0103373122,
               -551801.778744598,     -0.572781957607352,    325.760529488327,      -1.34659309828737e-06,
               -1.92036423064911e-05, -3.94564337674524e-12, -2.44388245328965e-09, -1.50970602460077e-18,
               1.25854885346038e-16,  -8.34271144923969e-24, -1.17299202018417e-22, 9.0654482345573e-22}}},
    .Gamma = 7.13602531283233e-06,
    .GasConstant = 296.790515164171,
    .VapPress = {{{8394.409444, -1878.5191705, -7.282229165, 0.01022850966, 0.0005556063825, -5.944544662e-06,
                   2.715433932e-08, -4.879535904e-11, 509.5360824, 1.95}}},
    .LiqDensity = {{{314.02991, 441.11015, 946.22994, -2906.7111, 4478.5979, -2274.6914}}},
    .Cv0 = NitrogenIdealGasCv0};

}  // namespace

// Constants come first, then T0, which equals the triple temperature of 63.15 K, then the
// coefficient set.
TRefrigR728::TRefrigR728() {
  SetConstants(Constants);
  T0 = 63.15;
  SetCoefficients(Coefficients);
}

// No transport correlations: the parameters are unnamed because they are never read, and each call
// yields RefrigNA.
double TRefrigR728::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR728::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR728::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR728::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
