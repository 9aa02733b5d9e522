// Answers a host can trust: outside a fluid's valid area, for a quantity a
// fluid does not have, and from a malformed fit file the libraries answer
// not-available instead of a plausible or absurd number; carbon dioxide's
// density and enthalpy differences are the physical ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// The fluids folder beside the program, whose fit files the fixture copies before adding the test
// files.
const fs::path kShippedFluids = kProgramDir / "Fluids";

// Density, specific heat, conductivity and viscosity of a test brine in
// temperature (-20..40 °C) and mass % (10..50).
std::string PropertySection(const char* name, const char* a1, const char* a3 = "-0.01") {
  // Builds one fit section with six coefficients over temperature -20..40 with mean 10 and
  // concentration 10..50 with mean 30; only A_1 and A_3 vary by caller, so a3 = "nan" gives the
  // NaN Brine its unreadable density coefficient.
  return std::string("[") + name +
         "]\nNumFitParams=6\nNumIndependent=2\nIndep_1_min=-20\nIndep_1_mean=10\nIndep_1_max=40\n"
         "Indep_2_min=10\nIndep_2_mean=30\nIndep_2_max=50\nA_1=" +
         a1 + "\nA_2=0.003\nA_3=" + a3 + "\nA_4=-0.0004\nA_5=0.00001\nA_6=-0.00002\niMax=2\njMax=2\nijMax=2\n";
}

// A General section for a solution, PureFluid=0 and ConcUnit=0, with the given trade name; the
// nameless file writes its own General section without this line.
std::string General(const std::string& tradeName) {
  return "[General]\nFluidName=Test brine\nTradeName=" + tradeName + "\nPureFluid=0\nConcUnit=0\n";
}

// The shipped fluids plus files that are no fluid or lack a property.
const fs::path& FluidsFixture() {
  // Both statics are built on the first call only, so the folder and its files are made once per
  // test process; copy_file with default options fails on a target that already exists, which a
  // second pass would meet.
  static const TempFolder folder;
  static const bool written = [] {
    // Only .quelvorfit files are copied; anything else in the shipped folder stays out of the
    // fixture.
    for (const auto& entry : fs::directory_iterator(kShippedFluids))
      if (entry.path().extension() == ".quelvorfit")
        fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    // Binary mode writes the text byte for byte, with no newline translation on Windows, so each
    // file holds exactly the string given.
    const auto write = [](const char* name, const std::string& text) {
      std::ofstream(folder.Path() / name, std::ios::binary) << text;
    };
    // Specific heat, conductivity and viscosity are shared by the malformed files, so in each of
    // them only the density section, or its absence, differs.
    const std::string properties = PropertySection("Cp", "3500") + PropertySection("Cond", "0.45") +
                                   PropertySection("Mu", "1.2");
    // The length is passed because the literal holds zero bytes; construction from a bare pointer
    // would stop at the first of them.
    write("zz-a-binary.quelvorfit", std::string("\x00\x01\xFF\xFE[\x00]\x7F=\x00\x9C", 11));
    // Cut off after the fourth of six density coefficients.
    write("zz-b-cut.quelvorfit", General("Cut Short") + properties +
                                     "[Rho]\nNumFitParams=6\nNumIndependent=2\nIndep_1_min=-20\nIndep_1_mean=10\n"
                                     "Indep_1_max=40\nIndep_2_min=10\nIndep_2_mean=30\nIndep_2_max=50\n"
                                     "iMax=2\njMax=2\nijMax=2\nA_1=1100\nA_2=3.0\nA_3=-0.01\nA_4=-0.4\n");
    // An empty file, next to the binary one, must not become a fluid either.
    write("zz-c-empty.quelvorfit", "");
    // A file with a fluid name but no TradeName line; MalformedFitFilesAreNoFluids checks that no
    // empty name reaches either library's list.
    write("zz-d-nameless.quelvorfit", "[General]\nFluidName=Test brine\n" + PropertySection("Rho", "1100"));
    // The nan in density's A_3 must make density not available, with or without validation, while
    // the file's other properties still answer.
    write("zz-e-nan.quelvorfit", General("NaN Brine") + PropertySection("Rho", "1100", "nan") + properties);
    // Complete property fits but no freezing section: the kNoFreeze cases expect no freezing point
    // or concentration, and a valid range from the fits' -20 to 40.
    write("zz-f-no-freeze.quelvorfit", General("No Freezing Data") + PropertySection("Rho", "1100") + properties);
    return true;
  }();
  (void)written;
  // Every later call returns the same folder without writing again.
  return folder.Path();
}

// A NaN is never equal to NAValue, so EachFaultCaseAnswersItsSoundValue's first branch never takes
// it and its std::isnan branch reads it as "any finite, available number".
constexpr double kFinite = std::numeric_limits<double>::quiet_NaN();  // any available value

