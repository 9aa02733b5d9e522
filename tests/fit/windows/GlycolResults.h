#pragma once
// A fitted glycol table for the results dialog's tests and gallery page.

#include <memory>
#include <vector>

#include "fit/vlkFitFluidBuilder.h"

namespace quelvor::testing {

// Propylene glycol - water, measured every 10 K at 10 to 50 mass % (from
// tools/coolant-tables/propylene-glycol.csv): mass %, °C, density kg/m^3,
// specific heat J/(kg K), viscosity mPa s, freezing point °C.
struct TGlycolRow { double X, T, Rho, Cp, Mu, Tf; };
inline constexpr TGlycolRow kGlycolRows[] = {
    {10, 0, 1009.31, 4059.0, 2.7446, -2.87},
    {10, 10, 1008.27, 4066.6, 1.9355, -2.87},
    {10, 20, 1006.20, 4076.3, 1.4323, -2.87},
    {10, 30, 1003.22, 4088.0, 1.1052, -2.87},
    {10, 40, 999.42, 4101.1, 0.8838, -2.87},
    {20, 0, 1020.08, 3935.9, 4.3124, -7.17},
    {20, 10, 1017.86, 3956.1, 2.8747, -7.17},
    {20, 20, 1014.78, 3976.8, 2.0301, -7.17},
    {20, 30, 1010.91, 3997.8, 1.5078, -7.17},
    {20, 40, 1006.37, 4019.0, 1.1693, -7.17},
    {30, -10, 1034.28, 3775.3, 12.327, -12.79},
    {30, 0, 1031.56, 3802.6, 7.1171, -12.79},
    {30, 10, 1028.04, 3829.9, 4.4384, -12.79},
    {30, 20, 1023.78, 3857.0, 2.965, -12.79},
    {30, 30, 1018.89, 3883.9, 2.1041, -12.79},
    {30, 40, 1013.43, 3910.4, 1.5731, -12.79},
    {40, -20, 1049.69, 3575.4, 45.948, -20.57},
    {40, -10, 1046.40, 3608.6, 22.241, -20.57},
    {40, 0, 1042.35, 3641.6, 11.879, -20.57},
    {40, 10, 1037.62, 3674.3, 6.9352, -20.57},
    {40, 20, 1032.27, 3706.7, 4.3838, -20.57},
    {40, 30, 1026.40, 3738.9, 2.972, -20.57},
    {40, 40, 1020.06, 3770.8, 2.1408, -20.57},
    {50, -30, 1064.10, 3336.8, 212.45, -32.19},
    {50, -20, 1060.43, 3375.7, 84.739, -32.19},
    {50, -10, 1056.02, 3414.4, 38.104, -32.19},
    {50, 0, 1050.94, 3453.1, 19.111, -32.19},
    {50, 10, 1045.26, 3491.7, 10.579, -32.19},
    {50, 20, 1039.06, 3530.2, 6.3936, -32.19},
    {50, 30, 1032.41, 3568.6, 4.1747, -32.19},
    {50, 40, 1025.37, 3607.0, 2.9137, -32.19},
};

// Density, viscosity and the freezing curve of the table, fitted.
inline std::unique_ptr<TFitFluidBuilder> FittedGlycol() {
  TFitFluidHeader header;
  header.TradeName = "Glycol";
  header.Reference = "Propylene glycol - water table";
  auto builder = std::make_unique<TFitFluidBuilder>(header);
  std::vector<TPropertyPoint> rho;
  std::vector<TPropertyPoint> mu;
  std::vector<TCurvePoint> freezing;
  for (const TGlycolRow& row : kGlycolRows) {
    rho.push_back({row.T, row.X, row.Rho});
    mu.push_back({row.T, row.X, row.Mu});
    if (freezing.empty() || freezing.back().X != row.X) freezing.push_back({row.X, row.Tf});
  }
  builder->FitProperty(fiRho, {2, 2, 2}, rho);
  builder->FitProperty(fiMu, {3, 2, 2}, mu);
  builder->FitFreezingCurve(2, 2, freezing);
  return builder;
}

}  // namespace quelvor::testing
