// The ends of every range the libraries report are states they answer, for
// each shipped fluid, in every temperature unit and concentration base: a
// simulation sweeping a fluid's ranges meets no not-available value there.
// The lower end of a concentration range at T is the concentration that
// freezes at T, the one XTFreeze gives, to the last double; every freezing
// point of TFreezeMinMax's range has a concentration.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

using Ends = std::pair<double, double>;

// The range functions of one fluid as a host calls them, and whether a state
// is answered: by any of the four property functions, as they share one
// range check.
struct RangeCalls {
  std::function<Ends(const char*)> range;             // TMinMax, XMinMax, TFreezeMinMax
  std::function<Ends(const char*, double)> rangeAt;  // TMinMaxX, XMinMaxT
  std::function<double(double)> xtFreeze;
  std::function<bool(double, double)> answered;
  bool exactUnits = true;  // °C and the equation base: ends need no rounding
};

bool NoRange(const Ends& ends) { return ends.first == NAValue && ends.second == NAValue; }

std::string Show(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// kind as GetFluidKind gives it: 0 ready-mixed, 1 solution, 2 two-phase, 3 ice slurry.
void ExpectEveryEndAnswered(const RangeCalls& c, int32_t kind) {
  const Ends t = c.range("TMinMax");
  ASSERT_FALSE(NoRange(t));
  if (kind == 0) {
    EXPECT_TRUE(c.answered(t.first, 0)) << "TMinMax's minimum " << Show(t.first);
    EXPECT_TRUE(c.answered(t.second, 0)) << "TMinMax's maximum " << Show(t.second);
    return;
  }
  const Ends x = c.range("XMinMax");
  ASSERT_FALSE(NoRange(x));
  for (int i = 0; i <= 8; ++i) {
    const double X = x.first + i * (x.second - x.first) / 8;
    const Ends at = c.rangeAt("TMinMaxX", X);
    if (NoRange(at)) continue;
    EXPECT_TRUE(c.answered(at.first, X)) << "TMinMaxX(" << Show(X) << ")'s minimum " << Show(at.first);
    EXPECT_TRUE(c.answered(at.second, X)) << "TMinMaxX(" << Show(X) << ")'s maximum " << Show(at.second);
  }
  for (int i = 0; i <= 40; ++i) {
    const double T = i == 40 ? t.second : t.first + i * (t.second - t.first) / 40;
    const Ends at = c.rangeAt("XMinMaxT", T);
    // At the warmest temperature every fluid has a range; a solution's
    // coldest may lie below the freezing point of every concentration.
    if (NoRange(at)) {
      EXPECT_TRUE(i != 40 && (kind == 1 || i != 0)) << "XMinMaxT(" << Show(T) << ") has no range";
      continue;
    }
    EXPECT_TRUE(c.answered(T, at.first)) << "XMinMaxT(" << Show(T) << ")'s minimum " << Show(at.first);
    EXPECT_TRUE(c.answered(T, at.second)) << "XMinMaxT(" << Show(T) << ")'s maximum " << Show(at.second);
    if (kind == 1 && at.first > x.first) {
      EXPECT_EQ(at.first, c.xtFreeze(T)) << "XMinMaxT(" << Show(T) << ")'s minimum freezes at T";
      if (c.exactUnits) {
        EXPECT_FALSE(c.answered(T, std::nextafter(at.first, -HUGE_VAL)))
            << "below XMinMaxT(" << Show(T) << ")'s minimum " << Show(at.first);
      }
    }
  }
  const Ends f = c.range("TFreezeMinMax");
  if (kind == 2) {
    // A quality has no freezing point: XTFreeze answers at no temperature,
    // so there is no range of them either.
    EXPECT_TRUE(NoRange(f)) << "TFreezeMinMax " << Show(f.first) << ".." << Show(f.second);
    for (const double T : {t.first, (t.first + t.second) / 2, t.second}) EXPECT_EQ(c.xtFreeze(T), NAValue);
    return;
  }
  if (kind != 1 && kind != 3) return;
  ASSERT_FALSE(NoRange(f));
  for (int i = 0; i <= 40; ++i) {
    const double T = i == 40 ? f.second : f.first + i * (f.second - f.first) / 40;
    const double X = c.xtFreeze(T);
    ASSERT_NE(X, NAValue) << "XTFreeze(" << Show(T) << ") in TFreezeMinMax " << Show(f.first) << ".."
                          << Show(f.second);
    if (kind == 1 && t.first <= T && T <= t.second) {
      EXPECT_TRUE(c.answered(T, X)) << "at XTFreeze(" << Show(T) << ") = " << Show(X);
    }
  }
}

// The temperature units of QuelvorEqns: °C, K, °F, °R.
constexpr int32_t kTemperatureUnits = 4;

TEST(RangeEnds, EqnsAnswersAtEveryEndInEveryUnitAndBase) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, kProgramDir / "Fluids");
  RangeCalls c;
  c.range = [&](const char* name) {
    Ends ends{0, 0};
    lib.Export<decltype(::TMinMax)>(name)(&ends.first, &ends.second);
    return ends;
  };
  c.rangeAt = [&](const char* name, double at) {
    Ends ends{0, 0};
    lib.Export<decltype(::TMinMaxX)>(name)(at, &ends.first, &ends.second);
    return ends;
  };
  c.xtFreeze = QUELVOR_EQNS(lib, XTFreeze);
  // Every property, each on its own path (a state's direct path or the
  // getter's), in the host's units.
  c.answered = [&](double T, double X) {
    for (const char* name : {"RhoTX", "CpTX", "CondTX", "MuTX", "NuTX"})
      if (lib.Export<decltype(::RhoTX)>(name)(T, X) == NAValue) return false;
    return true;
  };
  int32_t fluids = 0;
  for (int32_t fluid = 0;; ++fluid) {
    QUELVOR_EQNS(lib, SetFluidNumber)(fluid);
    const int32_t kind = QUELVOR_EQNS(lib, GetFluidKind)();
    if (kind < 0) break;
    ++fluids;
    const int32_t ownBase = QUELVOR_EQNS(lib, GetConcBase)();
    const bool otherBase = QUELVOR_EQNS(lib, ConcBaseChange)() != 0;
    for (int32_t unit = 0; unit < kTemperatureUnits; ++unit) {
      QUELVOR_EQNS(lib, SetTemperatureUnit)(unit);
      for (const int32_t base : {ownBase, 3 - ownBase}) {
        if (base != ownBase && !otherBase) continue;
        QUELVOR_EQNS(lib, SetConcBase)(static_cast<uint8_t>(base));
        SCOPED_TRACE("fluid " + std::to_string(fluid) + ", temperature unit " + std::to_string(unit) +
                     ", base " + std::to_string(base));
        c.exactUnits = unit == 0 && base == ownBase;
        ExpectEveryEndAnswered(c, kind);
      }
    }
    QUELVOR_EQNS(lib, SetTemperatureUnit)(0);
  }
  EXPECT_EQ(fluids, 28);
}

