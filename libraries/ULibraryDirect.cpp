#include "libraries/ULibraryDirect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <typeinfo>

#include "core/CvlkQuelvorFit.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/vlkNumeric.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {
namespace {

// The properties in the order of TDirectPaths::Quantities.
enum class TProperty : std::uint8_t { Density, SpecificHeat, Conductivity, Viscosity, Kinematic };
constexpr std::array kProperties{TProperty::Density, TProperty::SpecificHeat, TProperty::Conductivity,
                                 TProperty::Viscosity, TProperty::Kinematic};

// The equations of a solution at T (°C) and X (equation base): `Equations`
// answers DensityEq..ViscosityEq as the fluid's own class does.
template <TProperty P, class Equations>
double EquationTX(const Equations& e, double T, double X) {
  if constexpr (P == TProperty::Density) {
    return e.DensityEq(T, X);
  } else if constexpr (P == TProperty::SpecificHeat) {
    return e.SpecificHeatEq(T, X);
  } else if constexpr (P == TProperty::Conductivity) {
    return e.ConductivityEq(T, X);
  } else if constexpr (P == TProperty::Viscosity) {
    return e.ViscosityEq(T, X);
  } else {
    // The fluid's kinematic viscosity in cSt from cP and kg/m^3.
    const double mu = e.ViscosityEq(T, X);
    const double rho = e.DensityEq(T, X);
    if (AnyNA({mu, rho})) return NAValue;
    return NAIfNotFinite(1000.0 * mu / rho);
  }
}

// The equations of a temperature alone of class F, called as the getters
// call them on an instance of exactly that class, without dispatch.
template <class F, TProperty P>
double EquationT(F& f, double T) {
  if constexpr (P == TProperty::Density) {
    return f.F::DensityEqT(T);
  } else if constexpr (P == TProperty::SpecificHeat) {
    return f.F::SpecificHeatEqT(T);
  } else if constexpr (P == TProperty::Conductivity) {
    return f.F::ConductivityEqT(T);
  } else if constexpr (P == TProperty::Viscosity) {
    return f.F::ViscosityEqT(T);
  } else {
    const double mu = f.F::ViscosityEqT(T);
    const double rho = f.F::DensityEqT(T);
    if (AnyNA({mu, rho})) return NAValue;
    return NAIfNotFinite(1000.0 * mu / rho);
  }
}

// Sets the property of every slot to Evaluate<property> on data.
template <template <TProperty> class Evaluate, typename Data>
void SetEach(TDirectPaths& paths, TDirectShape shape, const Data& data) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (paths.Set(TDirectPaths::Quantities[I], shape, TDirectProperty(&Evaluate<kProperties[I]>::Call, &data)), ...);
  }(std::make_index_sequence<kProperties.size()>{});
}

// ---- At a temperature alone -----------------------------------------------------

// The getters' test of a temperature: IsTempInRange of the base class.
template <class F>
struct TTemperatureData {
  F* fluid;
  double TempMin;
  double TempMax;
};

template <class F, bool Validate>
struct TTemperatureProperty {
  template <TProperty P>
  struct Of {
    static double Call(const void* data, double T, double) {
      const auto& d = *static_cast<const TTemperatureData<F>*>(data);
      // Available ends refuse every temperature that is not available. A
      // result that is not finite reads as not available as it is.
      if (Validate ? !(d.TempMin <= T && T <= d.TempMax) : IsNA(T)) return NAValue;
      return EquationT<F, P>(*d.fluid, T);
    }
  };
};

// Every property at a temperature alone, for the shapes given.
template <class F>
bool SetTemperatureProperties(TDirectPaths& paths, F& fluid, std::initializer_list<TDirectShape> shapes) {
  if (AnyNA({fluid.TempMin, fluid.TempMax})) return false;
  const auto& data = paths.Keep(TTemperatureData<F>{&fluid, fluid.TempMin, fluid.TempMax});
  for (const TDirectShape shape : shapes) {
    if (fluid.Validate)
      SetEach<TTemperatureProperty<F, true>::template Of>(paths, shape, data);
    else
      SetEach<TTemperatureProperty<F, false>::template Of>(paths, shape, data);
  }
  return true;
}

