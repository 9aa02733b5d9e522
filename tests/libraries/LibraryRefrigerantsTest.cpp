#include <gtest/gtest.h>

#include <cmath>

#include "libraries/CRefrigR404A.h"
#include "libraries/CRefrigR410A.h"
#include "libraries/ULibraryModel.h"
#include "refrigerant/data/CRefrigWrapper.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"
#include "tests/libraries/LibraryHarness.h"
#include "tests/refrigerant/ConsistencyHarness.h"

namespace quelvor {
namespace {

// The libraries' R410A with its diagonal interaction coefficients at 0.
class R410AWithZeroDiagonal : public library::TRefrigR410A {
 public:
  R410AWithZeroDiagonal() {
    for (int i = 1; i <= MaxComponents; ++i) Kij[i][i] = 0;
  }
};

TEST(LibraryR410A, ConstantsAreTheComponentMeans) {
  library::TRefrigR410A r;
  EXPECT_EQ(r.GetInternalNumber(), 21);
  EXPECT_EQ(r.GetRNumber(), "R410A");
  EXPECT_EQ(r.GetFormula(), "R32/125 (50/50)");
  EXPECT_EQ(r.GetGroup(), 38);
  EXPECT_EQ(r.GetComponentCount(), 2);
  EXPECT_EQ(r.GetMaxPressure(), 20000000);
  EXPECT_NEAR(r.GetMolarMass(), 72.583, 1e-3);
  EXPECT_NEAR(r.GetCriticalTemperature(), 347.82, 0.01);
  EXPECT_NEAR(r.GetCriticalPressure(), 5173703, 1);
  EXPECT_NEAR(r.GetCriticalVolume(), 0.0016227, 1e-7);
  const TComposition w = r.GetMassFractions();
  EXPECT_NEAR(w[1], 0.5, 1e-4);
  EXPECT_NEAR(w[2], 0.5, 1e-4);
  EXPECT_EQ(w[3], 0);
}

TEST(LibraryR410A, ZeotropicSaturation) {
  library::TRefrigR410A r;
  const double T = 273.15;
  const double Pb = r.BubblePressure(T);
  const double Pd = r.DewPressure(T);
  ASSERT_FALSE(IsNA(Pb));
  ASSERT_FALSE(IsNA(Pd));
  EXPECT_GT(Pb, Pd);
  // Near the published 0 degC saturation pressure of the blend (about 8 bar).
  EXPECT_NEAR(Pb, 8e5, 0.1e6);
  const double P = 1e6;
  EXPECT_GT(r.DewTemperature(P, -1), r.BubbleTemperature(P, -1));
  // A two-phase round trip on the Patel-Teja equation.
  const double h = r.TwoPhaseEnthalpy(P, 0.5, -1);
  EXPECT_NEAR(r.QualityFromPH(P, h, -1).x, 0.5, 0.001);

  // The diagonal interaction coefficients of 1 change nothing.
  R410AWithZeroDiagonal zeroed;
  EXPECT_EQ(zeroed.DewPressure(T), Pd);
  EXPECT_EQ(zeroed.Enthalpy(true, 300, 0.05), r.Enthalpy(true, 300, 0.05));
  EXPECT_EQ(zeroed.MixtureASlope(r.GetComposition(), 2, 300), r.MixtureASlope(r.GetComposition(), 2, 300));
}

TEST(LibraryR410A, PatelTejaIsThermodynamicallyConsistent) {
  library::TRefrigR410A r;
  const double h = 1e-4;
  for (int i = 1; i <= 2; ++i)
    EXPECT_NEAR(r.AlphaSlope(i, 280), (r.Alpha(i, 280 + h) - r.Alpha(i, 280 - h)) / (2 * h), 1e-8);
  for (const consistency::TVState& state : {consistency::TVState{300, 0.05}, consistency::TVState{250, 0.0009}}) {
    EXPECT_TRUE(consistency::MaxwellRelation(r, state.T, state.v));
    EXPECT_TRUE(consistency::EnergyIdentity(r, state.T, state.v));
    EXPECT_TRUE(consistency::HeatCapacityIdentity(r, state.T, state.v));
    EXPECT_TRUE(consistency::ResidualEnergy(r, state.T, state.v, 1e-3));
  }
  // The ideal-gas heat capacity of the blend at a nearly ideal state.
  const double T = 350;
  auto cp = [T](double c3, double c4, double c5) { return c3 + c4 * T + c5 * T * T; };
  const double cpMolar = 0.69764603313 * cp(29.212743, 0.01929029, 8.914286e-05) +
                         0.30235396687 * cp(22.65024, 0.2956679, -0.0001694896);
  EXPECT_NEAR(r.Cp(T, 100, -1), 1000 * cpMolar / r.GetMolarMass(), 0.5);
}

TEST(LibraryR410A, NoTransportProperties) {
  library::TRefrigR410A r;
  EXPECT_EQ(r.VaporViscosity(300, 1e5), RefrigNA);
  EXPECT_EQ(r.VaporConductivity(300, 1e5), RefrigNA);
  EXPECT_EQ(r.SatLiquidViscosity(260), RefrigNA);
  EXPECT_EQ(r.SatLiquidConductivity(260), RefrigNA);
}

TEST(LibraryR404A, CurveFitsReplaceTheModel) {
  library::TRefrigR404A lib;
  TRefrigR404A main;
  const double T = 273.15;
  EXPECT_NEAR(lib.DewPressure(T), 601003, 1);
  EXPECT_NEAR(lib.SatLiquidEnthalpy(T, -1), 199993, 1);
  // Unchanged from the main program's class: bubble pressure and transport.
  EXPECT_EQ(lib.BubblePressure(T), main.BubblePressure(T));
  EXPECT_EQ(lib.SatLiquidViscosity(T), main.SatLiquidViscosity(T));
  // The saturated-liquid volume is the mixture model's, not the density series.
  EXPECT_DOUBLE_EQ(lib.SatLiquidVolume(T), lib.LiquidVolume(T, lib.BubblePressure(T), -1));
  EXPECT_NE(lib.SatLiquidVolume(T), main.SatLiquidVolume(T));
  // The bubble-temperature series inverts the bubble pressure closely.
  EXPECT_NEAR(lib.BubbleTemperature(lib.BubblePressure(250), -1), 250, 0.5);

  // Vapour fits: volume, enthalpy and entropy of a superheated state, and the
  // state from (P, s) goes back to it.
  const double Tv = 300, P = 3e5;
  const double v = lib.Volume(true, Tv, P, -1);
  EXPECT_NEAR(v, main.Volume(true, Tv, P, -1), 0.02 * v);
  const double s = lib.Entropy(true, Tv, v);
  const TStateTV state = lib.StateFromPS(s, P, true, -1, -1);
  EXPECT_NEAR(state.T, Tv, 1);
  EXPECT_DOUBLE_EQ(state.v, lib.Volume(true, state.T, P, -1));
  // The fits carry no reference-state offsets.
  lib.SetHOffset(5000);
  lib.SetSOffset(50);
  EXPECT_EQ(lib.Enthalpy(true, Tv, v), library::TRefrigR404A().Enthalpy(true, Tv, v));
  EXPECT_EQ(lib.Entropy(true, Tv, v), s);
  EXPECT_EQ(lib.StateFromPS(-1, P, true, -1, -1).T, RefrigNA);
}

// The libraries' factory: numbers 17 and 21 are the libraries' classes, every
// other number the main program's, and the main program's factory is untouched.
TEST(LibraryRefrigerantFactory, CreatesTheLibrariesR404AAndR410A) {
  TRefrigerantWrapper lib(LibraryRefrigerantFactory());
  TRefrigerantWrapper main;
  const double T = 273.15;

  lib.SetRNumber("R410A");
  ASSERT_EQ(lib.GetInternalNumber(), 21);
  ASSERT_NE(dynamic_cast<library::TRefrigR410A*>(lib.Refrigerant()), nullptr);
  EXPECT_EQ(lib.FluidGroup(21), 38);
  EXPECT_EQ(lib.Refrigerant()->GetComponentCount(), 2);
  EXPECT_NEAR(lib.GetCriticalTemperature(), 347.82, 0.01);
  EXPECT_NEAR(lib.Refrigerant()->GetCriticalPressure(), 5173703, 1);
  EXPECT_GT(lib.BubblePressure(T), lib.Refrigerant()->DewPressure(T));
  EXPECT_EQ(lib.SatLiquidViscosity(T, -1), RefrigNA);

  lib.SetRNumber("R404A");
  ASSERT_EQ(lib.GetInternalNumber(), 17);
  ASSERT_NE(dynamic_cast<library::TRefrigR404A*>(lib.Refrigerant()), nullptr);
  EXPECT_NEAR(lib.Refrigerant()->DewPressure(T), 601003, 1);
  EXPECT_NEAR(lib.Refrigerant()->SatLiquidEnthalpy(T, -1), 199993, 1);

  main.SetRNumber("R404A");
  EXPECT_NEAR(main.Refrigerant()->DewPressure(T), 602806, 1);
  EXPECT_EQ(lib.BubblePressure(T), main.BubblePressure(T));
  main.SetRNumber("R410A");
  EXPECT_EQ(dynamic_cast<library::TRefrigR410A*>(main.Refrigerant()), nullptr);
  EXPECT_EQ(main.FluidGroup(21), 102);

  // Every other number creates the same class in both.
  for (int n = 1; n <= BuiltInRefrigerantCount; ++n) {
    if (n == 17 || n == 21) continue;
    EXPECT_EQ(lib.FluidRNumber(n), main.FluidRNumber(n)) << n;
    EXPECT_EQ(typeid(*LibraryRefrigerantFactory().Create(n)), typeid(*CreateBuiltInRefrigerant(n))) << n;
  }
}

// The model both shipped libraries run on gives carbon dioxide a wrapper on
// the libraries' factory.
TEST(LibraryRefrigerantFactory, IsTheOneOfTheLibrariesCarbonDioxide) {
  LibraryModel& model = testing::ReferenceModel();
  model.SelectFluid(model.Catalogue().Registry().FluidIndexByName("ASHRAE, Carbon dioxide"));
  auto* co2 = dynamic_cast<TvlkQuelvorRefrig*>(model.SelectedFluid());
  ASSERT_NE(co2, nullptr);
  EXPECT_EQ(co2->Wrapper.GetInternalNumber(), 11);
  EXPECT_EQ(co2->Wrapper.FluidGroup(21), 38);
  co2->Wrapper.SetRNumber("R410A");
  EXPECT_NE(dynamic_cast<library::TRefrigR410A*>(co2->Wrapper.Refrigerant()), nullptr);
  co2->Wrapper.SetRNumber("R744");
  model.SelectFluid(0);
}

}  // namespace
}  // namespace quelvor
