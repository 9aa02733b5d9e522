/*
 * Tests TRefProp, the adapter to an external property library, against a fake dispatcher loaded
 * from FAKE_REFPROP_PATH. FakeDispatcher opens the same module, reads the fake's call count, last
 * text and last inputs, injects failures, and makes raw dispatcher calls. Those raw calls give the
 * expected molar values, which the tests then convert to SI. Further tests cover loader errors,
 * the exact set-up text, rejected names, kept results, failures returning RefrigNA, and reference
 * states. The last test switches TRefrigerantWrapper to the external fluid table and back.
 */
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "refrigerant/CRefProp.h"
#include "refrigerant/data/CRefrigWrapper.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

// The fake dispatcher's test controls, reached through the same loaded module.
struct FakeDispatcher {
  // RTLD_NOW resolves every symbol at load. Opening the path TRefProp also loads yields the same
  // module, so the counters seen here are the ones its calls update.
  void* handle = dlopen(FAKE_REFPROP_PATH, RTLD_NOW);
  int Calls() const { return Fn<int (*)()>("FakeRefPropCalls")(); }
  std::string LastText() const { return Fn<const char* (*)()>("FakeRefPropLastText")(); }
  std::vector<double> LastInputs() const {
    std::vector<double> inputs(100);
    // The fake writes up to 100 inputs and returns how many it wrote; the vector is shrunk to that
    // count.
    inputs.resize(static_cast<std::size_t>(Fn<int (*)(double*, int)>("FakeRefPropLastInputs")(inputs.data(), 100)));
    return inputs;
  }
  void FailOn(int selector) const { Fn<void (*)(int)>("FakeRefPropFailOn")(selector); }
  void Reset() const { Fn<void (*)()>("FakeRefPropReset")(); }
  // A raw dispatcher call, for the expected values in molar units.
  std::vector<double> Raw(std::vector<double> inputs) const {
    // 201 output slots. After the call the first slot is dropped, so the returned index 0 is the
    // first value written through the second output pointer.
    std::vector<double> out(201, 0);
    char text[256] = {};
    std::int32_t code = 0;
    auto count = static_cast<std::int32_t>(inputs.size());
    // Padded with zeros to 100 entries, while count keeps the real number.
    inputs.resize(100, 0);
    Fn<TRefP32Entry>("REFP32")(text, &code, &count, inputs.data(), &out[0], &out[1]);
    out.erase(out.begin());
    return out;
  }
  // Balances the dlopen in the member initializer.
  ~FakeDispatcher() { dlclose(handle); }

