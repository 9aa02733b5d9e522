// Every built-in refrigerant along its whole saturation line, and the results
// that once came out plainly wrong: transport properties of the wrong sign,
// volumes of the wrong phase, heat capacities from the wrong root, jumps at
// the switch temperatures of the liquid-viscosity fits.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "refrigerant/data/CRefrigWrapper.h"

namespace quelvor {
namespace {

// ---------------------------------------------------------------------------
// The scan: triple point to critical point in 0.1 K steps.

struct TScanned {
  const char* Name;
  std::function<double(TRefrigerantWrapper&, double T)> Value;
  enum { Transport, LiquidVolume, VaporVolume } Kind;
};

// Volume of one phase at a multiple of its saturation pressure (bubble
// pressure for the liquid, dew pressure for the vapour).
std::function<double(TRefrigerantWrapper&, double)> SinglePhaseVolume(bool vapor, double factor) {
  return [=](TRefrigerantWrapper& w, double T) {
    TRefrigerant& r = *w.Refrigerant();
    const double P = vapor ? r.DewPressure(T) : r.BubblePressure(T);
    return IsNA(P) ? RefrigNA : RefrigResult(r.Volume(vapor, T, factor * P, -1));
  };
}

const TScanned ScannedProperties[] = {
    {"saturated-liquid viscosity", [](TRefrigerantWrapper& w, double T) { return w.SatLiquidViscosity(T, -1); },
     TScanned::Transport},
    {"saturated-liquid conductivity", [](TRefrigerantWrapper& w, double T) { return w.SatLiquidConductivity(T, -1); },
     TScanned::Transport},
    {"saturated-vapour viscosity", [](TRefrigerantWrapper& w, double T) { return w.SatVaporViscosity(T, -1); },
     TScanned::Transport},
    {"saturated-vapour conductivity", [](TRefrigerantWrapper& w, double T) { return w.SatVaporConductivity(T, -1); },
     TScanned::Transport},
    {"saturated-liquid volume", [](TRefrigerantWrapper& w, double T) { return w.SatLiquidVolume(T, -1); },
     TScanned::LiquidVolume},
    {"saturated-vapour volume", [](TRefrigerantWrapper& w, double T) { return w.SatVaporVolume(T, -1); },
     TScanned::VaporVolume},
    {"compressed-liquid volume at 1.5 times the bubble pressure", SinglePhaseVolume(false, 1.5),
     TScanned::LiquidVolume},
    {"superheated-vapour volume at half the dew pressure", SinglePhaseVolume(true, 0.5), TScanned::VaporVolume},
};

// What is wrong with `value` at T after `previous` one step before (NaN when
// that was not available); empty when nothing is.
std::string Fault(const TScanned& property, double value, double previous, double vc) {
  switch (property.Kind) {
    case TScanned::Transport:
      if (!(value > 0)) return "not positive";
      if (std::isfinite(previous) && (value > 2 * previous || value < previous / 2))
        return "jumps from " + std::to_string(previous);
      return {};
    case TScanned::LiquidVolume: return value <= vc ? std::string() : "on the vapour side of the critical volume";
    case TScanned::VaporVolume: return value >= vc ? std::string() : "on the liquid side of the critical volume";
  }
  return {};
}

class SaturationScan : public ::testing::TestWithParam<int> {};

TEST_P(SaturationScan, TransportIsPositiveAndSmoothAndEveryVolumeOnItsSide) {
  TRefrigerantWrapper wrapper;
  wrapper.CreateRefrigerant(GetParam());
  ASSERT_NE(wrapper.Refrigerant(), nullptr);
  const TRefrigerant& r = *wrapper.Refrigerant();
  const double Tt = r.GetTripleTemperature();
  const double Tc = r.GetCriticalTemperature();
  const double vc = r.GetCriticalVolume();
  const int steps = static_cast<int>((Tc - Tt) / 0.1);
  for (const TScanned& property : ScannedProperties) {
    double previous = NAN;
    int faults = 0;
    std::string first;
    for (int i = 0; i <= steps; ++i) {
      const double T = Tt + 0.1 * i;
      if (!(T < Tc)) break;  // at Tc the two phases are one
      const double value = property.Value(wrapper, T);
      if (IsNA(value)) {
        previous = NAN;
        continue;
      }
      const std::string fault = Fault(property, value, previous, vc);
      if (!fault.empty() && faults++ == 0) first = "at " + std::to_string(T) + " K: " + std::to_string(value) + " " + fault;
      previous = value;
    }
    EXPECT_EQ(faults, 0) << r.GetRNumber() << " " << property.Name << ", first " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltInRefrigerants, SaturationScan, ::testing::Range(1, BuiltInRefrigerantCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "No" + std::to_string(info.param); });

// ---------------------------------------------------------------------------
// Single values: each with its sound value, or not-available where the
// equations have none.

double Dilute(double T, double a, double b, double c, double d) {
  return 1e-6 * std::sqrt(T) / (a + b / T + c / (T * T) + d / (T * T * T));
}

// Ratio of the value just below a switch temperature to the value at it.
double StepAcross(TRefrigerant& r, double Ts) { return r.SatLiquidViscosity(Ts - 0.01) / r.SatLiquidViscosity(Ts); }

struct TCase {
  const char* What;
  int Number;
  std::function<double(TRefrigerant&)> Value;
  double Expected;  // RefrigNA: not available
  double Tolerance;  // relative
};

const TCase Cases[] = {
    // The saturated-vapour fits are not used below their range: the dilute-gas value there.
    {"propane saturated-vapour viscosity at 233.15 K", 7, [](TRefrigerant& r) { return r.SatVaporViscosity(233.15); },
     Dilute(233.15, 1.05077, 276.643, 31205, -5972160), 1e-12},
    {"propane vapour viscosity at 220 K, 1000 Pa", 7, [](TRefrigerant& r) { return r.VaporViscosity(220, 1000); },
     Dilute(220, 1.05077, 276.643, 31205, -5972160), 1e-12},
    {"propane vapour viscosity at 240 K, 1000 Pa", 7, [](TRefrigerant& r) { return r.VaporViscosity(240, 1000); },
     Dilute(240, 1.05077, 276.643, 31205, -5972160), 1e-12},
    {"R134a saturated-vapour conductivity at 190 K", 4, [](TRefrigerant& r) { return r.SatVaporConductivity(190); },
     8.3646e-05 * 190 - 0.011484, 1e-12},
    {"R11 saturated-vapour viscosity at 230 K", 6, [](TRefrigerant& r) { return r.SatVaporViscosity(230); },
     Dilute(230, 0.43547, 511.161, -50128, 0), 1e-12},
    // A liquid request without a liquid root, and what is built on it.
    {"R134a liquid volume at 280 K, 1 MPa", 4, [](TRefrigerant& r) { return r.Volume(false, 280, 1e6, -1); },
     RefrigNA, 0},
    {"R134a cp at 280 K, 1 MPa", 4, [](TRefrigerant& r) { return r.Cp(280, 1e6, -1); }, RefrigNA, 0},
    {"R12 liquid volume at 250 K, 1 MPa", 1, [](TRefrigerant& r) { return r.LiquidVolume(250, 1e6, -1); }, RefrigNA,
     0},
    {"R410A liquid volume at 280 K, 2 MPa", 21, [](TRefrigerant& r) { return r.Volume(false, 280, 2e6, -1); },
     RefrigNA, 0},
    {"water's liquid root is still found: 300 K, 1 MPa", 23,
     [](TRefrigerant& r) { return r.Volume(false, 300, 1e6, -1); }, 0.0010030, 0.002},
    // A vapour request without a vapour root.
    {"R152a saturated-vapour volume at 381.41 K", 10, [](TRefrigerant& r) { return r.SatVaporVolume(381.41, -1); },
     RefrigNA, 0},
    {"R152a saturated-vapour volume at 370 K", 10, [](TRefrigerant& r) { return r.SatVaporVolume(370, -1); },
     1 / 150.0, 0.1},
    // Heat capacity and speed of sound of a liquid at its own volume.
    {"water's speed of sound at 300 K, 101325 Pa", 23,
     [](TRefrigerant& r) { return r.SpeedOfSound(300, r.Volume(false, 300, 101325, -1), 101325); }, 1501, 0.01},
    {"water's cp at 300 K, 101325 Pa", 23, [](TRefrigerant& r) { return r.Cp(300, 101325, -1); }, 4179, 0.01},
    {"ammonia cp at 280 K, 1 MPa (its equation has no liquid caloric part)", 5,
     [](TRefrigerant& r) { return r.Cp(280, 1e6, -1); }, RefrigNA, 0},
    {"ammonia speed of sound at 280 K, 1 MPa", 5,
     [](TRefrigerant& r) { return r.SpeedOfSound(280, r.Volume(false, 280, 1e6, -1), 1e6); }, RefrigNA, 0},
    {"ammonia vapour cp at 280 K, 300 kPa", 5, [](TRefrigerant& r) { return r.Cp(280, 3e5, -1); }, 2420, 0.05},
    // A liquid conductivity with vapour values is no liquid conductivity.
    {"methane saturated-liquid conductivity at 95.7 K", 45,
     [](TRefrigerant& r) { return r.SatLiquidConductivity(95.7); }, RefrigNA, 0},
    // Liquid viscosity across the switch temperatures of its fits.
    {"R13 saturated-liquid viscosity at 298 K", 29, [](TRefrigerant& r) { return r.SatLiquidViscosity(298); }, 5.3e-5,
     0.15},
    {"R13 across 270 K", 29, [](TRefrigerant& r) { return StepAcross(r, 270); }, 1, 0.03},
    {"R114 across 360 K", 33, [](TRefrigerant& r) { return StepAcross(r, 360); }, 1, 0.01},
    {"R113 across 390 K", 32, [](TRefrigerant& r) { return StepAcross(r, 390); }, 1, 0.01},
    {"R21 across 390 K", 31, [](TRefrigerant& r) { return StepAcross(r, 390); }, 1, 0.01},
    {"R11 across 440 K", 6, [](TRefrigerant& r) { return StepAcross(r, 440); }, 1, 0.01},
    {"R11 across its switch at 398.86 K", 6, [](TRefrigerant& r) { return StepAcross(r, 398.86); }, 1, 0.001},
    {"R500 across 325 K", 34, [](TRefrigerant& r) { return StepAcross(r, 325); }, 1, 0.01},
    {"R500 across its switch at 334.65 K", 34, [](TRefrigerant& r) { return StepAcross(r, 334.65); }, 1, 0.001},
    // Saturation pressures at the low end keep their published coefficients.
    {"R152a dew pressure at 159.56 K", 10, [](TRefrigerant& r) { return r.DewPressure(159.56); }, 283.67, 0.001},
    {"R13 dew pressure at 103.15 K", 29, [](TRefrigerant& r) { return r.DewPressure(103.15); }, 6.373, 0.001},
};

TEST(RefrigerantResults, SoundValueOrNotAvailable) {
  TRefrigerantWrapper wrapper;
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.What);
    wrapper.CreateRefrigerant(c.Number);
    ASSERT_NE(wrapper.Refrigerant(), nullptr);
    const double value = RefrigResult(c.Value(*wrapper.Refrigerant()));
    if (c.Expected == RefrigNA)
      EXPECT_EQ(value, RefrigNA);
    else
      EXPECT_NEAR(value, c.Expected, c.Tolerance * std::fabs(c.Expected));
  }
}

}  // namespace
}  // namespace quelvor
