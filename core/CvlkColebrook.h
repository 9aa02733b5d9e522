#pragma once
// Pipe friction: Reynolds number, Darcy friction factor for any flow regime
// (laminar, Colebrook, and a smooth blend between them) and the frictional
// pressure gradient. SI units throughout; eps is the absolute wall roughness.
// A result that cannot be computed (zero diameter, zero viscosity, a
// logarithm of zero, a not-available input) is NAValue, never NaN.

namespace quelvor {

double ReynoldsNumber(double rho, double u, double D, double mu);

// Turbulent Darcy friction factor by the Colebrook equation.
double ColebrookFactor(double Re, double D, double eps);

// The blend of the laminar and turbulent factors: its centre and width in
// Reynolds numbers.
inline constexpr double TransitionCentre = 2200.0;
inline constexpr double TransitionWidth = 100.0;

// Weight of the turbulent factor: (tanh((Re - TransitionCentre) /
// TransitionWidth) + 1) / 2, 0 deep in laminar flow, 1/2 at the centre.
double TransitionWeight(double Re);

double FrictionFactor(double rho, double u, double D, double mu, double eps);

// Frictional pressure gradient, Pa/m.
double PressureGradient(double rho, double u, double D, double mu, double eps);

}  // namespace quelvor
