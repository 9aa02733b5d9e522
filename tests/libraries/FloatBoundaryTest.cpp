// The floating-point state a host keeps across calls of both libraries: the
// SSE control and status register comes back bit for bit, whatever the host
// masks and whatever a call computes on (denormal, huge and non-finite
// arguments, every fluid, validation on and off); and a host that rounds
// otherwise, flushes to zero or traps gets the answers of one that does not.
// A trap the host unmasked would end the process, so each host setting runs
// in a child of its own.

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <bit>
#include <functional>
#include <tuple>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

unsigned ReadMxcsr() {
  unsigned value;
  __asm__ volatile("stmxcsr %0" : "=m"(value));
  return value;
}

void WriteMxcsr(unsigned value) { __asm__ volatile("ldmxcsr %0" : : "m"(value)); }

constexpr double kDenormal = 5e-324;
const std::vector<double> kHostileValues = {kDenormal, -kDenormal, 2.2e-308, 1e308, -1e308, 0.0,
                                            std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::infinity()};

struct HostileCall {
  std::string name;
  int arguments;  // hostile ones: one or two
  std::function<void(double, double)> call;
};

class FloatBoundary : public ::testing::Test {
 protected:
  FloatBoundary() : eqns_(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture),
                    ees_(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture) {}

