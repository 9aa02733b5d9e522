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

// Weight of the turbulent factor: 0 deep in laminar flow, 1/2 at Re = 2200.
double TransitionWeight(double Re);

double FrictionFactor(double rho, double u, double D, double mu, double eps);

// Frictional pressure gradient, Pa/m.
double PressureGradient(double rho, double u, double D, double mu, double eps);

}  // namespace quelvor
