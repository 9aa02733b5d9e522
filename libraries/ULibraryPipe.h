#pragma once
// The Prandtl number and the pipe functions as both libraries export them:
// the fluid's own operations behind a check of their arguments. A pipe that
// cannot exist, a flow against the pipe's direction, a value that is not
// finite, a property that is not positive (given, or the fluid's own
// extrapolated with validation off), or properties outside the range of the
// heat-transfer correlation answer the not-available value rather than a
// number a host would take for a result.

#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

double LibraryPrandtl(TvlkQuelvorFluid& fluid, double Cp, double Cond, double Mu);
double LibraryPrandtlT(TvlkQuelvorFluid& fluid, double T);
double LibraryPrandtlTX(TvlkQuelvorFluid& fluid, double T, double X);

double LibraryReynolds(TvlkQuelvorFluid& fluid, double Rho, double Mu, double u, double D);
double LibraryReynoldsT(TvlkQuelvorFluid& fluid, double T, double u, double D);
double LibraryReynoldsTX(TvlkQuelvorFluid& fluid, double T, double X, double u, double D);

double LibraryPressureDrop(TvlkQuelvorFluid& fluid, double Rho, double Mu, double u, double L, double D, double eps);
double LibraryPressureDropT(TvlkQuelvorFluid& fluid, double T, double u, double L, double D, double eps);
double LibraryPressureDropTX(TvlkQuelvorFluid& fluid, double T, double X, double u, double L, double D, double eps);
double LibraryPressureDropTXInOut(TvlkQuelvorFluid& fluid, double T, double Xin, double Xout, double u, double L,
                                  double D, double eps);

double LibraryHeatTransferCoef(TvlkQuelvorFluid& fluid, double Rho, double Cp, double Cond, double Mu, double u,
                               double L, double D, double eps);
double LibraryHeatTransferCoefT(TvlkQuelvorFluid& fluid, double T, double u, double L, double D, double eps);
double LibraryHeatTransferCoefTX(TvlkQuelvorFluid& fluid, double T, double X, double u, double L, double D,
                                 double eps);

}  // namespace quelvor