// ---- At a state of a solution -------------------------------------------------------

// How X reaches the equation base.
enum class TConversion : std::uint8_t { None, VolumeToMass, MassToVolume };

// Freezium's equations, without dispatch, and its state test: IsStateInRange
// of the base class, whose freezing ceiling Freezium never sets.
struct TFreeziumEquations {
  TFreezium* fluid;
  double DensityEq(double T, double X) const { return fluid->TFreezium::DensityEq(T, X); }
  double SpecificHeatEq(double T, double X) const { return fluid->TFreezium::SpecificHeatEq(T, X); }
  double ConductivityEq(double T, double X) const { return fluid->TFreezium::ConductivityEq(T, X); }
  double ViscosityEq(double T, double X) const { return fluid->TFreezium::ViscosityEq(T, X); }
};

struct TFreeziumTest {
  double TempMin;
  double TempMax;
  double ConcMin;
  double ConcMax;
  bool Contains(TFreezium& fluid, double T, double X) const {
    return ConcMin <= X && X <= ConcMax && TempMin <= T && T <= TempMax && T >= fluid.TFreezium::FreezingPointEq(X);
  }
};

// Pieces of a band its curve's bound is taken over.
constexpr int kBandPieces = 4;

// A solution's state test with its freezing curve bounded per band of X:
// each band's bound is at or above every freezing point the curve answers
// in the band, its rounding included, so a state at or above it is above
// the curve. Only a state below its band's bound evaluates the curve: the
// same decisions as the exact test, without the curve for most states.
template <class Exact>
struct TBandedTest {
  static constexpr int Bands = 64;
  double TempMin;
  double TempMax;
  double ConcMin;
  double ConcMax;
  double bandsPerX = 0.0;  // 0: one band
  std::array<double, Bands> above;
  Exact exact;

  enum class TSide : std::uint8_t { Outside, Above, Near };
  // Near: only the exact test decides.
  TSide Side(double T, double X) const {
    if (!(ConcMin <= X && X <= ConcMax && TempMin <= T && T <= TempMax)) return TSide::Outside;
    // X - ConcMin is at least 0: the product truncates to a band, or past the last at ConcMax.
    const int band = static_cast<int>((X - ConcMin) * bandsPerX);
    return T >= above[band < Bands ? band : Bands - 1] ? TSide::Above : TSide::Near;
  }
};

// The bands of a test whose ranges are available. ceiling(lo, hi) bounds the
// curve from above over [lo, hi] (infinity where it cannot); whole is a
// temperature at and above which the exact test holds over the whole range.
template <class Exact, class Ceiling>
TBandedTest<Exact> BandedTest(double TempMin, double TempMax, double ConcMin, double ConcMax, const Exact& exact,
                              Ceiling ceiling, double whole) {
  using Test = TBandedTest<Exact>;
  Test test{TempMin, TempMax, ConcMin, ConcMax, 0.0, {}, exact};
  const double width = ConcMax - ConcMin;
  if (!(width > 0) || !std::isfinite(width)) {
    test.above.fill(std::min(ceiling(ConcMin, ConcMax), whole));
    return test;
  }
  test.bandsPerX = Test::Bands / width;
  // Each band reaches past its ends by far more than the rounding of a
  // state's band number: a state is never outside the band it is tested in.
  const double margin = width / Test::Bands * 1e-6;
  for (int i = 0; i < Test::Bands; ++i) {
    const double lo = ConcMin + width * i / Test::Bands;
    const double hi = ConcMin + width * (i + 1) / Test::Bands;
    test.above[static_cast<std::size_t>(i)] = std::min(ceiling(lo - margin, hi + margin), whole);
  }
  return test;
}

template <class Test>
constexpr bool IsBanded = false;
template <class Exact>
constexpr bool IsBanded<TBandedTest<Exact>> = true;

