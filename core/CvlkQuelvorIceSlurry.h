#pragma once
// Ice slurries: ice crystals in a carrier liquid whose concentration is set by
// the temperature (the carrier freezes at T). The concentration axis is the ice
// mass fraction in %. Three carriers: ethanol, sodium chloride and propylene
// glycol, each with its freezing curve and property polynomials.

#include <array>
#include <cstdint>
#include <span>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

using CarrierTable = std::array<double, 18>;

// Carrier liquid of an ice slurry: its freezing curve, a separately fitted
// inverse of it, and property polynomials over (freezing temperature, mass %).
struct CarrierModel {
  std::uint8_t Index;  // 0 ethanol, 1 sodium chloride, 2 propylene glycol
  double ConcMin;      // mass %
  double ConcMax;
  double ViscosityFactor;   // relative viscosity rise per unit ice volume fraction
  double FreezeConcCentre;  // Tf(x) = sum a_k (x - centre)^k
  std::span<const double> FreezeCoeffs;
  double InverseTempShift;  // x(T) = sum b_k (T + shift)^k
  std::span<const double> InverseCoeffs;
  double TempMean;  // centring of the property polynomials
  double ConcMean;
  const CarrierTable& Conductivity;  // W/(m K)
  const CarrierTable& Density;       // kg/m^3
  const CarrierTable& LnViscosity;   // ln of cP
  const CarrierTable& SpecificHeat;  // J/(kg K)
};

const CarrierModel& EthanolCarrier();
const CarrierModel& NaClCarrier();
const CarrierModel& PropyleneGlycolCarrier();

// Freezing point (°C) of a carrier of concentration x (mass %).
double CarrierFreezingPoint(const CarrierModel& carrier, double x);
// Carrier concentration (mass %) that freezes at T (°C).
double CarrierConcAtFreezingPoint(const CarrierModel& carrier, double T);

// Sum of C(i,j) dT^i dx^j over i = 0..3, j = 0..5-i, by Horner's scheme.
double CarrierPolynomial(const CarrierTable& coeffs, double dT, double dx);

// Carrier property from one of its tables at concentration xc (mass %), on
// the carrier's freezing curve.
double CarrierProperty(const CarrierModel& carrier, const CarrierTable& coeffs, double xc);

inline constexpr double IceConductivity = 2.33;  // W/(m K)
inline constexpr double IceSpecificHeat = 2.04;  // kJ/(kg K)
inline constexpr double IceLatentHeat = 333.4;   // kJ/kg

// Ice density (kg/m^3) at T (°C).
double IceDensity(double T);
// Ice volume fraction of a slurry with ice mass fraction x (%).
double IceVolumeFraction(double x, double iceDensity, double carrierDensity);
double IceSlurryDensity(double x, double iceDensity, double carrierDensity);
// Maxwell's conductivity of ice particles dispersed in the carrier.
double IceSlurryConductivity(double carrierConductivity, double iceVolumeFraction);
double IceSlurryViscosity(double carrierViscosity, double viscosityFactor, double iceVolumeFraction);
// Enthalpy (J/kg) at T (°C) and ice fraction x (%), liquid at 0 °C as reference.
double IceSlurryEnthalpy(double T, double x, double carrierSpecificHeat);

// Bingham yield stress (Pa) from ice fraction x (%) and overall solute c (mass %).
double IceSlurryYieldStress(double x, double c);
double HedstromNumber(double D, double yieldStress, double rho, double mu);
// Darcy friction factor: Bingham laminar at low Re per ice fraction, Blasius
// (or Newtonian laminar) at high, a linear blend between. mu in Pa s, D in m.
double IceSlurryFrictionFactor(double Re, double rho, double mu, double D, double x, double c);

// An ice slurry at T (°C) and ice fraction X (%) from its carrier alone: the
// carrier on its freezing curve at T, and the equations as pure functions,
// bit for bit what the slurry's DensityEq, SpecificHeatEq, ConductivityEq and
// ViscosityEq answer, without the state of the last evaluation those record;
// so any number of threads may evaluate one slurry at once.
class TIceSlurryPoint {
 public:
  TIceSlurryPoint(const CarrierModel& carrier, double T, double X);

  double CarrierConc() const { return carrierConc_; }  // mass %
  double Density() const;
  double SpecificHeat() const;
  double Conductivity() const;
  double Viscosity() const;