// The exports are public: the table's rows call them.
class TrustworthyAnswers : public ::testing::Test {
 public:
  // Each test gets its own loaded library, reading the fixture folder rather than the shipped one.
  TrustworthyAnswers() : lib_(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, FluidsFixture()) {}

  // fn is QUELVOR_EQNS(lib_, name): the export as its header declares it.
  template <typename Export, typename... Args>
  static double Call(Export* fn, Args... args) {
    // Every argument is cast to double, so an integer in the table, such as the 0 of CALL(RhoTX,
    // 0, 1.5), reaches the export as 0.0.
    return fn(static_cast<double>(args)...);
  }
  static std::pair<double, double> Range(decltype(&::TMinMax) fn) {
    // The export writes the two bounds through the pointers; the pair returns them as (minimum,
    // maximum).
    double lo = 0, hi = 0;
    fn(&lo, &hi);
    return {lo, hi};
  }
  static std::pair<double, double> RangeAt(decltype(&::TMinMaxX) fn, double at) {
    // Like Range, but for a bound that depends on one argument, a concentration for TMinMaxX or a
    // temperature for XMinMaxT.
    double lo = 0, hi = 0;
    fn(at, &lo, &hi);
    return {lo, hi};
  }
  // EachFaultCaseAnswersItsSoundValue asserts the answer is not negative before selecting the
  // fluid.
  int32_t Number(const char* tradeName) const { return QUELVOR_EQNS(lib_, GetFluidNumber)(tradeName); }
  const TrustworthyAnswers& InVolume() const {
    // Sets the library's concentration base to 2 and returns the fixture, so a range call can
    // chain on it as VOLUME_RANGE_LO and VOLUME_RANGE_HI do.
    QUELVOR_EQNS(lib_, SetConcBase)(2);
    return *this;
  }
  void Select(int32_t number, bool validate) const {
    // The fluid is selected before validation is set; every row and sweep step calls this, so no
    // choice is carried over from the one before.
    QUELVOR_EQNS(lib_, SetFluidNumber)(number);
    QUELVOR_EQNS(lib_, SetValidate)(validate ? 1 : 0);
  }
  std::string TradeNames() const {
    auto* fn = QUELVOR_EQNS(lib_, GetTradeNames);
    // Called with nullptr the export answers the list's length; the string is sized to that and
    // the second call fills it.
    std::string text(static_cast<std::size_t>(fn(nullptr)), '\0');
    fn(text.data());
    return text;
  }

  // Public so that the table's lambdas, which live outside the class, reach it as e.lib_ through
  // EXPORT.
  LoadedLibrary lib_;
};

// One row of the table: the trade name to select, whether validation is on, a description for the
// failure trace, the call to make, and what must come back.
struct Case {
  const char* fluid;
  bool validate;
  const char* what;
  std::function<double(const TrustworthyAnswers&)> call;
  // With a value, tolerance is the absolute distance EXPECT_NEAR allows; for NAValue and kFinite
  // it is not read.
  double expected;  // NAValue, kFinite or a value
  double tolerance;
};

// Needs a fixture named e in scope, which every lambda below declares.
#define EXPORT(name) QUELVOR_EQNS(e.lib_, name)
// __VA_OPT__ drops the comma when no arguments follow, so CALL(TFreeze) expands to
// e.Call(EXPORT(TFreeze)).
#define CALL(name, ...) [](const TrustworthyAnswers& e) { return e.Call(EXPORT(name) __VA_OPT__(,) __VA_ARGS__); }
// Takes the minimum; RANGE_HI below takes the maximum of the same call.
#define RANGE_LO(name, at) [](const TrustworthyAnswers& e) { return e.RangeAt(EXPORT(name), at).first; }
#define RANGE_HI(name, at) [](const TrustworthyAnswers& e) { return e.RangeAt(EXPORT(name), at).second; }
// The concentration base is set to 2 before the range is read.
#define VOLUME_RANGE_LO(name, at) [](const TrustworthyAnswers& e) { return e.InVolume().RangeAt(EXPORT(name), at).first; }
#define VOLUME_RANGE_HI(name, at) [](const TrustworthyAnswers& e) { return e.InVolume().RangeAt(EXPORT(name), at).second; }

// Trade names as GetFluidNumber takes them; every row resolves its fluid by name through Number.
constexpr const char* kCO2 = "ASHRAE, Carbon dioxide";
constexpr const char* kNaClSlurry = "Ice slurry, NaCl";
constexpr const char* kPGSlurry = "Ice slurry, Propylene Glycol";
constexpr const char* kPG = "Propylene glycol - water";
constexpr const char* kNoFreeze = "No Freezing Data";
// The same product as the rows that spell out "Aspen Temper -10".
constexpr const char* kProduct = "Aspen Temper -10";

