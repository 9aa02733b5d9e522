#pragma once
// Pieces of the fluid comparison table: the velocity of a flow specification,
// the pump power of water for the same duty, and the pipe diameter at which a
// fluid reproduces a reference pressure drop.

namespace quelvor {

class TvlkQuelvorFluid;

enum class TCompareFlowSpec { Velocity = 0, MassFlow = 1, VolumeFlow = 2, CapacityFlow = 3 };

// The flow of the table in internal units; only the values of Spec are used.
struct TCompareFlow {
  TCompareFlowSpec Spec = TCompareFlowSpec::Velocity;
  double Velocity = 1;    // m/s
  double MassFlow = 0;    // kg/s
  double VolumeFlow = 0;  // m^3/s
  double Capacity = 0;    // W
  double DT = 0;          // K
};

// Velocity (m/s) in a pipe of diameter D (m) for a fluid of density rho
// (kg/m^3) and specific heat cp (J/(kg K)); not available when it cannot be
// formed.
double VelocityFromFlowSpec(const TCompareFlow& flow, double D, double rho, double cp);

// Hydraulic pump power (W) of water at the same diameter, length, velocity
// and roughness.
double WaterPumpPower(double D, double L, double u, double eps);

struct TDiameterSolution {
  bool Found = false;
  double D = 0;  // m
  double u = 0;  // m/s, at D
};

// Diameter at which fluid's pipe pressure drop over L equals dpRef (Pa), the
// fluid in internal units with rho, mu (cP) and cp of the state. Newton from
// 1 mm first; where it does not converge on a positive diameter, the root is
// bracketed (the pressure drop falls as the diameter grows) and bisected.
TDiameterSolution SolveDiameterForPressureDrop(TvlkQuelvorFluid& fluid, const TCompareFlow& flow, double dpRef,
                                               double eps, double L, double mu, double cp, double rho);

// Newton's tolerance on the pressure-drop residual, Pa.
inline constexpr double DiameterSolverTolerance = 1e-8;

}  // namespace quelvor
