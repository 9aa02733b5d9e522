// The pipe functions and the Prandtl number of both libraries answer
// not-available for a pipe that cannot exist, a flow against the pipe, a value
// that is not finite, a property that is not positive and properties outside
// the range of the heat-transfer correlation, and a number for every ordinary
// pipe.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// The program's own Fluids folder, not the test fixtures, is copied into each library's program
// folder, so the propylene glycol and product cases below resolve against the fluids the program
// uses.
const fs::path kShippedFluids = kProgramDir / "Fluids";

// NaN and infinity stand in for arguments that are not finite; every case using them expects the
// not-available answer.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// ExpectAnswer compares results for equality with this exact value, so both libraries must return
// the same not-available value bit for bit.
constexpr double kNA = -1.7e308;

// Positive accepts any finite value above zero, Zero requires exactly 0.0, and NotAvailable
// requires exactly kNA.
enum class Answer { Positive, Zero, NotAvailable };

// The function name selects an export in CallEqns and the EES function of the same name, and args
// are passed to it in order, so their count must match the export's parameter count.
struct PipeCase {
  const char* fluid;
  const char* function;
  const char* what;
  std::vector<double> args;  // in the libraries' default units: kg/m^3, J/(kg K), W/(m K), cP, m/s, m
  Answer answer;
};

// The same trade names are looked up by GetFluidNumber in each case; the product's T-only exports
// take a temperature but no concentration, e.g. ReynoldsT with {0, 1.5, -0.1}.
constexpr const char* kPG = "Propylene glycol - water";
constexpr const char* kProduct = "Aspen Temper -10";