template <class F, class Equations, class Test>
struct TSolutionData {
  F* fluid;
  Equations equations;
  Test test;
};

template <class F, class Equations, class Test, TConversion C, bool Validate>
struct TSolutionProperty {
  template <TProperty P>
  struct Of {
    static double Call(const void* data, double T, double X) {
      const auto& d = *static_cast<const TSolutionData<F, Equations, Test>*>(data);
      // A fit's conversion answers not available for an X that is not.
      if constexpr (C == TConversion::VolumeToMass) X = d.fluid->F::ConcVolToMass(X);
      if constexpr (C == TConversion::MassToVolume) X = d.fluid->F::ConcMassToVol(X);
      // The test's available ends refuse every state that is not available
      // (or not finite); so does IsNA. A result that is not finite reads as
      // not available as it is.
      if constexpr (!Validate) {
        if (IsNA(T) || IsNA(X)) return NAValue;
      } else if constexpr (IsBanded<Test>) {
        using TSide = typename Test::TSide;
        const TSide side = d.test.Side(T, X);
        if (side == TSide::Near) return NearCurve(d, T, X);
        if (side == TSide::Outside) return NAValue;
      } else if (!d.test.Contains(*d.fluid, T, X)) {
        return NAValue;
      }
      return EquationTX<P>(d.equations, T, X);
    }
    // Apart, so that a state its band decides saves no registers for it.
    [[gnu::noinline]] static double NearCurve(const TSolutionData<F, Equations, Test>& d, double T, double X) {
      if (!d.test.exact.Contains(*d.fluid, T, X)) return NAValue;
      return EquationTX<P>(d.equations, T, X);
    }
  };
};

template <TConversion C, class F, class Equations, class Test>
void SetSolutionProperties(TDirectPaths& paths, F& fluid, const Equations& equations, const Test& test) {
  const auto& data = paths.Keep(TSolutionData<F, Equations, Test>{&fluid, equations, test});
  if (fluid.Validate)
    SetEach<TSolutionProperty<F, Equations, Test, C, true>::template Of>(paths, TDirectShape::TX, data);
  else
    SetEach<TSolutionProperty<F, Equations, Test, C, false>::template Of>(paths, TDirectShape::TX, data);
}

// ---- At a state of a two-phase coolant or an ice slurry ------------------------------------

// The equations of a point that evaluates them all (an ice slurry's carrier
// placed at T, a two-phase coolant's mixture), as the getters call them.
template <TProperty P, class Point>
double PointEquation(const Point& point) {
  if constexpr (P == TProperty::Density) {
    return point.Density();
  } else if constexpr (P == TProperty::SpecificHeat) {
    return point.SpecificHeat();
  } else if constexpr (P == TProperty::Conductivity) {
    return point.Conductivity();
  } else if constexpr (P == TProperty::Viscosity) {
    return point.Viscosity();
  } else {
    const double mu = point.Viscosity();
    const double rho = point.Density();
    if (AnyNA({mu, rho})) return NAValue;
    return NAIfNotFinite(1000.0 * mu / rho);
  }
}

// The state test of both (IsStateInRange of an ice slurry; the base class's
// for a two-phase coolant, which sets no freezing ceiling and freezes at its
// triple point whatever the quality, NAValue when it has none).
struct TRangeTest {
  double TempMin;
  double TempMax;
  double ConcMin;
  double ConcMax;
  double Freezing = NAValue;
  bool Contains(double T, double X) const {
    return ConcMin <= X && X <= ConcMax && TempMin <= T && T <= TempMax && T >= Freezing;
  }
};

// A slurry's point is placed at each call; its evaluations record nothing.
struct TIceSlurryData {
  const CarrierModel* carrier;
  TRangeTest test;
};

