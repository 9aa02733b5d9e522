/*
 * Oxygen: fixed constants and a PTV4 coefficient set go to TReynoldsEquationPTV4 for the
 * equation-of-state work, and all four transport methods answer RefrigNA for any input.
 */
#include "refrigerant/data/CRefrigR732.h"

#include "refrigerant/data/ReynoldsData.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 43,
    .RNumber = "R732",
    .Formula = "O2",
    .ChemicalName = "Oxygen",
    .Group = 9,
    .MolarMass = 31.9994,
    .CriticalTemperature = 154.581,
    .CriticalPressure = 5042900,
    .CriticalVolume = 0.002292789,
    .TripleTemperature = 54.35,
    .MaxTemperature = 1273.15,
    .MaxPressure = 50000000,
    .H0 = 308716.2860355599,
    .S0 = 2876.5110831401,
    .EquationReference = ReynoldsEquations,
    .Reference = ReynoldsEquations};

// GasConstant is close to 8314.5/31.9994 = 259.8 J/(kg K); Cv0 is the OxygenIdealGasCv0 set that
// air's IdealGasIntegral weights by 0.2095.
constexpr TReynoldsPTV4Coefficients Coefficients{
    .Coef = {{{-0.426396872798684,    34.8334938784107,      -577.516910418738,     24096.1751553325,
               -1233323.07855543,     0.000373585286319658,  -0.170178244046465,    -0.000333226903068473,
               8613.34799901291,      -6.80394661057309e-07, 0.000709583347162704,  -0.0573905688255053,
               -1.92123080811409e-07, 3.11764722329504e-08,  -8.09463854745591e-06, -2.22562296356501e-11,
               9.18401045361994e-15,  5.75758417511114e-12,  -2.10752269644774e-15, 3628.84761272184,
               -1233177.5431711,      -0.0503800414800672,   330.686173177055,      -5.26259633964252e-08,
               5.530754423831e-06,    -2.71042853363688e-13, -1.65732450675251e-09, -5.82711196409204e-20,
               4.42953322148281e-17,  -2.95529679136244e-25, -1.92361786708846e-23, 9.43758410350413e-23}}},
    .Gamma = 5.46895508389297e-06,
    .GasConstant = 259.820853437877,
    .VapPress = {{{-558.1932039, -109.66262185, -0.08345621163, 0.002660364433, 1.687502383e-05, -2.126247712e-07,
                   9.574109678e-10, -1.661764045e-12, 27.54560571, 1.91576}}},
    .LiqDensity = {{{436.15175, 758.97189, -425.76866, 2348.7106, -3047.466, 1485.0169}}},
    .Cv0 = OxygenIdealGasCv0};

}  // namespace

TRefrigR732::TRefrigR732() {
  SetConstants(Constants);
  // T0 is assigned between SetConstants and SetCoefficients, the same order as nitrogen's
  // constructor uses.
  T0 = 54.34;
  SetCoefficients(Coefficients);
}

// No transport correlations: the parameters are unnamed because they are never read, and each call
// yields RefrigNA.
double TRefrigR732::VaporViscosity(double, double) { return RefrigNA; }
double TRefrigR732::VaporConductivity(double, double) { return RefrigNA; }
double TRefrigR732::SatLiquidViscosity(double) { return RefrigNA; }
double TRefrigR732::SatLiquidConductivity(double) { return RefrigNA; }

}  // namespace quelvor