// An EES call of the fluid number and up to two arguments.
double CallEes(EesFunction fn, int32_t fluid, double a, double b = 0) {
  EesValueNode third{b, nullptr};
  EesValueNode second{a, &third};
  EesValueNode first{static_cast<double>(fluid), &second};
  return fn(nullptr, 0, &first);
}

Ends CallEesProcedure(EesProcedure fn, int32_t fluid, const double* at) {
  EesValueNode argument{at != nullptr ? *at : 0, nullptr};
  EesValueNode first{static_cast<double>(fluid), at != nullptr ? &argument : nullptr};
  EesValueNode high{0, nullptr};
  EesValueNode low{0, &high};
  fn(nullptr, 0, &first, &low);
  return {low.Value, high.Value};
}

TEST(RangeEnds, EesAnswersAtEveryEnd) {
  const LoadedLibrary lib(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, kProgramDir / "Fluids");
  const LoadedLibrary eqns(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, kProgramDir / "Fluids");
  int32_t fluids = 0;
  for (int32_t fluid = 0;; ++fluid) {
    QUELVOR_EQNS(eqns, SetFluidNumber)(fluid);
    const int32_t kind = QUELVOR_EQNS(eqns, GetFluidKind)();
    if (kind < 0) break;
    ++fluids;
    SCOPED_TRACE("fluid " + std::to_string(fluid));
    RangeCalls c;
    c.range = [&](const char* name) { return CallEesProcedure(lib.Procedure(name), fluid, nullptr); };
    c.rangeAt = [&](const char* name, double at) { return CallEesProcedure(lib.Procedure(name), fluid, &at); };
    c.xtFreeze = [&](double T) { return CallEes(lib.Function("XTFreeze"), fluid, T); };
    c.answered = [&](double T, double X) {
      for (const char* name : {"RhoTX", "CpTX", "CondTX", "MuTX"})
        if (CallEes(lib.Function(name), fluid, T, X) != NAValue) return true;
      return false;
    };
    ExpectEveryEndAnswered(c, kind);
  }
  EXPECT_EQ(fluids, 28);
}

}  // namespace
}  // namespace quelvor::testing
