#pragma once
// Two-phase frictional pressure gradient of a boiling flow (Müller-Steinhagen
// and Heck) and its integral over the vapour quality. SI units: G mass flux
// kg/(m^2·s), D inner diameter m, densities kg/m^3, viscosities Pa·s,
// gradients Pa/m. A gradient that cannot be computed is NAValue.

namespace quelvor {

struct TSinglePhaseGradients {
  double dpL;  // whole mass flux flowing as liquid alone
  double dpG;  // whole mass flux flowing as gas alone
};

TSinglePhaseGradients SinglePhaseGradients(double G, double D, double rhoL, double muL, double rhoG,
                                           double muG);

double TwoPhaseGradient(double G, double D, double rhoL, double muL, double rhoG, double muG, double x);

// Integral of TwoPhaseGradient over the quality from x1 to x2 (multiply by
// the pipe length for a pressure drop).
double TwoPhaseGradientIntegral(double G, double D, double rhoL, double muL, double rhoG, double muG,
                                double x1, double x2);

}  // namespace quelvor