// Default units: °C, %, kg/m^3, J/(kg K), cP, J/kg, bar, Pa for pressure drop, m.
const Case kCases[] = {
    // Carbon dioxide and the ice slurries are range-checked.
    {kCO2, true, "density above quality 1", CALL(RhoTX, 0, 1.5), NAValue, 0},
    {kCO2, true, "a brine's 30 % as quality", CALL(RhoTX, 0, 30), NAValue, 0},
    {kCO2, true, "viscosity above the critical point", CALL(MuTX, 100, 0.3), NAValue, 0},
    {kCO2, true, "bubble pressure above the range", CALL(PBubTX, 40, 0), NAValue, 0},
    {kCO2, true, "enthalpy at quality 2", CALL(HTX, 0, 2), NAValue, 0},
    {kCO2, true, "enthalpy difference to quality 2", CALL(DHTX, 0, 0, 2), NAValue, 0},
    {kCO2, true, "pipe drop below the triple point", CALL(PressureDropTX, -60, 0.3, 2, 100, 0.05, 0), NAValue, 0},
    {kCO2, true, "pipe drop to quality 1.2", CALL(PressureDropTXInOut, -10, 0.3, 1.2, 2, 100, 0.05, 0), NAValue, 0},
    {kCO2, true, "heat transfer at quality -0.5", CALL(HeatTransferCoefTX, -10, -0.5, 2, 100, 0.05, 0), NAValue, 0},
    {kCO2, false, "without validation the equations extrapolate", CALL(PBubTX, 40, 0), 73.83, 0.05},
    {kNaClSlurry, true, "density above the carrier's range", CALL(RhoTX, 20, 10), NAValue, 0},
    {kNaClSlurry, true, "density at 40 % ice", CALL(RhoTX, -10, 40), NAValue, 0},
    {kNaClSlurry, true, "pipe drop above the range", CALL(PressureDropTX, 20, 10, 1, 10, 0.05, 0), NAValue, 0},
    {kNaClSlurry, true, "carrier freezing point below the eutectic", CALL(TFreezeX, 35), NAValue, 0},
    {kNaClSlurry, true, "carrier concentration freezing at 20 degC", CALL(XTFreeze, 20), NAValue, 0},
    {kNaClSlurry, true, "inside: density", CALL(RhoTX, -10, 10), kFinite, 0},
    {kPGSlurry, true, "density above the range", CALL(RhoTX, 20, 10), NAValue, 0},
    {kPGSlurry, true, "specific heat above the range", CALL(CpTX, 20, 10), NAValue, 0},
    {kPGSlurry, true, "carrier freezing point at 0 %", CALL(TFreezeX, 0), NAValue, 0},
    {kPGSlurry, true, "carrier freezing point at 5 %", CALL(TFreezeX, 5), NAValue, 0},
    {kPGSlurry, true, "carrier freezing point at its centre", CALL(TFreezeX, 37.2), -18.3158834, 1e-9},
    {kPGSlurry, false, "without validation the carrier curve extrapolates", CALL(TFreezeX, 5), -7.08, 0.01},
    // Temperature-only functions need a fit of temperature only.
    {"Ethylene glycol - water", true, "density of T alone", CALL(RhoT, 0), NAValue, 0},
    {"Calcium chloride - water", false, "density of T alone", CALL(RhoT, 0), NAValue, 0},
    {"Methanol - water", true, "density of T alone", CALL(RhoT, 0), NAValue, 0},
    {"Methanol - water", true, "efficiency factor of T alone", CALL(HTEFT, 0), NAValue, 0},
    {"Methanol - water", true, "pipe drop of T alone", CALL(PressureDropT, 0, 1, 10, 0.05, 0), NAValue, 0},
    {"Freezium", true, "Prandtl number of T alone", CALL(PrandtlT, 0), NAValue, 0},
    {"Aspen Temper -10", true, "a ready-mixed product has them", CALL(RhoT, 0), 1090, 1e-9},
    // Without validation a property extrapolates, but not to one no fluid
    // has (the equation gives -0.36 cP); nor are the numbers made from it.
    {kProduct, false, "viscosity extrapolated below zero", CALL(MuT, 70), NAValue, 0},
    {kProduct, false, "kinematic viscosity of it", CALL(NuT, 70), NAValue, 0},
    {kProduct, false, "the same through (T, X)", CALL(MuTX, 70, 0), NAValue, 0},
    {kProduct, false, "a viscosity extrapolated above zero stays", CALL(MuT, 40), kFinite, 0},
    {kProduct, false, "Reynolds number of it", CALL(ReynoldsT, 70, 1, 0.05), NAValue, 0},
    {kProduct, false, "pipe drop of it", CALL(PressureDropT, 70, 1, 10, 0.05, 0), NAValue, 0},
    {kProduct, false, "Prandtl number of it", CALL(PrandtlT, 70), NAValue, 0},
    {kProduct, false, "Reynolds number through (T, X)", CALL(ReynoldsTX, 70, 0, 1, 0.05), NAValue, 0},
    {kProduct, false, "pipe drop through (T, X)", CALL(PressureDropTX, 70, 0, 1, 10, 0.05, 0), NAValue, 0},
    {kProduct, false, "pipe drop between two X", CALL(PressureDropTXInOut, 70, 0, 0, 1, 10, 0.05, 0), NAValue, 0},
    {kProduct, false, "Prandtl number through (T, X)", CALL(PrandtlTX, 70, 0), NAValue, 0},
    {kProduct, false, "inside the range a Reynolds number", CALL(ReynoldsT, 20, 1, 0.05), kFinite, 0},
    {kProduct, false, "and a pipe drop", CALL(PressureDropT, 20, 1, 10, 0.05, 0), kFinite, 0},
    // Every state of a pipe between two qualities is one: an outlet at
    // quality -3 has a negative density (the drop was -9.1 kPa).
    {kCO2, false, "pipe drop to quality -3", CALL(PressureDropTXInOut, -5, 0.5, -3, 1, 10, 0.02, 0), NAValue, 0},
    {kCO2, false, "pipe drop between two qualities", CALL(PressureDropTXInOut, -5, 0.5, 0.9, 1, 10, 0.02, 0),
     kFinite, 0},
    // Qualities below 0 above the critical point, and close to it, have
    // positive properties but gave drops of -30 and -389 kPa.
    {kCO2, false, "pipe drop at quality -1 above the critical point",
     CALL(PressureDropTXInOut, 35, -1, -1, 1, 10, 0.02, 0), NAValue, 0},
    {kCO2, false, "pipe drop from quality -2.2 to -2.1", CALL(PressureDropTXInOut, 31.6, -2.2, -2.1, 1, 10, 0.02, 0),
     NAValue, 0},
    // A heat-transfer coefficient that falls below the smallest double
    // (Reynolds number 3.8e-288, conductivity 5e-324 W/(m K)) is none.
    {kProduct, false, "heat transfer of an underflow",
     CALL(HeatTransferCoef, 3.8e-289, 5e-324, 5e-324, 1000, 1, 10, 10, 0), NAValue, 0},
    // A result that reads as not available is the not-available value.
    {kPGSlurry, false, "carrier concentration freezing at 1e30 degC", CALL(XTFreeze, 1e30), NAValue, 0},
    {"Ethanol - water", false, "volume % of -1e30 mass %", CALL(MassToVol, -1e30), NAValue, 0},
    {"Ethanol - water", false, "mass % of -1e30 volume %", CALL(VolToMass, -1e30), NAValue, 0},
    // A minimum above the maximum is no range.
    {"Freezium", false, "temperature range at -100 %", RANGE_LO(TMinMaxX, -100), NAValue, 0},
    {"Freezium", false, "its maximum", RANGE_HI(TMinMaxX, -100), NAValue, 0},
    // Nor is a range whose minimum has no volume % (its mass % is -1.7e15):
    // it was answered with the maximum alone.
    {"Ethanol - water", false, "volume % range at -1e5 degC", VOLUME_RANGE_HI(XMinMaxT, -1e5), NAValue, 0},
    {"Methanol - water", false, "volume % range at -1e5 degC", VOLUME_RANGE_HI(XMinMaxT, -1e5), NAValue, 0},
    {"Methanol - water", false, "its minimum", VOLUME_RANGE_LO(XMinMaxT, -1e5), NAValue, 0},
    // In mass % that minimum is no concentration either.
    {"Ethanol - water", false, "mass % range at -1e5 degC", RANGE_LO(XMinMaxT, -1e5), NAValue, 0},
    {"Ethanol - water", false, "its maximum", RANGE_HI(XMinMaxT, -1e5), NAValue, 0},
    // Carbon dioxide's homogeneous two-phase density and pipe drop.
    {kCO2, true, "density is mass over volume", CALL(RhoTX, 0, 0.3), 261.0, 0.05},
    {kCO2, true, "pipe drop with the mixture's mass flux", CALL(PressureDropTX, -10, 0.3, 2, 100, 0.05, 0), 12790,
     10},
    // Enthalpy is the integral of the specific heat from 0 °C.
    {kPG, true, "5 K of 30 % propylene glycol", [](const TrustworthyAnswers& e) {
       // The heat of 5 K from -5 to 0 °C; 18974 J/kg means a mean specific heat of 18974 / 5 =
       // 3794.8 J/(kg K).
       return e.Call(EXPORT(HTX), 0, 30) - e.Call(EXPORT(HTX), -5, 30);
     }, 18974, 5},
    {kPG, true, "zero at 0 degC", CALL(HTX, 0, 30), 0, 0},
    {kPG, true, "difference of concentrations at 0 degC", CALL(DHTX, 0, 20, 30), 0, 0},
    {kPGSlurry, true, "no ice melts at an unchanged ice fraction", CALL(DHTX, -10, 20, 20), 0, 0},
    {kNaClSlurry, true, "no ice melts at an unchanged ice fraction", CALL(DHTX, -8, 10, 10), 0, 0},
    {"Aspen Temper -10", true, "exact for its quadratic cp", CALL(HTX, 10, 0), 35514.3803667, 1e-6},
    {"Freezium", true, "exact for its linear cp",
     [](const TrustworthyAnswers& e) { return e.Call(EXPORT(HTX), 20, 30) - 20 * e.Call(EXPORT(CpTX), 10, 30); }, 0, 1e-6},
    // Freezing points a fluid does not have.
    {"Ethylene glycol - water", true, "stored freezing point of a solution", CALL(TFreeze), NAValue, 0},
    {"Freezium", true, "stored freezing point of a solution", CALL(TFreeze), NAValue, 0},
    {kPGSlurry, true, "stored freezing point of a slurry", CALL(TFreeze), NAValue, 0},
    {"Aspen Temper -10", true, "a product's own", CALL(TFreeze), -10, 0},
    {kCO2, true, "carbon dioxide freezes at its triple point", CALL(TFreeze), -56.57, 0.005},
    {kCO2, true, "whatever the quality", CALL(TFreezeX, 0.5), -56.57, 0.005},
    {kCO2, true, "a quality has no freezing point", CALL(XTFreeze, -20), NAValue, 0},
    {kNoFreeze, true, "freezing point without a curve", CALL(TFreezeX, 30), NAValue, 0},
    {kNoFreeze, true, "concentration without a curve", CALL(XTFreeze, -10), NAValue, 0},
    {kNoFreeze, true, "stored freezing point", CALL(TFreeze), NAValue, 0},
    {kNoFreeze, true, "valid from the fits' lowest temperature", RANGE_LO(TMinMaxX, 30), -20, 0},
    {kNoFreeze, true, "up to their highest", RANGE_HI(TMinMaxX, 30), 40, 0},
    {kNoFreeze, true, "below zero the fluid answers", CALL(RhoTX, -15, 30), kFinite, 0},
    {kPG, true, "no concentration freezes at 20 degC", CALL(XTFreeze, 20), NAValue, 0},
    // Malformed fit files: a property without its coefficients is not available.
    {"NaN Brine", true, "density with a nan coefficient", CALL(RhoTX, 10, 30), NAValue, 0},
    {"NaN Brine", false, "also without validation", CALL(RhoTX, 10, 30), NAValue, 0},
    {"NaN Brine", true, "its other properties answer", CALL(CpTX, 10, 30), kFinite, 0},
    {"Cut Short", true, "density cut between coefficients", CALL(RhoTX, 10, 30), NAValue, 0},
    {"Cut Short", true, "its other properties answer", CALL(MuTX, 10, 30), kFinite, 0},
};