 private:
  double CarrierAt(const CarrierTable& coeffs) const;
  double IceVolumeFraction() const;

  const CarrierModel& carrier_;
  double T_;
  double X_;
  double carrierConc_;
  // The carrier polynomials' arguments: its freezing point and concentration
  // less their centres.
  double dT_;
  double dx_;
};

class TvlkQuelvorIceSlurry : public TvlkQuelvorFluid {
 public:
  // No freezing test: the temperature fixes the carrier, not the ice.
  bool IsStateInRange(double T, double X) override;
  void GetTempRangeAtConc(double X, double& Tlo, double& Thi) override;
  void GetConcRangeAtTemp(double T, double& Xlo, double& Xhi) override;
  // The carrier's freezing curve and its inverse.
  double ConcFromFreezingPoint(double T) override;
  double FreezingPointEq(double X) override;
  // Enthalpy to melt all ice and warm to the freezing point of the whole slurry.
  double EnthalpyEvap(double T, double X) override;
  // From ice fraction X1 at T to ice fraction X2 at its equilibrium temperature.
  double EnthalpyDiff(double T, double X1, double X2) override;
  double Enthalpy(double T, double X) override;
  double DensityEq(double T, double X) override;
  double SpecificHeatEq(double T, double X) override;
  double ConductivityEq(double T, double X) override;
  double ViscosityEq(double T, double X) override;
  // Bingham flow of the slurry; eps is not used. The yield stress comes from
  // the state of the last property evaluation.
  double PressureDrop(double Rho, double Mu, double u, double L, double D, double eps) override;
  // T in the temperature unit, X the ice fraction; range-checked when
  // Validate is set.
  double PressureDropTX(double T, double X, double u, double L, double D, double eps) override;

  // Carrier property at the current state, on the carrier's freezing curve.
  virtual double CarrierConductivity();  // W/(m K)
  virtual double CarrierDensity();       // kg/m^3
  virtual double CarrierViscosity();     // cP
  virtual double CarrierSpecificHeat();  // J/(kg K)

  // Current state from (T, X): the carrier concentration that freezes at T,
  // the ice fraction X and the overall solute concentration.
  void SetCarrierState(double T, double X);
  // The carrier whose curves and polynomials the slurry evaluates.
  const CarrierModel& Carrier() const { return carrier_; }
  // Friction factor at the current state (mu in Pa s, D in m).
  double IceSlurryFrictionFactor(double Re, double rho, double mu, double D) const;

  // ---- State of the last evaluation, and the carrier's concentration range.
  std::uint8_t CarrierIndex = 0;  // 0 ethanol, 1 sodium chloride, 2 propylene glycol
  double InitialConc = 0.0;       // mass %, solute of the whole slurry
  double CarrierConc = 0.0;       // mass %, carrier liquid
  double IceFraction = 0.0;       // %
  double TemperatureGlide = 0.0;  // K, freezing point reached minus the temperature
  double CarrierConcMax = 0.0;    // mass %
  double CarrierConcMin = 0.0;    // mass %

 protected:
  explicit TvlkQuelvorIceSlurry(const CarrierModel& carrier);
  // The freezing functions take the carrier's concentration.
  bool IsFreezingConcInRange(double X) override;

 private:
  double CarrierAtState(const CarrierTable& coeffs) const;
  // The point at (T, X), recorded as the current state.
  TIceSlurryPoint Evaluate(double T, double X);
  double PipePressureDrop(double rho, double mu, double u, double L, double D);

  const CarrierModel& carrier_;
};

class TvlkQuelvorIceSlurryEthanol final : public TvlkQuelvorIceSlurry {
 public:
  TvlkQuelvorIceSlurryEthanol();
};

class TvlkQuelvorIceSlurryNaCl final : public TvlkQuelvorIceSlurry {
 public:
  TvlkQuelvorIceSlurryNaCl();
};

class TvlkQuelvorIceSlurryPG final : public TvlkQuelvorIceSlurry {
 public:
  TvlkQuelvorIceSlurryPG();
};

// Registers the three ice slurries (propylene glycol, ethanol, sodium chloride).
void RegisterIceSlurryFluids(TFluidsList& registry = FluidsList());

}  // namespace quelvor
