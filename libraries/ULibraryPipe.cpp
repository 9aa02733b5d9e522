#include "libraries/ULibraryPipe.h"

#include <cmath>
#include <initializer_list>

#include "core/vlkNumeric.h"

namespace quelvor {
namespace {

bool AllFinite(std::initializer_list<double> values) {
  for (const double value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

// Density, specific heat, conductivity and viscosity are above zero in every unit.
bool AllPositive(std::initializer_list<double> values) {
  for (const double value : values)
    if (!(std::isfinite(value) && value > 0)) return false;
  return true;
}

}  // namespace

// Of positive properties the number is positive: 0 is a product that fell
// below the smallest double, no Prandtl number.
double LibraryPrandtl(TvlkQuelvorFluid& fluid, double Cp, double Cond, double Mu) {
  if (!AllPositive({Cp, Cond, Mu})) return NAValue;
  const double Pr = fluid.Prandtl(Cp, Cond, Mu);
  return Pr > 0 ? Pr : NAValue;
}

// Without validation the fluid's properties at the state are extrapolations
// and may be no property at all (a negative viscosity): they go through the
// same checks as given ones.
double LibraryPrandtlT(TvlkQuelvorFluid& fluid, double T) {
  if (!AllFinite({T})) return NAValue;
  return LibraryPrandtl(fluid, fluid.CpT(T), fluid.CondT(T), fluid.MuT(T));
}

double LibraryPrandtlTX(TvlkQuelvorFluid& fluid, double T, double X) {
  if (!AllFinite({T, X})) return NAValue;
  return LibraryPrandtl(fluid, fluid.CpTX(T, X), fluid.CondTX(T, X), fluid.MuTX(T, X));
}

// Only a fluid at rest has a Reynolds number of 0; for a flow, 0 is a
// quotient that fell below the smallest double.
double LibraryReynolds(TvlkQuelvorFluid& fluid, double Rho, double Mu, double u, double D) {
  if (!AllPositive({Rho, Mu}) || !fluid.PipeFlowPossible(u, D)) return NAValue;
  const double Re = fluid.Reynolds(Rho, Mu, u, D);
  return Re > 0 || (u == 0 && Re == 0) ? Re : NAValue;
}

double LibraryReynoldsT(TvlkQuelvorFluid& fluid, double T, double u, double D) {
  if (!AllFinite({T})) return NAValue;
  return LibraryReynolds(fluid, fluid.RhoT(T), fluid.MuT(T), u, D);
}

double LibraryReynoldsTX(TvlkQuelvorFluid& fluid, double T, double X, double u, double D) {
  if (!AllFinite({T, X})) return NAValue;
  return LibraryReynolds(fluid, fluid.RhoTX(T, X), fluid.MuTX(T, X), u, D);
}

double LibraryPressureDrop(TvlkQuelvorFluid& fluid, double Rho, double Mu, double u, double L, double D, double eps) {
  if (!AllPositive({Rho, Mu}) || !fluid.PipeGeometryPossible(u, L, D, eps)) return NAValue;
  return fluid.PressureDrop(Rho, Mu, u, L, D, eps);
}

// The fluid's own pipe operation (an ice slurry's and carbon dioxide's
// differ), once its properties at the state are properties.
double LibraryPressureDropT(TvlkQuelvorFluid& fluid, double T, double u, double L, double D, double eps) {
  if (!AllFinite({T}) || !fluid.PipeGeometryPossible(u, L, D, eps)) return NAValue;
  if (!AllPositive({fluid.RhoT(T), fluid.MuT(T)})) return NAValue;
  return fluid.PressureDropT(T, u, L, D, eps);
}

double LibraryPressureDropTX(TvlkQuelvorFluid& fluid, double T, double X, double u, double L, double D, double eps) {
  if (!AllFinite({T, X}) || !fluid.PipeGeometryPossible(u, L, D, eps)) return NAValue;
  if (!AllPositive({fluid.RhoTX(T, X), fluid.MuTX(T, X)})) return NAValue;
  return fluid.PressureDropTX(T, X, u, L, D, eps);
}

// Carbon dioxide's drop runs through every quality from inlet to outlet:
// both ends must be states with properties.
double LibraryPressureDropTXInOut(TvlkQuelvorFluid& fluid, double T, double Xin, double Xout, double u, double L,
                                  double D, double eps) {
  if (!AllFinite({T, Xin, Xout}) || !fluid.PipeGeometryPossible(u, L, D, eps)) return NAValue;
  if (!AllPositive({fluid.RhoTX(T, Xin), fluid.MuTX(T, Xin), fluid.RhoTX(T, Xout), fluid.MuTX(T, Xout)}))
    return NAValue;
  return fluid.PressureDropTXInOut(T, Xin, Xout, u, L, D, eps);
}

// The Reynolds and Prandtl numbers decide whether the correlation holds; the
// fluid computes them from the same properties as the coefficient.
double LibraryHeatTransferCoef(TvlkQuelvorFluid& fluid, double Rho, double Cp, double Cond, double Mu, double u,
                               double L, double D, double eps) {
  if (!AllPositive({Rho, Cp, Cond, Mu}) || !fluid.PipeGeometryPossible(u, L, D, eps)) return NAValue;
  if (!TvlkQuelvorFluid::HeatTransferCorrelationHolds(fluid.Reynolds(Rho, Mu, u, D), fluid.Prandtl(Cp, Cond, Mu)))
    return NAValue;
  // Of a positive conductivity the coefficient is positive: 0 fell below the
  // smallest double.
  const double h = fluid.HeatTransferCoef(Rho, Cp, Cond, Mu, u, L, D, eps);
  return h > 0 ? h : NAValue;
}

double LibraryHeatTransferCoefT(TvlkQuelvorFluid& fluid, double T, double u, double L, double D, double eps) {
  if (!AllFinite({T})) return NAValue;
  return LibraryHeatTransferCoef(fluid, fluid.RhoT(T), fluid.CpT(T), fluid.CondT(T), fluid.MuT(T), u, L, D, eps);
}

double LibraryHeatTransferCoefTX(TvlkQuelvorFluid& fluid, double T, double X, double u, double L, double D,
                                 double eps) {
  if (!AllFinite({T, X})) return NAValue;
  return LibraryHeatTransferCoef(fluid, fluid.RhoTX(T, X), fluid.CpTX(T, X), fluid.CondTX(T, X), fluid.MuTX(T, X), u,
                                 L, D, eps);
}

}  // namespace quelvor