  std::vector<HostileCall> EqnsCalls() const {
    std::vector<HostileCall> calls;
#define ONE(name) calls.push_back({#name, 1, [f = QUELVOR_EQNS(eqns_, name)](double a, double) { f(a); }})
#define TWO(name) calls.push_back({#name, 2, [f = QUELVOR_EQNS(eqns_, name)](double a, double b) { f(a, b); }})
#define RANGE(name) \
  calls.push_back({#name, 1, [f = QUELVOR_EQNS(eqns_, name)](double a, double) { double lo, hi; f(a, &lo, &hi); }})
    ONE(RhoT); ONE(CpT); ONE(CondT); ONE(MuT); ONE(NuT); ONE(PrandtlT); ONE(HTEFT);
    ONE(MassToVol); ONE(VolToMass); ONE(TFreezeX); ONE(XTFreeze);
    TWO(RhoTX); TWO(CpTX); TWO(CondTX); TWO(MuTX); TWO(NuTX); TWO(PrandtlTX); TWO(HTEFTX);
    TWO(HEvapTX); TWO(HTX); TWO(PBubTX);
    RANGE(TMinMaxX); RANGE(XMinMaxT);
#undef ONE
#undef TWO
#undef RANGE
    return calls;
  }

  // The same through QuelvorEES, fluid number first.
  std::vector<HostileCall> EesCalls(int number) const {
    std::vector<HostileCall> calls;
    for (const char* name : {"MassToVol", "VolToMass", "TFreezeX", "XTFreeze", "RhoT", "MuT"})
      calls.push_back({std::string("EES ") + name, 1, [f = ees_.Function(name), number](double a, double) {
                         EesValueNode in[2] = {{static_cast<double>(number), &in[1]}, {a, nullptr}};
                         f(nullptr, 0, in);
                       }});
    for (const char* name : {"RhoTX", "MuTX", "HTX", "HEvapTX", "PBubTX"})
      calls.push_back({std::string("EES ") + name, 2, [f = ees_.Function(name), number](double a, double b) {
                         EesValueNode in[3] = {{static_cast<double>(number), &in[1]}, {a, &in[2]}, {b, nullptr}};
                         f(nullptr, 0, in);
                       }});
    for (const char* name : {"TMinMaxX", "XMinMaxT"})
      calls.push_back({std::string("EES ") + name, 1, [f = ees_.Procedure(name), number](double a, double) {
                         EesValueNode in[2] = {{static_cast<double>(number), &in[1]}, {a, nullptr}};
                         EesValueNode out[2] = {{0, &out[1]}, {0, nullptr}};
                         f(nullptr, 0, in, out);
                       }});
    return calls;
  }

  // Every hostile call of every fluid under the host's MXCSR; the ones that
  // hand back another value, as "call(fluid, a, b) -> mxcsr".
  std::vector<std::string> CallsChanging(unsigned host, std::size_t& made) const {
    std::vector<std::string> changed;
    made = 0;
    const int count = ReferenceModel().FluidCount();
    const std::vector<HostileCall> eqnsCalls = EqnsCalls();
    for (int number = 0; number < count; ++number) {
      QUELVOR_EQNS(eqns_, SetFluidNumber)(number);
      std::vector<HostileCall> calls = eqnsCalls;
      for (HostileCall& ees : EesCalls(number)) calls.push_back(std::move(ees));
      for (const int16_t validate : {1, 0}) {
        QUELVOR_EQNS(eqns_, SetValidate)(validate);
        for (const HostileCall& hostile : calls)
          for (const double a : kHostileValues)
            for (const double b : kHostileValues) {
              if (hostile.arguments == 1 && b != kHostileValues.front()) continue;
              WriteMxcsr(host);
              hostile.call(a, b);
              ++made;
              const unsigned after = ReadMxcsr();
              WriteMxcsr(0x1F80);
              if (after != host) {
                char text[160];
                std::snprintf(text, sizeof text, "%s(fluid %d, validate %d, %g, %g) -> %#x", hostile.name.c_str(),
                              number, validate, a, b, after);
                changed.push_back(text);
              }
            }
      }
    }
    return changed;
  }

  LoadedLibrary eqns_;
  LoadedLibrary ees_;
};

TEST_F(FloatBoundary, EveryHostSettingComesBackUnchangedWithoutATrap) {
  const unsigned hostSettings[] = {
      0x1F80,  // everything masked, no flag set
      0x1F80 | 0x3F,  // every flag already set: none is cleared
      0x1900,  // invalid, division by zero and overflow unmasked
      0x1800,  // denormal operand unmasked as well
      0x0000,  // every exception unmasked
      0x9F80 | 0x40,  // flush to zero, denormals are zero
      0x7F80,  // rounding toward zero
  };
  for (const unsigned host : hostSettings) {
    EXPECT_EXIT(
        {
          std::size_t made = 0;
          const std::vector<std::string> changed = CallsChanging(host, made);
          for (std::size_t i = 0; i < changed.size() && i < 20; ++i) std::fprintf(stderr, "%s\n", changed[i].c_str());
          std::fprintf(stderr, "%zu of %zu calls changed the host's MXCSR\n", changed.size(), made);
          std::fflush(stderr);
          std::_Exit(changed.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^0 of ")
        << "host MXCSR " << std::hex << host;
  }
}

// ---- Answers under every host setting -------------------------------------------

constexpr unsigned kDefaultHost = 0x1F80;

struct HostSetting {
  const char* name;
  unsigned mxcsr;
};

void PrintTo(const HostSetting& setting, std::ostream* out) { *out << setting.name; }

constexpr HostSetting kHostSettings[] = {
    {"RoundingTowardZero", 0x7F80},
    {"RoundingDown", 0x3F80},
    {"RoundingUp", 0x5F80},
    {"FlushToZeroDenormalsAreZero", 0x9FC0},
    {"TrapsUnmasked", 0x0000},  // the precision trap too: nearly every operation raises it
};

// The library as shipped (its form chosen when it loads) and a build fixed
// to each form of the boundary.
struct LibraryBuild {
  const char* name;
  std::string file;
};

void PrintTo(const LibraryBuild& build, std::ostream* out) { *out << build.name; }

std::vector<LibraryBuild> LibraryBuilds() {
  const fs::path forms = QUELVOR_BOUNDARY_FORMS_DIR;
  return {{"Shipped", LibraryFileName("QuelvorEqns")},
          {"CompareForm", (forms / "Compare" / LibraryFileName("QuelvorEqns")).string()},
          {"WriteForm", (forms / "Write" / LibraryFileName("QuelvorEqns")).string()}};
}

// Every answer of a table of states, each call made under the host's
// register; the register must come back from each. The arguments are worked
// out under the default register, between the calls.
class StateTable {
 public:
  StateTable(const LoadedLibrary& eqns, unsigned host) : eqns_(eqns), host_(host) {}

  void Run() {
    const int count = ReferenceModel().FluidCount();
    for (int number = 0; number < count; ++number) {
      QUELVOR_EQNS(eqns_, SetFluidNumber)(number);
      // The library's units, then I-P: °F, lb/ft^3, BTU/(lb·°F), BTU/(h·ft·°F), lb/(ft·s), ft^2/s, BTU/lb, psi.
      for (const bool ip : {false, true}) {
        SetUnits(ip);
        RunFluid(number, ip);
      }
      SetUnits(false);
    }
  }

  const std::vector<std::uint64_t>& Answers() const { return answers_; }
  const std::vector<std::string>& Names() const { return names_; }
  std::size_t Changed() const { return changed_; }

 private:
  void SetUnits(bool ip) {
    QUELVOR_EQNS(eqns_, SetTemperatureUnit)(ip ? 2 : 0);
    QUELVOR_EQNS(eqns_, SetDensityUnit)(ip ? 3 : 0);
    QUELVOR_EQNS(eqns_, SetSpecificHeatUnit)(ip ? 2 : 1);
    QUELVOR_EQNS(eqns_, SetConductivityUnit)(ip ? 1 : 0);
    QUELVOR_EQNS(eqns_, SetDynamicViscosityUnit)(ip ? 3 : 0);
    QUELVOR_EQNS(eqns_, SetKinematicViscosityUnit)(ip ? 3 : 0);
    QUELVOR_EQNS(eqns_, SetEnthalpyUnit)(ip ? 2 : 1);
    QUELVOR_EQNS(eqns_, SetPressureUnit)(ip ? 3 : 0);
  }

  // One call under the host's register; its answer kept as bits.
  template <typename Call>
  double Ask(const char* name, int number, bool ip, double a, double b, Call call) {
    WriteMxcsr(host_);
    const double value = call();
    const unsigned after = ReadMxcsr();
    WriteMxcsr(kDefaultHost);
    if (after != host_) ++changed_;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    answers_.push_back(bits);
    char text[160];
    std::snprintf(text, sizeof text, "%s(fluid %d%s, %.17g, %.17g)", name, number, ip ? ", I-P" : "", a, b);
    names_.push_back(text);
    return value;
  }

  // Both ends of a range, each an answer.
  template <typename Range>
  void AskRange(const char* name, int number, bool ip, double a, Range range, double& lo, double& hi) {
    lo = Ask(name, number, ip, a, 0, [&] {
      range(&lo, &hi);
      return lo;
    });
    answers_.push_back(std::bit_cast<std::uint64_t>(hi));
    names_.push_back(names_.back() + " max");
  }

  void RunFluid(int number, bool ip) {
    double tLo, tHi, xLo, xHi, fLo, fHi;
    AskRange("TMinMax", number, ip, 0, [&](double* lo, double* hi) { tMinMax_(lo, hi); }, tLo, tHi);
    AskRange("XMinMax", number, ip, 0, [&](double* lo, double* hi) { xMinMax_(lo, hi); }, xLo, xHi);
    AskRange("TFreezeMinMax", number, ip, 0,
             [&](double* lo, double* hi) { tFreezeMinMax_(lo, hi); }, fLo, fHi);
    if (IsNA(tLo)) return;
    if (IsNA(xLo)) xLo = xHi = 0;
    if (!IsNA(fLo))
      for (const double Tf : {fLo, fHi, (fLo + fHi) / 2})
        Ask("XTFreeze", number, ip, Tf, 0, [&] { return xTFreeze_(Tf); });
    constexpr int kTemperatures = 13;
    constexpr int kConcentrations = 5;
    for (int j = 0; j < kConcentrations; ++j) {
      const double X = xLo + (xHi - xLo) * j / (kConcentrations - 1);
      Ask("TFreezeX", number, ip, X, 0, [&] { return tFreezeX_(X); });
      double lo, hi;
      AskRange("TMinMaxX", number, ip, X, [&](double* l, double* h) { tMinMaxX_(X, l, h); }, lo, hi);
      // The temperatures across the range, and a denormal one either side
      // of 0 °C where the range has it: a host's denormals-are-zero takes
      // it as 0, a flush to zero the enthalpy it gives.
      std::vector<double> temperatures;
      for (int i = 0; i < kTemperatures; ++i) temperatures.push_back(tLo + (tHi - tLo) * i / (kTemperatures - 1));
      if (!ip && tLo < 0 && tHi > 0) temperatures.insert(temperatures.end(), {kDenormal, -kDenormal});
      for (const double T : temperatures) {
        if (j == 0) {
          AskRange("XMinMaxT", number, ip, T, [&](double* l, double* h) { xMinMaxT_(T, l, h); },
                   lo, hi);
          Ask("RhoT", number, ip, T, 0, [&] { return rhoT_(T); });
          Ask("MuT", number, ip, T, 0, [&] { return muT_(T); });
        }
        Ask("RhoTX", number, ip, T, X, [&] { return rhoTX_(T, X); });
        Ask("CpTX", number, ip, T, X, [&] { return cpTX_(T, X); });
        Ask("CondTX", number, ip, T, X, [&] { return condTX_(T, X); });
        Ask("MuTX", number, ip, T, X, [&] { return muTX_(T, X); });
        Ask("NuTX", number, ip, T, X, [&] { return nuTX_(T, X); });
        Ask("HTX", number, ip, T, X, [&] { return hTX_(T, X); });
        Ask("PBubTX", number, ip, T, X, [&] { return pBubTX_(T, X); });
        Ask("HeatTransferCoefTX", number, ip, T, X,
            [&] { return heatTransferCoefTX_(T, X, 1.5, 10, 0.05, 1e-5); });
        // A creeping flow: the Reynolds number passes through a denormal.
        Ask("ReynoldsTX(u = 1e-310)", number, ip, T, X, [&] { return reynoldsTX_(T, X, 1e-310, 0.05); });
      }
    }
  }

  const LoadedLibrary& eqns_;
  unsigned host_;
  // Looked up before: nothing but the call runs under the host's register.
  decltype(::TMinMax)* const tMinMax_ = QUELVOR_EQNS(eqns_, TMinMax);
  decltype(::XMinMax)* const xMinMax_ = QUELVOR_EQNS(eqns_, XMinMax);
  decltype(::TFreezeMinMax)* const tFreezeMinMax_ = QUELVOR_EQNS(eqns_, TFreezeMinMax);
  decltype(::XTFreeze)* const xTFreeze_ = QUELVOR_EQNS(eqns_, XTFreeze);
  decltype(::TFreezeX)* const tFreezeX_ = QUELVOR_EQNS(eqns_, TFreezeX);
  decltype(::TMinMaxX)* const tMinMaxX_ = QUELVOR_EQNS(eqns_, TMinMaxX);
  decltype(::XMinMaxT)* const xMinMaxT_ = QUELVOR_EQNS(eqns_, XMinMaxT);
  decltype(::RhoT)* const rhoT_ = QUELVOR_EQNS(eqns_, RhoT);
  decltype(::MuT)* const muT_ = QUELVOR_EQNS(eqns_, MuT);
  decltype(::RhoTX)* const rhoTX_ = QUELVOR_EQNS(eqns_, RhoTX);
  decltype(::CpTX)* const cpTX_ = QUELVOR_EQNS(eqns_, CpTX);
  decltype(::CondTX)* const condTX_ = QUELVOR_EQNS(eqns_, CondTX);
  decltype(::MuTX)* const muTX_ = QUELVOR_EQNS(eqns_, MuTX);
  decltype(::NuTX)* const nuTX_ = QUELVOR_EQNS(eqns_, NuTX);
  decltype(::HTX)* const hTX_ = QUELVOR_EQNS(eqns_, HTX);
  decltype(::PBubTX)* const pBubTX_ = QUELVOR_EQNS(eqns_, PBubTX);
  decltype(::HeatTransferCoefTX)* const heatTransferCoefTX_ = QUELVOR_EQNS(eqns_, HeatTransferCoefTX);
  decltype(::ReynoldsTX)* const reynoldsTX_ = QUELVOR_EQNS(eqns_, ReynoldsTX);
  std::vector<std::uint64_t> answers_;
  std::vector<std::string> names_;
  std::size_t changed_ = 0;
};

class HostSettingAnswers : public ::testing::TestWithParam<std::tuple<LibraryBuild, HostSetting>> {};

TEST_P(HostSettingAnswers, AreTheDefaultHostsBitForBit) {
  const auto& [build, setting] = GetParam();
  // Made here, so the child that leaves by _Exit leaves no folder of its own.
  const LoadedLibrary eqns(build.file, FluidsFolder::Fixture);
  EXPECT_EXIT(
      {
        StateTable reference(eqns, kDefaultHost);
        reference.Run();
        StateTable host(eqns, setting.mxcsr);
        host.Run();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < reference.Answers().size(); ++i) {
          if (i < host.Answers().size() && host.Answers()[i] == reference.Answers()[i]) continue;
          if (++differing <= 20) std::fprintf(stderr, "%s differs\n", reference.Names()[i].c_str());
        }
        std::fprintf(stderr, "%zu of %zu answers differ, %zu calls changed the host's register\n", differing,
                     reference.Answers().size(), host.Changed() + reference.Changed());
        std::fflush(stderr);
        std::_Exit(differing == 0 && host.Changed() + reference.Changed() == 0 &&
                           host.Answers().size() == reference.Answers().size()
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "^0 of .+ answers differ, 0 calls");
}

INSTANTIATE_TEST_SUITE_P(FloatBoundary, HostSettingAnswers,
                         ::testing::Combine(::testing::ValuesIn(LibraryBuilds()), ::testing::ValuesIn(kHostSettings)),
                         [](const ::testing::TestParamInfo<HostSettingAnswers::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace quelvor::testing

#endif
