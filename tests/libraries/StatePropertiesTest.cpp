// The property exports of QuelvorEqns take a path of their own for each fluid
// kind; whatever the path, a host gets the fluid getter's answer: bit for bit
// in the library's own units, within the conversion's 2 ulp in others.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFit.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkFileUtil.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// A brine whose equations take volume %: its mass % comes through the
// mass-to-volume fit, the other way round from the shipped solutions.
const char* const kVolumeBrine = R"([General]
FluidName=Test brine
TradeName=QvVolume 25
PureFluid=0
ConcUnit=1
[Rho]
NumFitParams=6
NumIndependent=2
Indep_1_min=-25
Indep_1_mean=5
Indep_1_max=35
Indep_2_min=12
Indep_2_mean=30
Indep_2_max=48
A_1=1060
A_2=2.0
A_3=-0.3
A_4=-0.01
A_5=0.0005
A_6=-0.001
iMax=2
jMax=2
ijMax=2
[Cp]
NumFitParams=3
NumIndependent=2
Indep_1_min=-25
Indep_1_mean=5
Indep_1_max=35
Indep_2_min=12
Indep_2_mean=30
Indep_2_max=48
A_1=3500
A_2=-12
A_3=2.5
iMax=1
jMax=1
ijMax=1
[Cond]
NumFitParams=3
NumIndependent=2
Indep_1_min=-25
Indep_1_mean=5
Indep_1_max=35
Indep_2_min=12
Indep_2_mean=30
Indep_2_max=48
A_1=0.45
A_2=-0.002
A_3=0.001
iMax=1
jMax=1
ijMax=1
[Mu]
NumFitParams=3
NumIndependent=2
Indep_1_min=-25
Indep_1_mean=5
Indep_1_max=35
Indep_2_min=12
Indep_2_mean=30
Indep_2_max=48
A_1=1.1
A_2=0.03
A_3=-0.03
iMax=1
jMax=1
ijMax=1
[Tf]
NumFitParams=3
NumIndependent=1
Indep_1_min=12
Indep_1_mean=30
Indep_1_max=48
A_1=-15
A_2=-0.9
A_3=-0.012
[Mass]
NumFitParams=2
NumIndependent=1
Indep_1_min=13
Indep_1_mean=32
Indep_1_max=51
A_1=30
A_2=0.94
[Vol]
NumFitParams=2
NumIndependent=1
Indep_1_min=12
Indep_1_mean=30
Indep_1_max=48
A_1=32
A_2=1.0638
)";

// The shipped fluids, the fixture's (a solution and ready-mixed fit products)
// and the volume-based brine.
const fs::path& FluidsFixture() {
  static const TempFolder folder;
  static const bool written = [] {
    for (const fs::path& from : {kProgramDir / "Fluids", kFixtureFluids})
      for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().extension() == ".quelvorfit")
          fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    std::ofstream(folder.Path() / "zz-volume.quelvorfit", std::ios::binary) << kVolumeBrine;
    return true;
  }();
  (void)written;
  return folder.Path();
}

// A library unit index per quantity and the code the fluid takes for it.
struct UnitChoice {
  TFluidQuantity quantity;
  decltype(&::SetDensityUnit) (*setter)(const LoadedLibrary&);
  std::array<ConvTypeNumber, 5> codes;
};

#define SETTER(name) [](const LoadedLibrary& lib) { return QUELVOR_EQNS(lib, name); }
const UnitChoice kUnits[] = {
    {TFluidQuantity::Temperature, SETTER(SetTemperatureUnit), {cuCelsius, cuKelvin, cuFahrenheit, cuRankine}},
    {TFluidQuantity::Density, SETTER(SetDensityUnit),
     {cuKilogramPerCubicMeter, cuKilogramPerLiter, cuGramPerLiter, cuPoundPerCubicFoot, cuPoundPerCubicInch}},
    {TFluidQuantity::SpecificHeat, SETTER(SetSpecificHeatUnit),
     {cuKilojoulePerKilogramKelvin, cuJoulePerKilogramKelvin, cuBtuPerPoundFahrenheit, cuBtuPerPoundRankine}},
    {TFluidQuantity::Conductivity, SETTER(SetConductivityUnit),
     {cuWattPerMeterKelvin, cuBtuPerHourFootFahrenheit, cuBtuInchPerHourSquareFootFahrenheit,
      cuBtuInchPerSecondSquareFootFahrenheit}},
    {TFluidQuantity::DynamicViscosity, SETTER(SetDynamicViscosityUnit),
     {cuCentipoise, cuPoise, cuPascalSecond, cuPoundPerFootSecond, cuPoundPerFootHour}},
    {TFluidQuantity::KinematicViscosity, SETTER(SetKinematicViscosityUnit),
     {cuCentistokes, cuStokes, cuMeterSquaredPerSecond, cuSquareFootPerSecond, cuSquareFootPerHour}},
};
#undef SETTER