// EXPECT failures let the loop go on, so one run reports every row that misses its answer.
TEST_F(TrustworthyAnswers, EachFaultCaseAnswersItsSoundValue) {
  for (const Case& c : kCases) {
    // The trace names the row, since all rows share one test and a failure line alone would not
    // tell which.
    SCOPED_TRACE(std::string(c.fluid) + (c.validate ? "" : " (validation off)") + ": " + c.what);
    const int32_t number = Number(c.fluid);
    // An unknown name ends the whole test here, and the later rows do not run.
    ASSERT_GE(number, 0);
    Select(number, c.validate);
    const double value = c.call(*this);
    // An exact comparison: a number near NAValue that is not NAValue itself fails.
    if (c.expected == NAValue) {
      EXPECT_EQ(value, NAValue);
    } else if (std::isnan(c.expected)) {
      // Any finite number passes as long as IsNA does not take it for not available.
      EXPECT_TRUE(std::isfinite(value) && !IsNA(value)) << value;
    } else {
      // A tolerance of 0 demands the exact value, as for HTX at 0 °C, which must be 0.
      EXPECT_NEAR(value, c.expected, c.tolerance);
    }
  }
}

// Differences of enthalpy are heat duties: the enthalpy's slope is the
// specific heat, and DHTX is the difference of two enthalpies.
TEST_F(TrustworthyAnswers, EnthalpySlopeIsTheSpecificHeat) {
  // X2 is the second concentration for DHTX; the ready-mixed products use 0 for both.
  struct Point {
    const char* fluid;
    double T, X, X2;
  };
  // Solutions, ready-mixed products, Freezium and the fit file without freezing data, each at a
  // point inside its range.
  for (const Point& p : {Point{kPG, -10, 30, 40}, Point{"Ammonia - water", -10, 20, 25},
                         Point{"Aspen Temper -40", -20, 0, 0}, Point{"HYCOOL 30", 25, 0, 0},
                         Point{"Freezium", 15, 35, 45}, Point{kNoFreeze, 5, 25, 35}}) {
    SCOPED_TRACE(p.fluid);
    // With validation on, each point must lie inside the fluid's valid area, or the enthalpies
    // would not be numbers.
    Select(Number(p.fluid), true);
    // The step in kelvin for the central difference below.
    const double h = 1e-3;
    // (H(T+h) - H(T-h)) / 2h is exact for an enthalpy quadratic in T, as with a linear cp, and
    // otherwise differs from the slope by a term in h squared.
    const double slope = (Call(QUELVOR_EQNS(lib_, HTX), p.T + h, p.X) - Call(QUELVOR_EQNS(lib_, HTX), p.T - h, p.X)) / (2 * h);
    // The tolerance is relative: 1e-6 of the specific heat, about 0.004 J/(kg K) for a cp near
    // 3800.
    EXPECT_NEAR(slope, Call(QUELVOR_EQNS(lib_, CpTX), p.T, p.X), 1e-6 * Call(QUELVOR_EQNS(lib_, CpTX), p.T, p.X));
    // DHTX must equal the difference of the two HTX calls at the same temperature to within 1e-9
    // J/kg.
    EXPECT_NEAR(Call(QUELVOR_EQNS(lib_, DHTX), p.T, p.X, p.X2), Call(QUELVOR_EQNS(lib_, HTX), p.T, p.X2) - Call(QUELVOR_EQNS(lib_, HTX), p.T, p.X), 1e-9);
  }
}

