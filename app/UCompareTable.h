#pragma once
// Pieces of the fluid comparison table: the inputs of one calculation, the
// velocity of a flow specification, the pump power of water for the same
// duty, and the pipe diameter at which a fluid reproduces a reference
// pressure drop.

#include <cstdint>
#include <string>

namespace quelvor {

// The inputs of one compare-table calculation as the page shows them: every
// number in the unit selected when it was taken. Input documents store it;
// the defaults are those of a fresh page.
struct TCompTableInfo {
  double T = -15;   // temperature
  double Tf = -20;  // freezing point
  double L = 10;    // length
  double Eps = 0;   // roughness
  // 0 velocity, 1 mass flow, 2 volume flow, 3 capacity flow (TCompareFlowSpec).
  std::int32_t VelSpec = 0;
  double VValue = 1;  // velocity, mass flow or volume flow
  double Q = 5;       // capacity
  double DT = 5;      // temperature difference of the capacity
  bool CompD = true;  // same diameter; false: same pressure drop
  double DComp = 16;  // diameter of the same-diameter mode
  std::string RefTName;  // reference fluid of the same-pressure-drop mode
  double DRef = 16;      // reference diameter

  friend bool operator==(const TCompTableInfo&, const TCompTableInfo&) = default;
};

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