// Unit indexes: temperature, then every property. The first is the
// library's own units, which a call passes untouched.
constexpr std::pair<int32_t, int32_t> kUnitSets[] = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 1}};

// A fresh instance of a catalogue entry as the getters' reference: a fit
// fluid read from its file, a built-in from its class.
std::unique_ptr<TvlkQuelvorFluid> OwnFluid(const std::string& tradeName) {
  static const std::map<std::string, fs::path> files = [] {
    std::map<std::string, fs::path> found;
    for (const auto& entry : fs::directory_iterator(FluidsFixture())) {
      TvlkQuelvorFit fit;
      fit.SetFileName(Utf8FromPath(entry.path()));
      found.emplace(fit.TradeName, entry.path());
    }
    return found;
  }();
  if (const auto file = files.find(tradeName); file != files.end()) {
    auto fit = std::make_unique<TvlkQuelvorFit>();
    fit->SetFileName(Utf8FromPath(file->second));
    return fit;
  }
  const TFluidsList& registry = ReferenceModel().Catalogue().Registry();
  const int number = registry.FluidIndexByName(tradeName);
  return number >= 0 ? registry.Entry(number).FluidClass() : nullptr;
}

// The getter answers an export must give, exports and getters side by side.
struct PropertyPair {
  const char* name;
  double (*call)(const LoadedLibrary&, double T, double X);
  double (*own)(TvlkQuelvorFluid&, double T, double X);
};

#define TX_PAIR(name) \
  {#name, [](const LoadedLibrary& lib, double T, double X) { return QUELVOR_EQNS(lib, name)(T, X); }, \
   [](TvlkQuelvorFluid& f, double T, double X) { return f.name(T, X); }}
#define T_PAIR(name) \
  {#name, [](const LoadedLibrary& lib, double T, double) { return QUELVOR_EQNS(lib, name)(T); }, \
   [](TvlkQuelvorFluid& f, double T, double) { return f.name(T); }}
const PropertyPair kProperties[] = {TX_PAIR(RhoTX), TX_PAIR(CpTX), TX_PAIR(CondTX), TX_PAIR(MuTX), TX_PAIR(NuTX),
                                    T_PAIR(RhoT),   T_PAIR(CpT),   T_PAIR(CondT),   T_PAIR(MuT),   T_PAIR(NuT)};
#undef TX_PAIR
#undef T_PAIR

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value and its neighbours on both sides.
void AddAround(std::vector<double>& values, double value) {
  if (IsNA(value)) return;
  values.insert(values.end(), {std::nextafter(value, -kInf), value, std::nextafter(value, kInf)});
}

// Concentrations (the host's base) and temperatures (the host's unit) where
// a path could part from the getter: the ends of the ranges and the freezing
// curve to the last double, the middle, and what is not available.
std::vector<double> Concentrations(TvlkQuelvorFluid& own) {
  std::vector<double> values{kNaN, -kInf, kInf, NAValue, -1e31, 1e300};
  double lo = NAValue, hi = NAValue;
  own.XMinMax(lo, hi);
  AddAround(values, lo);
  AddAround(values, hi);
  if (!IsNA(lo) && !IsNA(hi)) values.push_back((lo + hi) / 2);
  return values;
}