TEST_F(TrustworthyAnswers, MalformedFitFilesAreNoFluids) {
  const std::string names = TradeNames();
  // Two commas in a row would be an empty entry, as a nameless file would leave.
  EXPECT_EQ(names.find(",,"), std::string::npos) << names;
  EXPECT_NE(names.back(), ',');
  // The three malformed files with a trade name follow the last shipped solution in this order.
  EXPECT_NE(names.find(",\"Sodium chloride - water\",\"Cut Short\",\"NaN Brine\",\"No Freezing Data\""),
            std::string::npos)
      << names;
  // The last 18 characters are the quoted name: 16 letters and spaces plus 2 quotes; substr throws
  // if the list is shorter than that.
  EXPECT_EQ(names.substr(names.size() - 18), "\"No Freezing Data\"");

  // A second library over the same fixture, whose fluid list is read from its fluids folder as a
  // text file.
  const LoadedLibrary ees(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, FluidsFixture());
  const std::string lines = ReadFileBytes(ees.FluidsDir() / "AllFluids.txt");
  // A tab straight before a line end would be a line with an empty name field.
  EXPECT_EQ(lines.find("\t\r\n"), std::string::npos) << "no fluid without a name";
  // The expected sum is 32; only newline characters are counted, so a last line without one would
  // not count.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1 + 15 + 13 + 3);
}