template <bool Validate>
struct TIceSlurryProperty {
  template <TProperty P>
  struct Of {
    static double Call(const void* data, double T, double X) {
      const auto& d = *static_cast<const TIceSlurryData*>(data);
      // The test's available ends refuse every state that is not available.
      if (Validate ? !d.test.Contains(T, X) : IsNA(T) || IsNA(X)) return NAValue;
      return NAIfNotFinite(PointEquation<P>(TIceSlurryPoint(*d.carrier, T, X)));
    }
  };
};

// The mixture at (T, X) as a point.
struct TMixturePoint {
  const TSaturatedMixture& mixture;
  double T;
  double X;
  double Density() const { return mixture.Density(T, X); }
  double SpecificHeat() const { return mixture.SpecificHeat(T, X); }
  double Conductivity() const { return mixture.Conductivity(T, X); }
  double Viscosity() const { return mixture.Viscosity(T, X); }
};

// Every state the test passes lies where the table answers.
struct TSaturatedData {
  TSaturatedMixture mixture;
  TRangeTest test;
};

struct TSaturatedProperty {
  template <TProperty P>
  struct Of {
    static double Call(const void* data, double T, double X) {
      const auto& d = *static_cast<const TSaturatedData*>(data);
      if (!d.test.Contains(T, X)) return NAValue;
      return NAIfNotFinite(PointEquation<P>(TMixturePoint{d.mixture, T, X}));
    }
  };
};

template <class F>
TRangeTest RangeTestOf(const F& fluid) {
  return {fluid.TempMin, fluid.TempMax, fluid.ConcMin, fluid.ConcMax};
}

// The three carriers' classes; the equations are their base's, on the carrier.
bool IceSlurryPaths(TvlkQuelvorFluid& fluid, TDirectPaths& paths) {
  const std::type_info& type = typeid(fluid);
  if (type != typeid(TvlkQuelvorIceSlurryPG) && type != typeid(TvlkQuelvorIceSlurryEthanol) &&
      type != typeid(TvlkQuelvorIceSlurryNaCl))
    return false;
  auto& slurry = static_cast<TvlkQuelvorIceSlurry&>(fluid);
  // No equation of a temperature alone: the getter answers none, and so does
  // the base's equation called here.
  SetTemperatureProperties(paths, slurry, {TDirectShape::T});
  const TRangeTest test = RangeTestOf(slurry);
  if (AnyNA({test.TempMin, test.TempMax, test.ConcMin, test.ConcMax})) return true;
  const auto& data = paths.Keep(TIceSlurryData{&slurry.Carrier(), test});
  if (slurry.Validate)
    SetEach<TIceSlurryProperty<true>::template Of>(paths, TDirectShape::TX, data);
  else
    SetEach<TIceSlurryProperty<false>::template Of>(paths, TDirectShape::TX, data);
  return true;
}

// Carbon dioxide where its saturation table answers for every state it
// accepts: with validation on. Without, a state beyond the table asks the
// refrigerant's equation, which keeps state: the getter answers those.
bool CarbonDioxidePaths(TvlkQuelvorFluid& fluid, TDirectPaths& paths) {
  if (typeid(fluid) != typeid(TvlkQuelvorCO2)) return false;
  auto& co2 = static_cast<TvlkQuelvorCO2&>(fluid);
  SetTemperatureProperties(paths, co2, {TDirectShape::T});
  TRangeTest test = RangeTestOf(co2);
  test.Freezing = co2.FreezingPointEq(0.0);
  const std::optional<TSaturatedMixture> mixture = co2.TableMixture();
  if (!co2.Validate || !mixture || AnyNA({test.TempMin, test.TempMax, test.ConcMin, test.ConcMax}) ||
      !mixture->Covers(test.TempMin) || !mixture->Covers(test.TempMax))
    return true;
  const auto& data = paths.Keep(TSaturatedData{*mixture, test});
  SetEach<TSaturatedProperty::template Of>(paths, TDirectShape::TX, data);
  return true;
}

// ---- The kinds ----------------------------------------------------------------------------