std::vector<double> Temperatures(TvlkQuelvorFluid& own, const std::vector<double>& concentrations) {
  std::vector<double> values{kNaN, -kInf, kInf, NAValue, -1e31, 1e6};
  double lo = NAValue, hi = NAValue;
  own.TMinMax(lo, hi);
  AddAround(values, lo);
  AddAround(values, hi);
  if (!IsNA(lo) && !IsNA(hi)) values.push_back((lo + hi) / 2);
  for (const double X : concentrations) AddAround(values, own.TFreezeX(X));
  return values;
}

std::string Hex(double value) {
  std::ostringstream text;
  text << std::hexfloat << value;
  return text.str();
}

// Every fluid kind (fit solutions in either equation base, fit and built-in
// ready-mixed products, Freezium, carbon dioxide, ice slurries) x the fluid's
// own base, mass and volume % x validation on and off x unit sets, at the
// edges of the valid area: the export's bits are the getter's (within 2 ulp
// where a unit is converted).
TEST(StateProperties, EveryKindBaseUnitAndValidationAnswersTheGettersBits) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, FluidsFixture());
  ReferenceModel();  // registers the units and the built-in fluids
  ASSERT_GE(QUELVOR_EQNS(lib, GetFluidNumber)("QvVolume 25"), 0);
  std::vector<std::string> differences;
  for (int32_t number = 0;; ++number) {
    QUELVOR_EQNS(lib, SetFluidNumber)(number);
    if (QUELVOR_EQNS(lib, GetFluidKind)() < 0) break;
    std::string tradeName(static_cast<std::size_t>(QUELVOR_EQNS(lib, GetTradeName)(nullptr)), '\0');
    QUELVOR_EQNS(lib, GetTradeName)(tradeName.data());
    for (const uint8_t base : {cbNone, cbMass, cbVolume}) {
      for (const bool validate : {true, false}) {
        for (const auto& [temperatureIndex, propertyIndex] : kUnitSets) {
          // The library gives the name as host text (Windows-1252 in the Windows build).
          // The getters in the host's units, and in °C with the host's other units.
          const std::unique_ptr<TvlkQuelvorFluid> own = OwnFluid(FromHostText(tradeName.c_str()));
          const std::unique_ptr<TvlkQuelvorFluid> inCelsius = OwnFluid(FromHostText(tradeName.c_str()));
          ASSERT_NE(own, nullptr) << tradeName;
          QUELVOR_EQNS(lib, SetFluidNumber)(number);
          QUELVOR_EQNS(lib, SetConcBase)(base);
          QUELVOR_EQNS(lib, SetValidate)(validate ? 1 : 0);
          for (TvlkQuelvorFluid* fluid : {own.get(), inCelsius.get()}) {
            if (base != cbNone) fluid->SetConcBase(static_cast<TConcBase>(base));
            fluid->Validate = validate;
          }
          for (const UnitChoice& unit : kUnits) {
            const int32_t index = unit.quantity == TFluidQuantity::Temperature ? temperatureIndex : propertyIndex;
            unit.setter(lib)(index);
            ASSERT_TRUE(own->SetUnit(unit.quantity, unit.codes[static_cast<std::size_t>(index)]));
            if (unit.quantity != TFluidQuantity::Temperature) {
              ASSERT_TRUE(inCelsius->SetUnit(unit.quantity, unit.codes[static_cast<std::size_t>(index)]));
            }
          }
          const ConvTypeNumber temperatureUnit = kUnits[0].codes[static_cast<std::size_t>(temperatureIndex)];
          // A call converts with one multiply-add: the getter's bits in the
          // library's own units, within 2 ulp of its conversion elsewhere.
          const std::uint64_t ulps = temperatureIndex == 0 && propertyIndex == 0 ? 0 : 2;
          const std::vector<double> concentrations = Concentrations(*own);
          for (const double T : Temperatures(*own, concentrations)) {
            for (const double X : concentrations) {
              for (const PropertyPair& property : kProperties) {
                const double expected =
                    temperatureIndex == 0
                        ? HostValue(PhysicalProperty(property.own(*own, T, X)))
                        : ConvertedAnswer(
                              temperatureUnit, T, [&](double Tc) { return property.own(*inCelsius, Tc, X); },
                              [&](double t) { return property.own(*own, t, X); });
                const double answered = property.call(lib, T, X);
                if (!WithinUlps(expected, answered, ulps) && differences.size() < 20)
                  differences.push_back(tradeName + " base " + std::to_string(base) + (validate ? "" : " unvalidated") +
                                        " units " + std::to_string(temperatureIndex) + "/" +
                                        std::to_string(propertyIndex) + " " + property.name + "(" + Hex(T) + ", " +
                                        Hex(X) + "): " + Hex(answered) + ", the getter " + Hex(expected));
              }
            }
          }
        }
      }
    }
  }
  std::string listed;
  for (const std::string& difference : differences) listed += difference + "\n";
  EXPECT_TRUE(differences.empty()) << listed;
}