// A library copied somewhere on its own still lists the user's own fluids.
TEST(TrustworthyUserFolder, ScannedWithoutAFluidsFolderBesideTheLibrary) {
  IsolateUserFolder();
  const fs::path userFluids = PathFromUtf8(GetUserDataFolder()) / "Fluids";
  // create_directories does nothing if the folder is already there.
  fs::create_directories(userFluids);
  const fs::path file = userFluids / "mine.quelvorfit";
  // Only a density section; the point (10, 30) read below is its Indep_1_mean and Indep_2_mean,
  // where the test expects A_1, 1100, to within 1e-9.
  std::ofstream(file, std::ios::binary) << General("Mine") + PropertySection("Rho", "1100");
  // No fluids folder is given to this library, so only the per-user folder can supply "Mine".
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Missing);
  const int32_t number = QUELVOR_EQNS(lib, GetFluidNumber)("Mine");
  QUELVOR_EQNS(lib, SetFluidNumber)(number);
  // Both answers are read before the file is removed and checked after, so the removal runs
  // whatever they are.
  const double rho = QUELVOR_EQNS(lib, RhoTX)(10, 30);
  fs::remove(file);  // the other tests expect an empty per-user folder
  EXPECT_EQ(number, 15);
  EXPECT_NEAR(rho, 1100, 1e-9);
}