// 30 % propylene glycol at -5 degC in a 100 m steel pipe of 100 mm.
const PipeCase kCases[] = {
    {kPG, "Prandtl", "ordinary properties", {3750, 0.41, 8.5}, Answer::Positive},
    {kPG, "Prandtl", "negative specific heat", {-4000, 0.5, 2}, Answer::NotAvailable},
    {kPG, "Prandtl", "negative conductivity", {3750, -0.41, 8.5}, Answer::NotAvailable},
    {kPG, "Prandtl", "a viscosity too small for a double's product", {3750, 0.41, 4.9e-324}, Answer::NotAvailable},
    {kPG, "Prandtl", "a specific heat as small", {4.9e-324, 0.41, 8.5}, Answer::NotAvailable},

    {kPG, "Reynolds", "ordinary pipe", {1035, 8.5, 1.5, 0.1}, Answer::Positive},
    {kPG, "Reynolds", "no flow", {1035, 8.5, 0, 0.1}, Answer::Zero},
    {kPG, "Reynolds", "zero diameter", {1035, 8.5, 1.5, 0}, Answer::NotAvailable},
    {kPG, "Reynolds", "negative diameter", {1035, 8.5, 1.5, -0.1}, Answer::NotAvailable},
    {kPG, "Reynolds", "flow against the pipe", {1035, 8.5, -1.5, 0.1}, Answer::NotAvailable},
    {kPG, "Reynolds", "negative density", {-1035, 8.5, 1.5, 0.1}, Answer::NotAvailable},
    {kPG, "Reynolds", "a flow whose number is too small for a double", {4.9e-324, 8.5, 1.5, 0.1},
     Answer::NotAvailable},
    {kPG, "Reynolds", "infinite velocity", {1035, 8.5, kInf, 0.1}, Answer::NotAvailable},
    {kProduct, "ReynoldsT", "negative diameter", {0, 1.5, -0.1}, Answer::NotAvailable},
    {kPG, "ReynoldsTX", "ordinary pipe", {-5, 30, 1.5, 0.1}, Answer::Positive},
    {kPG, "ReynoldsTX", "zero diameter", {-5, 30, 1.5, 0}, Answer::NotAvailable},

    {kPG, "PressureDrop", "ordinary pipe", {1035, 8.5, 1.5, 100, 0.1, 4.5e-5}, Answer::Positive},
    {kPG, "PressureDrop", "no flow", {1035, 8.5, 0, 100, 0.1, 4.5e-5}, Answer::Zero},
    {kPG, "PressureDrop", "no length", {1035, 8.5, 1.5, 0, 0.1, 4.5e-5}, Answer::Zero},
    {kPG, "PressureDrop", "smooth pipe", {1035, 8.5, 1.5, 100, 0.1, 0}, Answer::Positive},
    {kPG, "PressureDrop", "negative diameter", {1035, 8.5, 1.5, 100, -0.1, 4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDrop", "negative length", {1035, 8.5, 1.5, -100, 0.1, 4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDrop", "flow against the pipe", {1035, 8.5, -1.5, 100, 0.1, 4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDrop", "negative roughness", {1035, 8.5, 1.5, 100, 0.1, -4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDrop", "roughness filling the bore", {1035, 8.5, 1.5, 100, 0.1, 0.05}, Answer::NotAvailable},
    {kPG, "PressureDrop", "infinite length", {1035, 8.5, 1.5, kInf, 0.1, 4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDrop", "viscosity not a number", {1035, kNaN, 1.5, 100, 0.1, 4.5e-5}, Answer::NotAvailable},
    {kProduct, "PressureDropT", "negative length", {0, 1.5, -100, 0.1, 4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDropTX", "ordinary pipe", {-5, 30, 1.5, 100, 0.1, 4.5e-5}, Answer::Positive},
    {kPG, "PressureDropTX", "negative diameter", {-5, 30, 1.5, 100, -0.1, 4.5e-5}, Answer::NotAvailable},
    {kPG, "PressureDropTX", "roughness not a number", {-5, 30, 1.5, 100, 0.1, kNaN}, Answer::NotAvailable},
    {kPG, "PressureDropTXInOut", "flow against the pipe", {-5, 30, 35, -1.5, 100, 0.1, 4.5e-5},
     Answer::NotAvailable},

    {kPG, "HeatTransferCoef", "ordinary pipe", {1035, 3750, 0.41, 8.5, 1.5, 100, 0.1, 4.5e-5}, Answer::Positive},
    {kPG, "HeatTransferCoef", "no flow", {1035, 3750, 0.41, 8.5, 0, 100, 0.1, 4.5e-5}, Answer::Positive},
    // A specific heat in kJ: Pr 0.08; in a rough pipe the turbulent
    // correlation turned negative.
    {kPG, "HeatTransferCoef", "Prandtl 0.08, rough pipe", {1035, 3.75, 0.41, 8.5, 1.5, 100, 0.1, 0.045},
     Answer::NotAvailable},
    {kPG, "HeatTransferCoef", "Prandtl 0.08, smooth pipe", {1035, 3.75, 0.41, 8.5, 1.5, 100, 0.1, 0},
     Answer::NotAvailable},
    {kPG, "HeatTransferCoef", "Prandtl 3000, turbulent", {1000, 3000, 0.3, 300, 5, 100, 0.2, 4.5e-5},
     Answer::NotAvailable},
    {kPG, "HeatTransferCoef", "Prandtl 3000, laminar", {1000, 3000, 0.3, 300, 0.5, 100, 0.05, 4.5e-5},
     Answer::Positive},
    {kPG, "HeatTransferCoef", "zero diameter", {1035, 3750, 0.41, 8.5, 1.5, 100, 0, 4.5e-5}, Answer::NotAvailable},
    {kPG, "HeatTransferCoef", "negative length", {1035, 3750, 0.41, 8.5, 1.5, -100, 0.1, 4.5e-5},
     Answer::NotAvailable},
    {kPG, "HeatTransferCoef", "negative conductivity", {1035, 3750, -0.41, 8.5, 1.5, 100, 0.1, 4.5e-5},
     Answer::NotAvailable},
    {kProduct, "HeatTransferCoefT", "ordinary pipe", {0, 1.5, 100, 0.1, 4.5e-5}, Answer::Positive},
    {kProduct, "HeatTransferCoefT", "negative roughness", {0, 1.5, 100, 0.1, -4.5e-5}, Answer::NotAvailable},
    {kPG, "HeatTransferCoefTX", "ordinary pipe", {-5, 30, 1.5, 100, 0.1, 4.5e-5}, Answer::Positive},
    {kPG, "HeatTransferCoefTX", "flow against the pipe", {-5, 30, -1.5, 100, 0.1, 4.5e-5}, Answer::NotAvailable},
};

// The arguments in order, when the export (of its declared type) takes that many.
template <typename Export, std::size_t... I>
double CallWith(Export* fn, const std::vector<double>& a, std::index_sequence<I...>) {
  // Each index is mapped to a 0.0 so the check asks whether the export takes exactly that many
  // doubles; for other counts the call is discarded at compile time and the mismatch is thrown at
  // run time instead.
  if constexpr (std::is_invocable_v<Export*, decltype((void)I, 0.0)...>) return fn(a[I]...);
  throw std::invalid_argument("the export takes another number of arguments");
}

// The run-time argument count is mapped to a compile-time index sequence. Every export name
// instantiates all six arities, and only the matching one can return a value; for example, a
// four-element Reynolds list calls fn(a[0], a[1], a[2], a[3]).
template <typename Export>
double CallWith(Export* fn, const std::vector<double>& a) {
  // Three to eight arguments cover the cases from Prandtl's three up to HeatTransferCoef's eight;
  // any other count throws, and the test fails.
  switch (a.size()) {
    case 3: return CallWith(fn, a, std::make_index_sequence<3>{});
    case 4: return CallWith(fn, a, std::make_index_sequence<4>{});
    case 5: return CallWith(fn, a, std::make_index_sequence<5>{});
    case 6: return CallWith(fn, a, std::make_index_sequence<6>{});
    case 7: return CallWith(fn, a, std::make_index_sequence<7>{});
    case 8: return CallWith(fn, a, std::make_index_sequence<8>{});
    default: throw std::invalid_argument("no pipe function takes that many arguments");
  }
}

// Each name is compared with the requested function, and the call goes through QUELVOR_EQNS so the
// export is called with its header-declared type and calling convention; an unknown name throws.
double CallEqns(const LoadedLibrary& lib, const std::string& name, const std::vector<double>& a) {
#define PIPE_FUNCTION(f) \
  if (name == #f) return CallWith(QUELVOR_EQNS(lib, f), a);
  PIPE_FUNCTION(Prandtl)
  PIPE_FUNCTION(Reynolds)
  PIPE_FUNCTION(ReynoldsT)
  PIPE_FUNCTION(ReynoldsTX)
  PIPE_FUNCTION(PressureDrop)
  PIPE_FUNCTION(PressureDropT)
  PIPE_FUNCTION(PressureDropTX)
  PIPE_FUNCTION(PressureDropTXInOut)
  PIPE_FUNCTION(HeatTransferCoef)
  PIPE_FUNCTION(HeatTransferCoefT)
  PIPE_FUNCTION(HeatTransferCoefTX)
#undef PIPE_FUNCTION
  throw std::invalid_argument("not a pipe function: " + name);
}

// EES passes the fluid number, then the arguments, as a chain of value nodes.
double CallEes(const LoadedLibrary& lib, const char* name, int32_t fluid, const std::vector<double>& a) {
  // One more node than there are arguments, because the fluid number comes first; the vector is
  // never resized after this, so the Next pointers to its elements stay valid.
  std::vector<EesValueNode> nodes(a.size() + 1);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].Value = i == 0 ? fluid : a[i - 1];
    // The last node's null Next ends the chain, so EES sees exactly a.size() + 1 values.
    nodes[i].Next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
  }
  // The first two arguments are passed as nullptr and 0, the same as in the other EES calls in
  // these tests.
  return lib.Function(name)(nullptr, 0, nodes.data());
}

// Both libraries' answers are checked against the same expectation, so they must agree in kind,
// and for NotAvailable they must also match exactly.
void ExpectAnswer(double value, Answer answer) {
  switch (answer) {
    case Answer::Positive: EXPECT_TRUE(std::isfinite(value) && value > 0) << value; break;
    case Answer::Zero: EXPECT_EQ(value, 0.0); break;
    case Answer::NotAvailable: EXPECT_EQ(value, kNA); break;
  }
}

// Both libraries are loaded with the same fluids, so one fluid number serves both of them.
TEST(PipeFunctions, RefuseImpossiblePipesAndPropertiesOutsideTheCorrelationThroughBothLibraries) {
  const LoadedLibrary eqns(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, kShippedFluids);
  const LoadedLibrary ees(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, kShippedFluids);
  for (const PipeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.function) + " of " + c.fluid + ": " + c.what);
    // An ASSERT stops the loop at the first trade name whose number comes back negative, before
    // that number is used.
    const int32_t fluid = QUELVOR_EQNS(eqns, GetFluidNumber)(c.fluid);
    ASSERT_GE(fluid, 0);
    // QuelvorEqns takes the fluid from the selection made here, while the EES call receives the
    // fluid number as the first node of its argument chain.
    QUELVOR_EQNS(eqns, SetFluidNumber)(fluid);
    ExpectAnswer(CallEqns(eqns, c.function, c.args), c.answer);
    ExpectAnswer(CallEes(ees, c.function, fluid, c.args), c.answer);
  }
}

}  // namespace
}  // namespace quelvor::testing
