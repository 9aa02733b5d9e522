/*
 * Computes properties of ice slurries, meaning ice mixed with one of three carrier solutions, from
 * polynomial fits of the carrier taken on its freezing curve and from mixing rules for the ice. A
 * temperature T fixes the carrier concentration through an inverse freezing fit. That
 * concentration, and its freezing point from the forward fit, feed two-variable polynomials for
 * the carrier's conductivity, density, ln-viscosity and specific heat. The ice fraction X then
 * blends these carrier values with ice values. TIceSlurryPoint caches the offsets for one state,
 * while TvlkQuelvorIceSlurry keeps CarrierConc, IceFraction and InitialConc as shared state that
 * later calls read, so a state-setting call must come first.
 */
#include "core/CvlkQuelvorIceSlurry.h"

#include <cmath>

#include "core/UvlkStdConvs.h"
#include "core/vlkNumeric.h"

namespace quelvor {

namespace {

// Rows of a table: the coefficients of (Tc - Tm)^0, ^1, ^2, ^3, each in rising powers of (xc - xm).
// clang-format off
struct EthanolTables {
  // Each table holds 18 coefficients in rows of 6, 5, 4 and 3, so no term's combined power of dT
  // and dx exceeds 5; CarrierPolynomial depends on this exact layout.
  static constexpr CarrierTable Conductivity{
      0.35152223, -0.004303807, 3.21653e-05, 6.326957e-07, -1.941595e-08, -1.012e-09,
      0.000425923, -1.955731e-05, 4.16894e-07, -4.323453e-09, -3.486e-10,
      -3.282725e-07, -2.504811e-09, 9.524461e-10, -1.438998e-11,
      -1.092148e-08, 2.85713e-10, -7.324987e-12,
  };
  static constexpr CarrierTable Density{
      952.4115, -1.77828337, -0.0199064422, 0.0006273678, -6.159538e-07, -6.412e-07,
      -0.65974015, -0.0167394239, 0.0005867177, 2.257241e-06, -4.141e-07,
      -0.0022049944, 0.0003050712, -3.41215e-06, -3.46e-07,
      1.676855e-05, -6.875853e-07, -2.874999e-08,
  };
  static constexpr CarrierTable LnViscosity{
      2.16098629, -9.551222e-05, -0.0007242177, 9.304071e-07, 8.122298e-08, 7.654e-09,
      -0.0560241465, 0.0002585407, 8.225472e-06, 3.275632e-07, 8.582e-09,
      0.0004578241, -7.748093e-06, 1.807081e-07, -1.234e-08,
      -1.266282e-06, 1.269589e-07, -1.329e-08,
  };
  static constexpr CarrierTable SpecificHeat{
      3906.81002, -27.9257221, -0.0824233207, 0.0072291516, -0.0001180259, 2.235001e-07,
      4.01319584, 0.17137105, -0.0038121113, 2.908804e-05, 2.545e-06,
      0.0003230392, 8.524924e-05, 1.745305e-05, -9.149e-07,
      1.559924e-05, 3.060786e-06, 3.365996e-08,
  };
};

// Same 18-entry triangular layout as the ethanol tables; the entries are read only through
// CarrierPolynomial.
struct NaClTables {
  static constexpr CarrierTable Conductivity{
      0.570957805, -0.0008666216, -9.060063e-06, -3.147003e-07, -1.630143e-14, 2.876756e-16,
      0.0016726017, -1.452612e-05, -4.241003e-08, -1.364206e-14, -3.509747e-16,
      -2.683317e-06, 3.243999e-07, -3.845534e-15, 1.043736e-15,
      -3.076592e-14, -3.001294e-15, 3.544931e-16,
  };
  static constexpr CarrierTable Density{
      1093.15352, 6.93790999, 0.0279405046, 0.0061329996, 9.843857e-12, 2.244191e-12,
      -0.364262009, -0.0159165255, 0.0003117996, -7.694928e-14, 1.962629e-12,
      -0.0014609468, 5.737001e-05, 5.481587e-12, 1.511767e-13,
      1.84825e-12, 7.353387e-13, 2.078982e-13,
  };
  static constexpr CarrierTable LnViscosity{
      0.465962187, 0.022698294, 0.0004811049, -2.524e-06, 3.382318e-15, 1.504277e-15,
      -0.0269437524, 3.841523e-07, -9.974e-06, 6.818466e-16, 1.945446e-15,
      0.000239396, 4.419e-06, 8.476773e-16, 7.120081e-16,
      -1.958069e-14, -2.064151e-17, 2.031774e-16,
  };
  static constexpr CarrierTable SpecificHeat{
      3623.24695, -33.8840606, 0.788455373, -0.0195900003, 2.315609e-11, 2.841592e-12,
      1.88811391, 0.0637602388, -0.0145799997, 1.355542e-11, -1.828081e-12,
      -0.00017948, -0.0014669999, 2.92373e-12, -1.285156e-12,
      2.737825e-11, 2.188293e-12, -5.254057e-13,
  };
};

struct PropyleneGlycolTables {
  static constexpr CarrierTable Conductivity{
      0.402705278, -0.0040419235, 2.502076e-05, -9.021092e-07, -2.669907e-08, 1.29e-09,
      0.000649784, -1.566607e-05, 1.407867e-07, -2.325318e-09, 1.437e-10,
      -2.732552e-07, -2.932423e-08, -1.217529e-09, 3.005e-10,
      2.020402e-10, -1.875274e-09, 1.271e-10,
  };
  static constexpr CarrierTable Density{
      1036.04327, 0.854731124, -0.0094384062, 0.0001995961, 2.537784e-06, -6.033e-07,
      -0.462191067, -0.0103661415, 0.0001421683, -5.313023e-07, -2.915e-07,
      -0.0032517064, 9.289127e-05, -1.599236e-06, -3.025999e-08,
      1.159392e-06, -9.297216e-07, 1.153e-07,
  };
  static constexpr CarrierTable LnViscosity{
      1.86457588, 0.0439098007, -7.616391e-05, -4.127005e-06, 3.1462e-07, 1.092e-08,
      -0.0469516682, -0.0005521184, 3.797372e-06, -1.218398e-07, -1.43e-08,
      0.0004620206, 4.964542e-06, -1.689812e-07, -1.212e-09,
      -5.339396e-06, 3.230858e-08, 8.562e-09,
  };
  static constexpr CarrierTable SpecificHeat{
      3778.98419, -17.9589711, -0.15083696, 0.0077543098, -1.646695e-05, -1.068e-05,
      1.14250002, 0.103078413, 0.0001968315, -1.494377e-05, -9.049997e-08,
      0.0191113119, -0.0011987586, 4.491234e-06, 1.286e-06,
      -3.289356e-05, 8.118746e-06, -3.148e-07,
  };
};
// Freezing curves Tf(x) = sum a_k (x - centre)^k and their inverse fits
// x(T) = sum b_k (T + shift)^k.
constexpr std::array EthanolFreeze{-25.7976436, -0.883605368, 0.0049270638, -6.70278e-05, -6.441974e-06, 2.951e-07};
// The inverse fit has seven coefficients, which Horner still dispatches to an unrolled case.
constexpr std::array EthanolInverse{35.3765307, -1.14464532, 0.0047709141, 0.0003272742, 9.55e-06, -1.29492e-06,
                                    -4.26169e-08};
// Only four coefficients, the smallest count Horner unrolls.
constexpr std::array NaClFreeze{-8.29048284, -0.848060287, -0.0207713493, -0.0005851};
constexpr std::array NaClInverse{13.6232027, -1.10380783, -0.0283964503, -0.0004684896};
constexpr std::array PropyleneGlycolFreeze{-18.3158834, -0.828364958, -0.0182360907, -0.0006142457, -2.094961e-06,
                                           4.27e-07};
constexpr std::array PropyleneGlycolInverse{41.101301, -1.00051715, -0.0227217045, -0.0004573258, -3.670664e-06};

// TempMean and ConcMean are the centres that dT and dx are measured from; ConcMin and ConcMax
// bound the carrier concentration and set the fluid's temperature range; Index is copied into
// CarrierIndex. For example, CarrierFreezingPoint at x = 35.9090909 gives exactly the first freeze
// coefficient, -25.7976436.
constexpr CarrierModel Ethanol{
    .Index = 0, .ConcMin = 5, .ConcMax = 80, .ViscosityFactor = 3.75,
    .FreezeConcCentre = 35.9090909, .FreezeCoeffs = EthanolFreeze,
    .InverseTempShift = 25.297449, .InverseCoeffs = EthanolInverse,
    .TempMean = -3.96161616, .ConcMean = 39.7090909,
    .Conductivity = EthanolTables::Conductivity, .Density = EthanolTables::Density,
    .LnViscosity = EthanolTables::LnViscosity, .SpecificHeat = EthanolTables::SpecificHeat};
// The salt carrier's concentration span of 5 to 23 is the narrowest of the three.
constexpr CarrierModel NaCl{
    .Index = 1, .ConcMin = 5, .ConcMax = 23, .ViscosityFactor = 3.5,
    .FreezeConcCentre = 12.1666667, .FreezeCoeffs = NaClFreeze,
    .InverseTempShift = 9.60406538, .InverseCoeffs = NaClInverse,
    .TempMean = 10.2723404, .ConcMean = 12.2851064,
    .Conductivity = NaClTables::Conductivity, .Density = NaClTables::Density,
    .LnViscosity = NaClTables::LnViscosity, .SpecificHeat = NaClTables::SpecificHeat};
constexpr CarrierModel PropyleneGlycol{
    .Index = 2, .ConcMin = 15, .ConcMax = 57, .ViscosityFactor = 2.6,
    .FreezeConcCentre = 37.2, .FreezeCoeffs = PropyleneGlycolFreeze,
    .InverseTempShift = 21.9272822, .InverseCoeffs = PropyleneGlycolInverse,
    .TempMean = 9.02325581, .ConcMean = 37.6943522,
    .Conductivity = PropyleneGlycolTables::Conductivity, .Density = PropyleneGlycolTables::Density,
    .LnViscosity = PropyleneGlycolTables::LnViscosity, .SpecificHeat = PropyleneGlycolTables::SpecificHeat};
// clang-format on

// Horner's scheme over Count coefficients, unrolled.
template <std::size_t Count>
double HornerOf(const double* coeffs, double z) {
  double sum = 0;
#pragma GCC unroll 8
  // Coefficients are stored in rising powers and read from the highest one down; for {1, 2, 3} at
  // z = 2 the loop gives 3, then 8, then 17, which equals 1 + 2·2 + 3·4.
  for (std::size_t i = 0; i < Count; ++i) sum = sum * z + coeffs[Count - 1 - i];
  return sum;
}

// The carriers' curves have four to seven coefficients.
double Horner(std::span<const double> coeffs, double z) {
  // Sizes 4 to 7 go to the unrolled template; any other size, including an empty span (which
  // yields 0), falls back to the generic loop below.
  switch (coeffs.size()) {
    case 4: return HornerOf<4>(coeffs.data(), z);
    case 5: return HornerOf<5>(coeffs.data(), z);
    case 6: return HornerOf<6>(coeffs.data(), z);
    case 7: return HornerOf<7>(coeffs.data(), z);
    default: break;
  }
  double sum = 0;
  for (std::size_t k = coeffs.size(); k-- > 0;) sum = sum * z + coeffs[k];
  return sum;
}

// Horner's scheme over the Count coefficients of a carrier table from Start.
template <std::size_t Start, std::size_t Count>
double RowHorner(const CarrierTable& coeffs, double z) {
  double sum = 0;
#pragma GCC unroll 6
  // Start selects one row of the flat table, and Count must match that row's length, or the loop
  // reads a neighbouring row.
  for (std::size_t i = 0; i < Count; ++i) sum = sum * z + coeffs[Start + Count - 1 - i];
  return sum;
}

}  // namespace

// The accessors return references to namespace-scope constexpr objects, which live for the whole
// program, so callers may keep the references.
const CarrierModel& EthanolCarrier() { return Ethanol; }
const CarrierModel& NaClCarrier() { return NaCl; }
const CarrierModel& PropyleneGlycolCarrier() { return PropyleneGlycol; }

double CarrierFreezingPoint(const CarrierModel& carrier, double x) {
  // The curve is expanded about FreezeConcCentre rather than zero.
  return Horner(carrier.FreezeCoeffs, x - carrier.FreezeConcCentre);
}

double CarrierConcAtFreezingPoint(const CarrierModel& carrier, double T) {
  // The fit is evaluated in powers of (T + InverseTempShift).
  return Horner(carrier.InverseCoeffs, T + carrier.InverseTempShift);
}

double CarrierPolynomial(const CarrierTable& coeffs, double dT, double dx) {
  // Row i holds the 6 - i coefficients of dT^i; rows start at 0, 6, 11, 15.
  double sum = 0;
  // The outer Horner runs over powers of dT from dT^3 down to dT^0, and each inner RowHorner sums
  // one row in powers of dx.
  sum = sum * dT + RowHorner<15, 3>(coeffs, dx);
  sum = sum * dT + RowHorner<11, 4>(coeffs, dx);
  sum = sum * dT + RowHorner<6, 5>(coeffs, dx);
  sum = sum * dT + RowHorner<0, 6>(coeffs, dx);
  return sum;
}

double CarrierProperty(const CarrierModel& carrier, const CarrierTable& coeffs, double xc) {
  // The temperature offset comes from the freezing point of xc, not from a caller's temperature,
  // so every property is read on the freezing curve.
  const double dT = CarrierFreezingPoint(carrier, xc) - carrier.TempMean;
  return CarrierPolynomial(coeffs, dT, xc - carrier.ConcMean);
}

// The result is linear in T; at T = -10 it gives 917 · (1 − 0.00173) = 915.41.
double IceDensity(double T) { return 917.0 * (1.0 + 1.73e-4 * T); }

double IceVolumeFraction(double x, double iceDensity, double carrierDensity) {
  // Converts the mass percentage x into a volume fraction between 0 and 1; for x = 20 with
  // densities 917 and 1000 it gives 20 / (20 + 80·0.917) ≈ 0.214.
  return x / (x + (100.0 - x) * iceDensity / carrierDensity);
}

double IceSlurryDensity(double x, double iceDensity, double carrierDensity) {
  // A mass-weighted harmonic mean of the two densities; for x = 20 with 917 and 1000 it gives 100
  // / (0.02181 + 0.08) ≈ 982.2.
  return 100.0 / (x / iceDensity + (100.0 - x) / carrierDensity);
}

double IceSlurryConductivity(double carrierConductivity, double iceVolumeFraction) {
  const double ratio = carrierConductivity / IceConductivity;
  // This is Maxwell's mixing relation: beta depends only on the ratio of carrier to ice
  // conductivity, and a volume fraction of 0 returns the carrier conductivity unchanged.
  const double beta = (1.0 - ratio) / (1.0 + 2.0 * ratio);
  return carrierConductivity * (1.0 + 2.0 * iceVolumeFraction * beta) / (1.0 - iceVolumeFraction * beta);
}

double IceSlurryViscosity(double carrierViscosity, double viscosityFactor, double iceVolumeFraction) {
  // The slurry viscosity rises linearly with the ice volume fraction, scaled by the carrier's
  // ViscosityFactor.
  return carrierViscosity * (1.0 + viscosityFactor * iceVolumeFraction);
}

double IceSlurryEnthalpy(double T, double x, double carrierSpecificHeat) {
  // x is a mass percentage, so iceMass lies between 0 and 1.
  const double iceMass = x / 100.0;
  // The carrier specific heat is divided by 1000 to share a scale with IceSpecificHeat and
  // IceLatentHeat, and the result is multiplied back by 1000; with no ice the result is
  // carrierSpecificHeat·T, which is zero at T = 0.
  return 1000.0 *
         (T * ((1.0 - iceMass) * carrierSpecificHeat / 1000.0 + iceMass * IceSpecificHeat) - IceLatentHeat * iceMass);
}

double IceSlurryYieldStress(double x, double c) {
  const double tau = 0.19876087 + 0.00018675943 * x * x * x + 0.00022358001 * c * c * c;
  // Negative values are clamped to zero, so the Hedstrom number is never negative.
  return tau < 0 ? 0.0 : tau;
}

double HedstromNumber(double D, double yieldStress, double rho, double mu) {
  // Grows with the square of D and falls with the square of mu; a zero mu divides by zero.
  return D * D * yieldStress * rho / (mu * mu);
}

double IceSlurryFrictionFactor(double Re, double rho, double mu, double D, double x, double c) {
  const double He = HedstromNumber(D, IceSlurryYieldStress(x, c), rho, mu);
  const double binghamLaminar = (64.0 / Re) * (1.0 + He / (6.0 * Re));
  const double newtonian = Re > 2300.0 ? 0.3164 / std::pow(Re, 0.25) : 64.0 / Re;
  // The 1e-6 keeps x = 0 from dividing by zero; in that case R becomes very large and the
  // Newtonian branch is chosen.
  const double R = Re / (x + 1e-6);
  if (R <= 100.0) return binghamLaminar;
  if (R >= 400.0) return newtonian;
  // Between 100 and 400 the two forms are blended linearly; at R = 250, w = 0.5 and the result is
  // their average.
  const double w = (400.0 - R) / 300.0;
  return (1.0 - w) * newtonian + w * binghamLaminar;
}

// ---- TIceSlurryPoint

TIceSlurryPoint::TIceSlurryPoint(const CarrierModel& carrier, double T, double X)
    : carrier_(carrier), T_(T), X_(X), carrierConc_(CarrierConcAtFreezingPoint(carrier, T)),
      dT_(CarrierFreezingPoint(carrier, carrierConc_) - carrier.TempMean), dx_(carrierConc_ - carrier.ConcMean) {}

// The point evaluates each table with the dT_ and dx_ that the constructor fixed.
double TIceSlurryPoint::CarrierAt(const CarrierTable& coeffs) const { return CarrierPolynomial(coeffs, dT_, dx_); }

double TIceSlurryPoint::IceVolumeFraction() const {
  return quelvor::IceVolumeFraction(X_, IceDensity(T_), CarrierAt(carrier_.Density));
}

double TIceSlurryPoint::Density() const { return IceSlurryDensity(X_, IceDensity(T_), CarrierAt(carrier_.Density)); }

double TIceSlurryPoint::SpecificHeat() const { return CarrierAt(carrier_.SpecificHeat); }

double TIceSlurryPoint::Conductivity() const {
  // Calls IceVolumeFraction, which evaluates the density table a second time.
  return IceSlurryConductivity(CarrierAt(carrier_.Conductivity), IceVolumeFraction());
}

double TIceSlurryPoint::Viscosity() const {
  // The table holds the natural log of the carrier viscosity, so its value is exponentiated before
  // blending.
  return IceSlurryViscosity(std::exp(CarrierAt(carrier_.LnViscosity)), carrier_.ViscosityFactor, IceVolumeFraction());
}

// ---- TvlkQuelvorIceSlurry

TvlkQuelvorIceSlurry::TvlkQuelvorIceSlurry(const CarrierModel& carrier) : carrier_(carrier) {
  // The concentration base is fixed to mass and cannot be changed, because the mixing rules treat
  // X as a mass percentage of ice.
  FluidKind = fkIceSlurry;
  EqConcBase = cbMass;
  ConcBaseChange = false;
  SetConcBase(cbMass);
  FluidName = "Ice slurry";
  Reference = "Carrier property fits, ice mixing rules";
  // ConcMin and ConcMax bound the ice fraction X, while CarrierConcMin and CarrierConcMax bound
  // the carrier solution.
  ConcMin = 1;
  ConcMax = 35;
  CarrierIndex = carrier.Index;
  CarrierConcMin = carrier.ConcMin;
  CarrierConcMax = carrier.ConcMax;
  // The most concentrated carrier sets TempMin and the least concentrated sets TempMax, which
  // assumes the freezing point falls as concentration rises.
  TempMin = CarrierFreezingPoint(carrier, CarrierConcMax);
  TempMax = CarrierFreezingPoint(carrier, CarrierConcMin);
}

bool TvlkQuelvorIceSlurry::IsStateInRange(double T, double X) { return IsConcInRange(X) && IsTempInRange(T); }

void TvlkQuelvorIceSlurry::GetTempRangeAtConc(double, double& Tlo, double& Thi) {
  // The ranges are fixed, so the ignored argument does not affect them.
  Tlo = TempMin;
  Thi = TempMax;
}

void TvlkQuelvorIceSlurry::GetConcRangeAtTemp(double, double& Xlo, double& Xhi) {
  Xlo = ConcMin;
  Xhi = ConcMax;
}

bool TvlkQuelvorIceSlurry::IsFreezingConcInRange(double X) {
  return CarrierConcMin <= X && X <= CarrierConcMax;
}

double TvlkQuelvorIceSlurry::ConcFromFreezingPoint(double T) { return CarrierConcAtFreezingPoint(carrier_, T); }

double TvlkQuelvorIceSlurry::FreezingPointEq(double X) { return CarrierFreezingPoint(carrier_, X); }

void TvlkQuelvorIceSlurry::SetCarrierState(double T, double X) {
  // Solute is conserved when water freezes out: with X = 20 and CarrierConc = 25, InitialConc =
  // 0.8 · 25 = 20, the concentration before any ice formed.
  CarrierConc = ConcFromFreezingPoint(T);
  IceFraction = X;
  InitialConc = (1.0 - X / 100.0) * CarrierConc;
}

double TvlkQuelvorIceSlurry::CarrierAtState(const CarrierTable& coeffs) const {
  return CarrierProperty(carrier_, coeffs, CarrierConc);
}

double TvlkQuelvorIceSlurry::CarrierConductivity() { return CarrierAtState(carrier_.Conductivity); }
double TvlkQuelvorIceSlurry::CarrierDensity() { return CarrierAtState(carrier_.Density); }
double TvlkQuelvorIceSlurry::CarrierViscosity() { return std::exp(CarrierAtState(carrier_.LnViscosity)); }
double TvlkQuelvorIceSlurry::CarrierSpecificHeat() { return CarrierAtState(carrier_.SpecificHeat); }

double TvlkQuelvorIceSlurry::Enthalpy(double T, double X) {
  SetCarrierState(T, X);
  return IceSlurryEnthalpy(T, X, CarrierSpecificHeat());
}

double TvlkQuelvorIceSlurry::EnthalpyEvap(double T, double X) {
  SetCarrierState(T, X);
  const double cp = CarrierSpecificHeat();
  // Tf is the freezing point of the solution before any ice formed, so the glide is how far T lies
  // below it.
  const double Tf = FreezingPointEq(InitialConc);
  TemperatureGlide = Tf - T;
  // The first term equals the carrier's own enthalpy form at Tf, using the current carrier
  // specific heat, so the result is the heat needed to go from the slurry at T to ice-free carrier
  // at Tf.
  return 1000.0 * (cp / 1000.0) * Tf - IceSlurryEnthalpy(T, X, cp);
}

double TvlkQuelvorIceSlurry::EnthalpyDiff(double T, double X1, double X2) {
  // All ice (X2 = 100) leaves no carrier to hold the solute.
  if (!(X2 < 100.0)) return NAValue;
  SetCarrierState(T, X1);
  const double h1 = IceSlurryEnthalpy(T, X1, CarrierSpecificHeat());
  const double carrier1 = CarrierConc;
  IceFraction = X2;
  // Keeping carrier1 when X2 equals X1 avoids round-off; otherwise solute is conserved, so
  // InitialConc 20 with X2 = 30 gives 20 / 0.7 ≈ 28.57.
  CarrierConc = X2 == X1 ? carrier1 : InitialConc / (1.0 - X2 / 100.0);
  // The carrier's two fits are no exact inverses: the outlet temperature is
  // taken along the freezing curve from the inlet's own point on it, so an
  // unchanged ice fraction stays at T and takes up nothing.
  const double T2 = T + (FreezingPointEq(CarrierConc) - FreezingPointEq(carrier1));
  const double h2 = IceSlurryEnthalpy(T2, X2, CarrierSpecificHeat());
  // After this call, IceFraction and CarrierConc describe the outlet state, while InitialConc
  // stays unchanged.
  TemperatureGlide = T2 - T;
  return h2 - h1;
}

TIceSlurryPoint TvlkQuelvorIceSlurry::Evaluate(double T, double X) {
  // Evaluate sets the same shared state as SetCarrierState, but takes CarrierConc from the point.
  const TIceSlurryPoint point(carrier_, T, X);
  CarrierConc = point.CarrierConc();
  IceFraction = X;
  InitialConc = (1.0 - X / 100.0) * CarrierConc;
  return point;
}

// Each of these four calls overwrites CarrierConc, IceFraction and InitialConc as a side effect,
// and later friction-factor calls read that state.
double TvlkQuelvorIceSlurry::DensityEq(double T, double X) { return Evaluate(T, X).Density(); }
double TvlkQuelvorIceSlurry::SpecificHeatEq(double T, double X) { return Evaluate(T, X).SpecificHeat(); }
double TvlkQuelvorIceSlurry::ConductivityEq(double T, double X) { return Evaluate(T, X).Conductivity(); }
double TvlkQuelvorIceSlurry::ViscosityEq(double T, double X) { return Evaluate(T, X).Viscosity(); }

double TvlkQuelvorIceSlurry::IceSlurryFrictionFactor(double Re, double rho, double mu, double D) const {
  // Uses the ice fraction and initial concentration left by the latest state-setting call, not
  // values passed by the caller.
  return quelvor::IceSlurryFrictionFactor(Re, rho, mu, D, IceFraction, InitialConc);
}

double TvlkQuelvorIceSlurry::PipePressureDrop(double rho, double mu, double u, double L, double D) {
  // Any NA input stops the calculation before Re is formed.
  for (const double v : {rho, mu, u, L, D})
    if (IsNA(v)) return NAValue;
  const double Re = rho * u * D / mu;
  // No flow, no pipe or no viscosity: the friction factor has no value.
  if (!(Re > 0.0) || !std::isfinite(Re)) return NAValue;
  // FrictionFactor is stored as a field, so callers can read it after the pressure drop is
  // computed.
  FrictionFactor = IceSlurryFrictionFactor(Re, rho, mu, D);
  // This is the Darcy–Weisbach form, dp = f·L·ρ·u²/(2D).
  const double dp = NAIfNotFinite(FrictionFactor * L * rho * u * u / (2.0 * D));
  if (IsNA(dp)) return NAValue;
  return FromSI(dp, TFluidQuantity::PressureDrop);
}

double TvlkQuelvorIceSlurry::PressureDrop(double Rho, double Mu, double u, double L, double D, double) {
  // Rho and Mu are taken as given, so the friction factor still depends on whatever state an
  // earlier call left behind.
  return PipePressureDrop(ToSI(Rho, TFluidQuantity::Density),
                          ToSI(Mu, TFluidQuantity::DynamicViscosity),
                          ToSI(u, TFluidQuantity::Velocity),
                          ToSI(L, TFluidQuantity::Length), ToSI(D, TFluidQuantity::Diameter));
}

double TvlkQuelvorIceSlurry::PressureDropTX(double T, double X, double u, double L, double D, double) {
  const double Tc = ToCelsius(T);
  if (IsNA(Tc) || IsNA(X)) return NAValue;
  // The range check runs only when Validate is set; without it, states outside the fits are still
  // evaluated.
  if (Validate && !IsStateInRange(Tc, X)) return NAValue;
  // ViscosityEq and DensityEq both set the shared state to (Tc, X) before PipePressureDrop reads
  // it; the viscosity result is multiplied by 0.001, while density is used unscaled.
  const double mu = NAIfNotFinite(ViscosityEq(Tc, X) * 0.001);
  const double rho = NAIfNotFinite(DensityEq(Tc, X));
  return PipePressureDrop(rho, mu, ToSI(u, TFluidQuantity::Velocity),
                          ToSI(L, TFluidQuantity::Length), ToSI(D, TFluidQuantity::Diameter));
}

TvlkQuelvorIceSlurryEthanol::TvlkQuelvorIceSlurryEthanol() : TvlkQuelvorIceSlurry(EthanolCarrier()) {
  TradeName = "Ice slurry, Ethanol";
}

TvlkQuelvorIceSlurryNaCl::TvlkQuelvorIceSlurryNaCl() : TvlkQuelvorIceSlurry(NaClCarrier()) {
  TradeName = "Ice slurry, NaCl";
}

TvlkQuelvorIceSlurryPG::TvlkQuelvorIceSlurryPG() : TvlkQuelvorIceSlurry(PropyleneGlycolCarrier()) {
  TradeName = "Ice slurry, Propylene Glycol";
}

void RegisterIceSlurryFluids(TFluidsList& registry) {
  // Registers the three carriers under the group "Ice slurry", in the order propylene glycol,
  // ethanol, NaCl; each display name matches the TradeName set in its constructor.
  registry.AddFluid(FluidInfoBuiltIn, "Ice slurry", "", "Ice slurry, Propylene Glycol", "", "",
                    FluidClassOf<TvlkQuelvorIceSlurryPG>);
  registry.AddFluid(FluidInfoBuiltIn, "Ice slurry", "", "Ice slurry, Ethanol", "", "",
                    FluidClassOf<TvlkQuelvorIceSlurryEthanol>);
  registry.AddFluid(FluidInfoBuiltIn, "Ice slurry", "", "Ice slurry, NaCl", "", "",
                    FluidClassOf<TvlkQuelvorIceSlurryNaCl>);
}

}  // namespace quelvor
