// The floating-point state a host keeps across calls of both libraries: the
// SSE control and status register comes back bit for bit, whatever the host
// masks and whatever a call computes on (denormal, huge and non-finite
// arguments, every fluid, validation on and off). A trap the host unmasked
// would end the process, so each host setting runs in a child of its own.

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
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

}  // namespace
}  // namespace quelvor::testing

#endif