// Every fluid, both validation states, every state function with hostile and
// ordinary arguments: only finite numbers or exactly the not-available
// value, and with validation on no number for a state outside the fluid's
// temperature and concentration ranges.
TEST_F(TrustworthyAnswers, SweepFindsNoNumberOutsideTheRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Not-a-number, infinities, NAValue, huge magnitudes, a temperature below absolute zero in °C,
  // and zero, all given as both temperature and concentration.
  const std::vector<double> hostile = {nan, inf, -inf, NAValue, -1e31, 1e30, 1e308, -1e308, -273.16, 1e6, 0};
  struct StateFunction {
    const char* name;
    std::function<double(const TrustworthyAnswers&, double T, double X, double X2)> call;
    bool secondConc;        // X2 is a state too
    // Only where set does a value at or below zero fail, whatever the validation.
    bool positive = false;  // a property every fluid has above zero
  };
  // Every export is wrapped to the same (T, X, X2) signature; the pipe calls fix the remaining
  // arguments as 1, 10, 0.05 and 1e-5.
  const StateFunction functions[] = {
      {"RhoTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(RhoTX), T, X); }, false, true},
      {"CpTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(CpTX), T, X); }, false, true},
      {"CondTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(CondTX), T, X); }, false, true},
      {"MuTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(MuTX), T, X); }, false, true},
      {"NuTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(NuTX), T, X); }, false, true},
      {"HTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(HTX), T, X); }, false},
      {"HEvapTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(HEvapTX), T, X); }, false},
      {"PBubTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(PBubTX), T, X); }, false},
      {"PrandtlTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(PrandtlTX), T, X); }, false},
      {"HTEFTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(HTEFTX), T, X); }, false},
      {"ReynoldsTX", [](auto& e, double T, double X, double) { return e.Call(EXPORT(ReynoldsTX), T, X, 1, 0.05); }, false},
      {"PressureDropTX",
       [](auto& e, double T, double X, double) { return e.Call(EXPORT(PressureDropTX), T, X, 1, 10, 0.05, 1e-5); }, false},
      {"HeatTransferCoefTX",
       [](auto& e, double T, double X, double) { return e.Call(EXPORT(HeatTransferCoefTX), T, X, 1, 10, 0.05, 1e-5); },
       false},
      {"DHTX", [](auto& e, double T, double X, double X2) { return e.Call(EXPORT(DHTX), T, X, X2); }, true},
      {"PressureDropTXInOut",
       [](auto& e, double T, double X, double X2) {
         return e.Call(EXPORT(PressureDropTXInOut), T, X, X2, 1, 10, 0.05, 1e-5);
       },
       true},
      {"RhoT", [](auto& e, double T, double, double) { return e.Call(EXPORT(RhoT), T); }, false, true},
      {"MuT", [](auto& e, double T, double, double) { return e.Call(EXPORT(MuT), T); }, false, true},
      {"CpT", [](auto& e, double T, double, double) { return e.Call(EXPORT(CpT), T); }, false, true},
      {"CondT", [](auto& e, double T, double, double) { return e.Call(EXPORT(CondT), T); }, false, true},
      {"NuT", [](auto& e, double T, double, double) { return e.Call(EXPORT(NuT), T); }, false, true},
      {"HTEFT", [](auto& e, double T, double, double) { return e.Call(EXPORT(HTEFT), T); }, false},
      {"PressureDropT",
       [](auto& e, double T, double, double) { return e.Call(EXPORT(PressureDropT), T, 1, 10, 0.05, 1e-5); }, false},
      {"HeatTransferCoefT",
       [](auto& e, double T, double, double) { return e.Call(EXPORT(HeatTransferCoefT), T, 1, 10, 0.05, 1e-5); }, false},
  };

  // The sweep runs from fluid 0 up to "No Freezing Data", which MalformedFitFilesAreNoFluids
  // expects last in the list.
  const int32_t count = Number("No Freezing Data") + 1;
  for (int32_t fluid = 0; fluid < count; ++fluid) {
    for (const bool validate : {true, false}) {
      Select(fluid, validate);
      const int32_t kind = QUELVOR_EQNS(lib_, GetFluidKind)();
      SCOPED_TRACE("fluid " + std::to_string(fluid) + " kind " + std::to_string(kind) +
                   (validate ? "" : " (validation off)"));
      // The selected fluid's overall temperature and concentration ranges set the ordinary
      // arguments and the validity check.
      const auto [tLo, tHi] = Range(QUELVOR_EQNS(lib_, TMinMax));
      const auto [xLo, xHi] = Range(QUELVOR_EQNS(lib_, XMinMax));
      std::vector<double> temperatures = hostile, concentrations = hostile;
      // Fractions of each range: for -20..40 °C they give -50, -20.6, -20, -2, 22, 40, 40.6 and
      // 70, so both ends and points just and far outside are tried.
      for (const double f : {-0.5, -0.01, 0.0, 0.3, 0.7, 1.0, 1.01, 1.5}) {
        temperatures.push_back(tLo + f * (tHi - tLo));
        concentrations.push_back(xLo + f * (xHi - xLo));
      }
      const bool hasConc = kind != 0;  // a ready-mixed product ignores X
      // The comparisons are negated so that a NaN, for which every comparison is false, counts as
      // outside.
      const auto inside = [&](double T, double X) {
        if (!(tLo <= T && T <= tHi)) return false;
        if (!hasConc) return true;
        if (!(xLo <= X && X <= xHi)) return false;
        // Inside both ranges a state must also be no colder than the lowest temperature TMinMaxX
        // gives at its concentration.
        return T >= RangeAt(QUELVOR_EQNS(lib_, TMinMaxX), X).first;
      };
      // Temperature-only functions are called with this single unused concentration.
      const std::vector<double> noConcentration = {0.0};
      for (const StateFunction& f : functions) {
        // The last letter tells: RhoT and HTEFT end in 'T', RhoTX ends in 'X', and
        // PressureDropTXInOut ends in a lowercase 't'.
        const bool temperatureOnly = std::string(f.name).back() == 'T';
        for (const double T : temperatures) {
          for (const double X : temperatureOnly ? noConcentration : concentrations) {
            // X2 lies a tenth of the concentration span above X, 4 for a 10..50 range; a
            // non-finite X is passed on unchanged.
            const double X2 = std::isfinite(X) ? X + 0.1 * (xHi - xLo) : X;
            const double value = f.call(*this, T, X, X2);
            // Either exactly NAValue or a number IsNA does not take for it; no value in between.
            ASSERT_TRUE(value == NAValue || !IsNA(value)) << f.name << "(" << T << ", " << X << ") = " << value;
            ASSERT_TRUE(value == NAValue || !f.positive || value > 0)
                << f.name << "(" << T << ", " << X << ") = " << value << ": no fluid has it";
            // Without validation any number is allowed outside the ranges; only the two checks
            // above apply.
            if (!validate || value == NAValue) continue;
            // A function with a second concentration is valid only if both states are inside.
            const bool valid = temperatureOnly ? (tLo <= T && T <= tHi)
                                               : inside(T, X) && (!f.secondConc || inside(T, X2));
            ASSERT_TRUE(valid) << f.name << "(" << T << ", " << X << ", " << X2 << ") = " << value << " outside "
                               << tLo << ".." << tHi << " / " << xLo << ".." << xHi;
          }
        }
      }
      // The freezing functions: a concentration only for a freezing point in
      // range (a slurry's: a temperature in range), and a number only for a
      // concentration in range.
      const auto [fLo, fHi] = kind == 1 ? Range(QUELVOR_EQNS(lib_, TFreezeMinMax)) : std::pair{tLo, tHi};
      for (const double T : temperatures) {
        // Each temperature, hostile ones included, asks for the concentration that freezes there.
        const double X = Call(QUELVOR_EQNS(lib_, XTFreeze), T);
        ASSERT_TRUE(X == NAValue || !IsNA(X)) << "XTFreeze(" << T << ") = " << X;
        const auto [lo, hi] = RangeAt(QUELVOR_EQNS(lib_, XMinMaxT), T);
        // A concentration range is either wholly not available or two available bounds in order.
        EXPECT_TRUE((lo == NAValue && hi == NAValue) || (!IsNA(lo) && !IsNA(hi) && lo <= hi))
            << "XMinMaxT(" << T << ") = " << lo << ", " << hi;
        if (validate && X != NAValue) {
          // With validation on only kinds 1 and 3 may answer a freezing concentration, and only
          // for a temperature in the freezing range.
          EXPECT_TRUE(kind == 1 || kind == 3) << "XTFreeze(" << T << ") = " << X;
          EXPECT_TRUE(fLo <= T && T <= fHi) << "XTFreeze(" << T << ") = " << X;
          if (kind == 1) {
            // For kind 1 that concentration must also lie in the fluid's concentration range.
            EXPECT_TRUE(xLo <= X && X <= xHi) << "XTFreeze(" << T << ") = " << X;
          }
        }
      }
      for (const double X : concentrations) {
        // The freezing point of each concentration, hostile ones included.
        const double Tf = Call(QUELVOR_EQNS(lib_, TFreezeX), X);
        ASSERT_TRUE(Tf == NAValue || !IsNA(Tf)) << "TFreezeX(" << X << ") = " << Tf;
        // Both conversions share MassToVol's signature, so one loop checks each.
        const std::pair<const char*, decltype(&::MassToVol)> conversions[] = {
            {"MassToVol", QUELVOR_EQNS(lib_, MassToVol)}, {"VolToMass", QUELVOR_EQNS(lib_, VolToMass)}};
        for (const auto& [conversion, fn] : conversions) {
          const double converted = fn(X);
          ASSERT_TRUE(converted == NAValue || !IsNA(converted)) << conversion << "(" << X << ") = " << converted;
        }
        const auto [lo, hi] = RangeAt(QUELVOR_EQNS(lib_, TMinMaxX), X);
        // A temperature range at a concentration follows the same rule as the concentration range
        // above.
        EXPECT_TRUE((lo == NAValue && hi == NAValue) || (!IsNA(lo) && !IsNA(hi) && lo <= hi))
            << "TMinMaxX(" << X << ") = " << lo << ", " << hi;
        // With validation on a kind 1 fluid answers a freezing point only for a concentration
        // inside its range.
        if (validate && kind == 1 && Tf != NAValue) {
          EXPECT_TRUE(xLo <= X && X <= xHi) << "TFreezeX(" << X << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace quelvor::testing