  template <typename F>
  F Fn(const char* name) const {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
};

class RefPropTest : public ::testing::Test {
 protected:
  // Resets counters and injected failures so each test starts from zero calls.
  void SetUp() override { fake.Reset(); }
  std::unique_ptr<TRefProp> Make(const std::string& name) {
    // The fluids directory ends in a backslash. A single empty component with fraction 0 plus a
    // name selects a fluid from the built-in table.
    return std::make_unique<TRefProp>(FAKE_REFPROP_PATH, "/opt/refprop/fluids\\", "hmx.bnc",
                                      std::vector<std::string>{""}, std::vector<double>{0}, name);
  }
  FakeDispatcher fake;
};

TEST_F(RefPropTest, MissingLibraryAndEntryPointRaiseTheirTexts) {
  const auto create = [](const std::string& path) {
    // Constructing is enough; every failure surfaces as an exception from the constructor.
    TRefProp r(path, "/f", "mix", {""}, {0}, "R717");
  };
  try {
    create("/nonexistent/RefPropDLL.dll");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error loading Refprop DLL!");
  }
  try {
    create(FAKE_REFPROP_WITHOUT_ENTRY_PATH);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error loading Refprop function!");
  }
  // A bare name is never handed to the loader's search path.
  EXPECT_THROW(create("RefPropDLL.dll"), std::runtime_error);
}

TEST_F(RefPropTest, SetUpTextForATableBlend) {
  const auto r = Make("r410a");
  // The name is matched without regard to case: "r410a" finds R410A.
  EXPECT_EQ(r->GetInternalNumber(), 1051);
  EXPECT_EQ(r->GetRNumber(), "R410A");
  EXPECT_EQ(r->GetFullName(), "R410A, R32/125 (50/50), R410A");
  EXPECT_EQ(r->GetComponentCount(), 2);
  // The constructor's calls: set-up, mole fractions, reference state, critical point, limits.
  EXPECT_EQ(fake.Calls(), 5);
  EXPECT_EQ(r->GetCriticalTemperature(), 400);
  EXPECT_EQ(r->GetCriticalPressure(), 5000000);
  EXPECT_EQ(r->GetTripleTemperature(), 150);
  EXPECT_EQ(r->GetMaxPressure(), 20000000);
  // Mass fractions 0.5/0.5 of molar masses 40 and 50 give mole fractions 5/9 and 4/9.
  EXPECT_NEAR(r->GetMolarMass(), 1 / (0.5 / 40 + 0.5 / 50), 1e-12);
  const TComposition mass = r->GetMassFractions();
  EXPECT_NEAR(mass[1], 0.5, 1e-12);
  EXPECT_NEAR(mass[2], 0.5, 1e-12);
}

TEST_F(RefPropTest, SetUpTextIsExact) {
  const auto table = Make("R410A");
  // The text stays in the buffer for every later call of the construction.
  EXPECT_EQ(fake.LastText(), "/opt/refprop/fluids\\|hmx.bnc|R32.fld|R125.fld|");

  TRefProp blend(FAKE_REFPROP_PATH, "/opt/refprop/fluids", "hmx.bnc", {"R32.fld", "R125.fld"}, {0.5, 0.5}, "");
  // Explicit components without a name get internal number 1000 and generic names.
  EXPECT_EQ(blend.GetInternalNumber(), 1000);
  EXPECT_EQ(blend.GetRNumber(), "COMP1,COMP2");
  EXPECT_EQ(blend.GetFullName(), "Component number 1,Component number 2");
  EXPECT_EQ(blend.GetGroup(), 0);
  EXPECT_EQ(blend.GetFormula(), "");
}

TEST_F(RefPropTest, HostileNamesAreRejected) {
  using Names = std::vector<std::string>;
  // Rejected inputs: a "|" in a component or in the directory, a NUL inside the mix-file name, an
  // overlong directory, and an unknown table name.
  EXPECT_THROW(TRefProp(FAKE_REFPROP_PATH, "/f", "mix", Names{"R32.fld|evil"}, {1}, ""), std::invalid_argument);
  EXPECT_THROW(TRefProp(FAKE_REFPROP_PATH, "/f|x", "mix", Names{"R32.fld"}, {1}, ""), std::invalid_argument);
  EXPECT_THROW(TRefProp(FAKE_REFPROP_PATH, "/f", std::string("mi\0x", 4), Names{"R32.fld"}, {1}, ""),
               std::invalid_argument);
  EXPECT_THROW(TRefProp(FAKE_REFPROP_PATH, "/" + std::string(250, 'a'), "mix", Names{"R32.fld"}, {1}, ""),
               std::invalid_argument);
  EXPECT_THROW(Make("R9999"), std::invalid_argument);
}

TEST_F(RefPropTest, ValuesAreConvertedToSI) {
  const auto r = Make("R744");  // pure toy fluid, M = 40 g/mol
  const double M = r->GetMolarMass();
  ASSERT_NEAR(M, 40, 1e-12);
  const double T = 300;
  // The raw saturation request at T. The adapter multiplies pressure by 1000, divides molar volume
  // by M, and multiplies molar enthalpy by 1000/M.
  const auto sat = fake.Raw({6, T, 1});
  const int n = 1;
  EXPECT_NEAR(r->DewPressure(T), 1000 * sat[31 + 2 * n], 1e-6);
  EXPECT_NEAR(r->SatVaporVolume(T, -1), sat[33 + 2 * n] / M, 1e-12);
  EXPECT_NEAR(r->SatVaporEnthalpy(T, -1), sat[35 + 2 * n] * 1000 / M, 1e-6);
  EXPECT_NEAR(r->SatLiquidVolume(T), sat[18 + n] / M, 1e-12);
  // The latent heat is the vapour enthalpy minus the liquid enthalpy from the same saturation
  // record.
  EXPECT_NEAR(r->LatentHeat(T), (sat[35 + 2 * n] - sat[20 + n]) * 1000 / M, 1e-6);

  const double P = 100000;  // vapour at 300 K
  // The flash request takes the pressure divided by 1000.
  const auto flash = fake.Raw({1, T, P / 1000, 1});
  EXPECT_NEAR(r->Volume(true, T, P, -1), flash[3] / M, 1e-12);
  EXPECT_NEAR(r->EnthalpyPT(true, T, P, -1), flash[5] * 1000 / M, 1e-6);
  EXPECT_NEAR(r->SpeedOfSound(T, 0, P), flash[9], 1e-9);
  EXPECT_NEAR(r->Cp(T, P, -1), flash[8] * 1000 / M, 1e-6);

  const double v = flash[3] / M;
  // Transport properties are requested at molar density 1 / (v · M). Viscosity is divided by 1e6;
  // conductivity is used as returned.
  const auto transport = fake.Raw({9, T, 1 / (v * M), 1});
  EXPECT_NEAR(r->VaporViscosity(T, P), transport[0] / 1e6, 1e-15);
  EXPECT_NEAR(r->VaporConductivity(T, P), transport[1], 1e-12);
  // Pressure inverts Volume at the same state.
  EXPECT_NEAR(r->Pressure(true, T, v), P, 1e-6);

  // The dew-line slope against the outside library's own Clausius-Clapeyron value.
  const auto slope = fake.Raw({33, T, 0, 1});
  EXPECT_NEAR(r->DewPressureSlope(T), 1000 * slope[0], 1e-3 * 1000 * slope[0]);
  // cp of the saturated liquid comes from a liquid-phase flash at the bubble point.
  const auto liquid = fake.Raw({25, T, sat[16 + n], 1, 1, 0, 0});
  EXPECT_NEAR(r->SatLiquidCp(T, -1), liquid[8] * 1000 / M, 1e-6);
}

TEST_F(RefPropTest, RepeatedRequestsAreServedFromTheRecords) {
  const auto r = Make("R744");
  const int before = fake.Calls();
  const double P = r->DewPressure(280);
  // The first DewPressure costs one call. Repeating it and asking SatLiquidVolume at 280 K reuse
  // that record.
  EXPECT_EQ(fake.Calls(), before + 1);
  EXPECT_EQ(r->DewPressure(280), P);
  EXPECT_EQ(r->SatLiquidVolume(280), r->SatLiquidVolume(280));
  EXPECT_EQ(fake.Calls(), before + 1);
  // A request at a pressure is a different request, even when it names the same state.
  r->DewTemperature(P, -1);
  // The same state asked by pressure is a new request and costs a call.
  EXPECT_EQ(fake.Calls(), before + 2);
  // A liquid-phase and a vapour-phase flash at one state are two requests.
  r->Cp(280, 50000, -1);
  r->SatLiquidCp(280, -1);
  const int afterFlashes = fake.Calls();
  r->Cp(280, 50000, -1);
  // The repeated Cp costs one call, because the liquid-phase flash between is a different request.
  EXPECT_EQ(fake.Calls(), afterFlashes + 1);
  r->SetUseCache(false);
  r->DewPressure(280);
  // With the cache off, a request already made is sent again.
  EXPECT_EQ(fake.Calls(), afterFlashes + 2);
}

TEST_F(RefPropTest, FailedCallsGiveNotAvailable) {
  const auto r = Make("R744");
  // The selector makes the fake fail that request. DewPressure and SatLiquidViscosity then both
  // give RefrigNA, as do the flash, quality and mass-fraction requests for their selectors.
  fake.FailOn(6);
  EXPECT_EQ(r->DewPressure(250), RefrigNA);
  EXPECT_EQ(r->SatLiquidViscosity(250), RefrigNA);
  fake.FailOn(1);
  EXPECT_EQ(r->Volume(true, 300, 100000, -1), RefrigNA);
  fake.FailOn(29);
  EXPECT_EQ(r->QualityFromTP(300, 100000), RefrigNA);
  fake.FailOn(19);
  EXPECT_EQ(r->GetMassFractions()[1], RefrigNA);
}

TEST_F(RefPropTest, ReferenceStates) {
  const auto r = Make("R744");
  const int before = fake.Calls();
  TReferenceState ref{};
  ref.Kind = TReferenceStateKind::rsStatePoint;
  ref.TRef = 300;
  ref.PRef = -1;
  r->SetReferenceState(ref);
  // With PRef = −1 the reference state is only stored, and no call is made.
  EXPECT_EQ(fake.Calls(), before);  // stored, no call
  EXPECT_EQ(r->GetReferenceState().TRef, 300);
  ref.PRef = 100000;
  ref.HRef = 500000;
  r->SetReferenceState(ref);
  const auto inputs = fake.LastInputs();
  ASSERT_GE(inputs.size(), 8u);
  EXPECT_EQ(inputs[0], 4);
  EXPECT_EQ(inputs[3], 100);
  // Inputs are P / 1000 = 100 and H · M / 1000 = 500000 · 40 / 1000 = 20000. The adapter's own
  // enthalpy offset stays 0.
  EXPECT_NEAR(inputs[4], 500000 * 40.0 / 1000, 1e-9);
  EXPECT_EQ(inputs[6], 1);
  EXPECT_EQ(inputs[7], 1);
  EXPECT_EQ(r->GetHOffset(), 0);
}

TEST_F(RefPropTest, QualityAndStates) {
  const auto r = Make("R744");
  const double P = r->DewPressure(280);
  const double hl = r->SatLiquidEnthalpy(280, -1);
  const double hg = r->SatVaporEnthalpy(280, -1);
  // The mean of the saturated enthalpies at the dew pressure gives quality 0.5 at 280 K.
  const TQualityAtT q = r->QualityFromPH(P, (hl + hg) / 2, -1);
  EXPECT_NEAR(q.T, 280, 1e-9);
  EXPECT_NEAR(q.x, 0.5, 1e-9);
  // 1000 J/kg above saturated vapour is superheated, so T lies above 280 K.
  const TStateTV state = r->StateFromPH(hg + 1000, P, true, -1, -1);
  EXPECT_GT(state.T, 280);
  EXPECT_NEAR(r->TwoPhaseEnthalpy(P, 0.5, 0), (hl + hg) / 2, 1e-6);
}

TEST_F(RefPropTest, WrapperSwitchesToTheRefPropTableAndBack) {
  const testing::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.File("refprop");
  std::filesystem::create_directories(folder);
  // The mix file must exist in the fluids folder.
  std::ofstream(folder / "hmx.bnc") << "mixture data\n";

  TRefrigerantWrapper w;
  int tableChanges = 0;
  w.OnFluidTableChange = [&](TRefrigerantWrapper&) { ++tableChanges; };
  w.SetRNumber("R22");
  w.SetPressureUnit(TPressureUnit::puBar);
  w.SetRefPropLibrary(FAKE_REFPROP_PATH);
  w.SetFluidsDir(folder.string());
  w.SetMixFile("hmx.bnc");
  w.SetRefProp(true);
  ASSERT_TRUE(w.GetRefProp());
  EXPECT_EQ(tableChanges, 1);
  EXPECT_EQ(w.FluidCount(), 63);
  // Switching reports one table change, lists 63 fluids, leaves no refrigerant selected, and
  // resets the pressure unit to the default even though bar was set.
  EXPECT_EQ(w.GetInternalNumber(), RefrigNANumber) << "a switch leaves no refrigerant";
  EXPECT_EQ(w.GetPressureUnit(), TPressureUnit{}) << "and SI units";
  EXPECT_EQ(w.FluidRNumber(33), "Rc318");
  EXPECT_EQ(w.FluidFormula(27), "");
  // FluidOrder maps display position 1 to a table index whose name is R11.
  EXPECT_EQ(w.FluidRNumber(w.FluidOrder(1)), "R11");

  w.SetRNumber("r744");
  EXPECT_EQ(w.GetInternalNumber(), 1003);
  EXPECT_EQ(w.GetFullName(), "R744, CO2, Carbon dioxide");
  // A backslash is appended to the folder before the first "|".
  EXPECT_EQ(fake.LastText().substr(0, folder.string().size() + 2), folder.string() + "\\|");
  const double P = w.BubblePressure(280);
  EXPECT_GT(P, 0);
  // The wrapper's value comes straight from the refrigerant it holds.
  EXPECT_NEAR(P, w.Refrigerant()->BubblePressure(280), 1e-9);

  w.SetRefProp(false);
  EXPECT_FALSE(w.GetRefProp());
  EXPECT_EQ(tableChanges, 2);
  // Back on the built-in table: 47 fluids, and R744 is number 11 again.
  EXPECT_EQ(w.FluidCount(), 47);
  w.SetRNumber("R744");
  EXPECT_EQ(w.GetInternalNumber(), 11);

  // A dispatcher that cannot be loaded: the error reaches the caller, and no refrigerant is held.
  w.SetRefPropLibrary("/nonexistent/RefPropDLL.dll");
  w.SetRefProp(true);
  // Enabling the unloadable library does not throw by itself. Selecting a refrigerant throws, and
  // afterwards none is held.
  EXPECT_THROW(w.SetRNumber("R717"), std::runtime_error);
  EXPECT_EQ(w.GetInternalNumber(), RefrigNANumber);
}

}  // namespace
}  // namespace quelvor