// Every solution's state test near its freezing curve, in its own base and
// the other, validation on: concentrations across the range at 1/256 steps
// with their neighbouring doubles and at random; temperatures on the curve,
// a few doubles either side, and from a nanokelvin to kelvins above and
// below it, where a bound of the curve could decide in the getter's stead.
TEST(StateProperties, ASolutionsFreezingTestIsTheGettersAtAndNearTheCurve) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, FluidsFixture());
  ReferenceModel();
  std::mt19937_64 random(17);
  std::vector<std::string> differences;
  std::size_t compared = 0;
  for (int32_t number = 0;; ++number) {
    QUELVOR_EQNS(lib, SetFluidNumber)(number);
    const int32_t kind = QUELVOR_EQNS(lib, GetFluidKind)();
    if (kind < 0) break;
    if (kind != fkSolution) continue;
    std::string tradeName(static_cast<std::size_t>(QUELVOR_EQNS(lib, GetTradeName)(nullptr)), '\0');
    QUELVOR_EQNS(lib, GetTradeName)(tradeName.data());
    for (const uint8_t base : {cbMass, cbVolume}) {
      const std::unique_ptr<TvlkQuelvorFluid> own = OwnFluid(FromHostText(tradeName.c_str()));
      ASSERT_NE(own, nullptr) << tradeName;
      QUELVOR_EQNS(lib, SetFluidNumber)(number);
      QUELVOR_EQNS(lib, SetConcBase)(base);
      QUELVOR_EQNS(lib, SetValidate)(1);
      own->SetConcBase(static_cast<TConcBase>(base));
      own->Validate = true;
      double lo = NAValue, hi = NAValue;
      own->XMinMax(lo, hi);
      if (IsNA(lo) || IsNA(hi)) continue;
      std::vector<double> concentrations;
      for (int i = 0; i <= 256; ++i) AddAround(concentrations, lo + (hi - lo) * i / 256);
      std::uniform_real_distribution<double> anyX(lo, hi);
      for (int i = 0; i < 500; ++i) concentrations.push_back(anyX(random));
      for (const double X : concentrations) {
        const double curve = own->TFreezeX(X);
        if (IsNA(curve)) continue;
        std::vector<double> temperatures;
        double up = curve, down = curve;
        for (int i = 0; i < 4; ++i, up = std::nextafter(up, kInf), down = std::nextafter(down, -kInf))
          temperatures.insert(temperatures.end(), {up, down});
        for (const double step : {1e-9, 1e-6, 1e-3, 0.01, 0.1, 0.3, 1.0, 3.0})
          temperatures.insert(temperatures.end(), {curve + step, curve - step});
        for (const double T : temperatures) {
          const double expected = HostValue(PhysicalProperty(own->MuTX(T, X)));
          const double answered = QUELVOR_EQNS(lib, MuTX)(T, X);
          ++compared;
          if (std::memcmp(&expected, &answered, sizeof expected) != 0 && differences.size() < 20)
            differences.push_back(tradeName + " base " + std::to_string(base) + " MuTX(" + Hex(T) + ", " + Hex(X) +
                                  "): " + Hex(answered) + ", the getter " + Hex(expected));
        }
      }
    }
  }
  std::string listed;
  for (const std::string& difference : differences) listed += difference + "\n";
  EXPECT_TRUE(differences.empty()) << listed;
  EXPECT_GT(compared, 100000u);
}

}  // namespace
}  // namespace quelvor::testing