// A fit fluid's own class: a solution in either base, or a product of the
// data-fit program.
bool FitPaths(TvlkQuelvorFluid& fluid, TDirectPaths& paths) {
  if (typeid(fluid) != typeid(TvlkQuelvorFit)) return false;
  auto& fit = static_cast<TvlkQuelvorFit&>(fluid);
  if (fit.FluidKind == fkPure) return SetTemperatureProperties(paths, fit, {TDirectShape::T, TDirectShape::TX});
  if (fit.FluidKind != fkSolution) return false;
  SetTemperatureProperties(paths, fit, {TDirectShape::T});
  const TvlkQuelvorFit::TStateTest exact = fit.StateTest();
  if (AnyNA({exact.TempMin, exact.TempMax, exact.ConcMin, exact.ConcMax})) return true;
  // The fit's own ceiling holds over the whole range when it spans it.
  const auto& ceiling = exact.Ceiling;
  const double whole = ceiling.Lo <= exact.ConcMin && exact.ConcMax <= ceiling.Hi
                           ? ceiling.T
                           : std::numeric_limits<double>::infinity();
  const auto test = BandedTest(
      exact.TempMin, exact.TempMax, exact.ConcMin, exact.ConcMax, exact,
      [&](double lo, double hi) { return fit.FitData[TvlkQuelvorFit::fsTf].Eval1Ceiling(lo, hi, kBandPieces); }, whole);
  const TvlkQuelvorFit::TSolutionEquations equations(fit);
  if (fit.GetConcBase() == fit.EqConcBase)
    SetSolutionProperties<TConversion::None>(paths, fit, equations, test);
  else if (fit.EqConcBase == cbMass)
    SetSolutionProperties<TConversion::VolumeToMass>(paths, fit, equations, test);
  else if (fit.EqConcBase == cbVolume)
    SetSolutionProperties<TConversion::MassToVolume>(paths, fit, equations, test);
  return true;
}

// Freezium takes mass % only.
bool FreeziumPaths(TvlkQuelvorFluid& fluid, TDirectPaths& paths) {
  if (typeid(fluid) != typeid(TFreezium)) return false;
  auto& freezium = static_cast<TFreezium&>(fluid);
  SetTemperatureProperties(paths, freezium, {TDirectShape::T});
  const TFreeziumTest exact{freezium.TempMin, freezium.TempMax, freezium.ConcMin, freezium.ConcMax};
  if (freezium.GetConcBase() != freezium.EqConcBase ||
      AnyNA({exact.TempMin, exact.TempMax, exact.ConcMin, exact.ConcMax}))
    return true;
  const auto test = BandedTest(
      exact.TempMin, exact.TempMax, exact.ConcMin, exact.ConcMax, exact,
      [&](double lo, double hi) { return freezium.FreezingPointCeiling(lo, hi); },
      std::numeric_limits<double>::infinity());
  SetSolutionProperties<TConversion::None>(paths, freezium, TFreeziumEquations{&freezium}, test);
  return true;
}

// A ready-mixed product takes the temperature alone, whatever X a call gives.
template <class... Products>
bool ProductPaths(TvlkQuelvorFluid& fluid, TDirectPaths& paths) {
  const auto resolve = [&]<class Product>(Product*) {
    if (typeid(fluid) != typeid(Product)) return false;
    SetTemperatureProperties(paths, static_cast<Product&>(fluid), {TDirectShape::T, TDirectShape::TX});
    return true;
  };
  return (resolve(static_cast<Products*>(nullptr)) || ...);
}

}  // namespace

TDirectPaths ResolveDirectPaths(TvlkQuelvorFluid& fluid) {
  TDirectPaths paths;
  const bool resolved =
      FitPaths(fluid, paths) || FreeziumPaths(fluid, paths) || IceSlurryPaths(fluid, paths) ||
      CarbonDioxidePaths(fluid, paths) ||
      ProductPaths<TTemper_10, TTemper_20, TTemper_30, TTemper_40, TTemper_55, THyCool_20, THyCool_30, THyCool_40,
                   THyCool_45, THyCool_50>(fluid, paths);
  (void)resolved;
  return paths;
}

}  // namespace quelvor
