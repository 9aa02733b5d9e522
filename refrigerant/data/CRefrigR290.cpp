/*
 * Gives propane its Reynolds PTV2 coefficients and its own liquid and vapour transport fits, with
 * T0 set between SetConstants and SetCoefficients. Both liquid fits answer RefrigNA above the
 * critical temperature. The vapour fits form a low-pressure value X1 and a saturated-vapour value
 * Xs and join them linearly in pressure through JoinedVaporValue.
 */
#include "refrigerant/data/CRefrigR290.h"

#include <cmath>

#include "refrigerant/data/ReynoldsData.h"
#include "refrigerant/data/VaporTransport.h"

namespace quelvor {
namespace {

constexpr TRefrigerantConstants Constants{
    .InternalNumber = 7,
    .RNumber = "R290",
    .Formula = "CH3CH2CH3",
    .ChemicalName = "Propane",
    .Group = 9,
    .MolarMass = 44.09,
    .CriticalTemperature = 369.82,
    .CriticalPressure = 4235930,
    .CriticalVolume = 0.005066,
    .TripleTemperature = 143.15,
    .MaxTemperature = 1273.15,
    .MaxPressure = 7500000,
    .H0 = 453198.2969674,
    .S0 = 2461.034611,
    .EquationReference = ReynoldsEquations,
    .Reference = ReynoldsEquations};

constexpr TReynoldsPTV2Coefficients Coefficients{
    .GasConstant = 188.7326,
    .BwrA0 = 257.9108,
    .BwrB0 = 0.001366892,
    .BwrC0 = 34010440,
    .BwrD0 = 1076728000,
    .BwrE0 = 33758790000,
    .BwrA = 0.7856721,
    .BwrB = 1.096523e-05,
    .BwrC = 166110.3,
    .BwrD = 163.9769,
    .Alpha = 5.728034e-09,
    .Gamma = 9.15727e-06,
    .VapPress = {{{-6.2309993, -0.4422686, -1.8839624, 0.36383362, 15.177354, 112.16551, 276.3584, 235.85357}}},
    .VapPressTp = 300,
    .LiqDensity = {{{197.38193, -21.307184, 3352.2024, -7704.0243, 7522.4059, -2566.3363}}},
    .Cv0 = {{{205821.7, -1910.9547, 11.622054, -0.009795151, 4.5167026e-06, -8.6345035e-10}}}};

}  // namespace

TRefrigR290::TRefrigR290() {
  SetConstants(Constants);
  T0 = 200;
  SetCoefficients(Coefficients);
}

double TRefrigR290::SatLiquidViscosity(double T) {
  // Above CriticalTemperature there is no saturated liquid, so RefrigNA is returned; T equal to it
  // still takes the fit.
  if (T > CriticalTemperature) return RefrigNA;
  return std::exp(915.183 / T - 4.83768 - 37930.9 / (T * T)) / 1000;
}

double TRefrigR290::SatLiquidConductivity(double T) {
  if (T > CriticalTemperature) return RefrigNA;
  // The switch is at 350 K; there the line gives 0.07229 and the cubic 0.07207.
  if (T < 350) return 0.23979 - 4.7857e-4 * T;
  return Cubic(T, 103.574026, -0.874717, 0.00246525634, -2.31708252e-6);
}

double TRefrigR290::VaporViscosity(double T, double P) {
  // The saturated-vapour fit turns negative below 242.4 K and stays under the
  // dilute line up to 277.89 K, where the two meet: below that it is not used.
  constexpr TSaturatedFit SaturatedFit{.LowestTemperature = 277.89};
  const double X1 = 1e-6 * std::sqrt(T) / Cubic(1 / T, 1.05077, 276.643, 31205, -5972160);
  const double Xs = 0.001 * Cubic(T, -0.8086, 0.00794972, -2.58451e-5, 2.80976e-8);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear, SaturatedFit);
}

double TRefrigR290::VaporConductivity(double T, double P) {
  // Unlike the viscosity, X1 here carries no 1e-6 factor, and the join gets no saturated-fit
  // limit.
  const double X1 = std::sqrt(T) / Cubic(1 / T, 166.094, 127296, 2.43846e7, -2.50893e9);
  // 350 K itself takes the lower cubic. At 350 K the lower cubic gives 0.02907 and the upper
  // 0.03016, a step of about 0.001.
  const double Xs = T <= 350 ? Cubic(T, -0.089257, 9.51424e-4, -3.16824e-6, 4.04528e-9)
                             : Cubic(T, -88.43036, 0.7521807, -0.00213338, 2.01834e-6);
  return JoinedVaporValue(*this, T, P, X1, Xs, TPressureJoin::Linear);
}

}  // namespace quelvor
