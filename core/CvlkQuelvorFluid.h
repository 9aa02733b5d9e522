#pragma once
// Base class of every secondary coolant: identity, concentration bases,
// validity ranges, the range-check switch, the fourteen unit codes and the
// virtual property operations, with unit-converting getters on top.

#include "core/UvlkConvUtils.h"
#include "core/vlkNumeric.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace quelvor {

enum TFluidKind : std::uint8_t { fkPure = 0, fkSolution = 1, fkRefrigerant = 2, fkIceSlurry = 3 };

enum TConcBase : std::uint8_t { cbNone = 0, cbMass = 1, cbVolume = 2 };

// The quantities whose unit a caller selects; the order is that of the
// unit fields.
enum class TFluidQuantity : std::uint8_t {
  Pressure,
  HeatTransferCoeff,
  SpecificHeat,
  KinematicViscosity,
  Temperature,
  DynamicViscosity,
  Conductivity,
  Enthalpy,
  Diameter,
  Density,
  Velocity,
  Length,
  Roughness,
  PressureDrop,
};
inline constexpr std::size_t FluidQuantityCount = 14;

// One conversion of a unit set, resolved when the unit is set: nothing, an
// affine rule, or (for a unit without one) the registered records, or the
// registry itself when the unit was not registered at that time.
class TResolvedConversion {
 public:
  enum class TKind : std::uint8_t { None, Rule, Records, Lookup };

  // A not-available input gives NAValue, a non-finite result NAValue.
  double operator()(double value) const {
    if (IsNA(value)) return NAValue;
    if (form_ == TForm::Same) return value;
    switch (form_) {
      case TForm::Same: break;
      case TForm::Shift: return NAIfNotFinite(value + shift_);
      case TForm::Times: return NAIfNotFinite(value * rule_.Times);
      case TForm::Per: return NAIfNotFinite(value / rule_.Per);
      case TForm::TimesPer: return NAIfNotFinite(value * rule_.Times / rule_.Per);
      case TForm::Rule: return NAIfNotFinite(rule_.Apply(value));
      case TForm::Converted: break;
    }
    return Converted(value);
  }
  TKind Kind() const { return kind_; }

  // From the unit `from` to the unit `to`.
  static TResolvedConversion Between(ConvTypeNumber from, ConvTypeNumber to);

 private:
  double Converted(double value) const;

  // The steps of a rule that change a value, in its order: adding -0.0 or
  // multiplying or dividing by 1.0 changes no bits, and leaving them out
  // shortens what a call waits for. Same: nothing to do (no conversion, or
  // a rule of such steps only); Shift: one addition (shift_); Rule: all four.
  enum class TForm : std::uint8_t { Same, Shift, Times, Per, TimesPer, Rule, Converted };
  void TakeRule(const TLinearRule& rule);

  TKind kind_ = TKind::None;
  TForm form_ = TForm::Same;
  double shift_ = -0.0;
  TLinearRule rule_;
  ConvTypeNumber from_ = IllegalConvType;
  ConvTypeNumber to_ = IllegalConvType;
  std::shared_ptr<const TConvTypeInfo> fromRecord_;
  std::shared_ptr<const TConvTypeInfo> toRecord_;
};

// The selected unit of every quantity: the one unit set of a fluid, of the
// catalogue that configures it and of the libraries' unit calls. A code is
// accepted only when it is a registered unit of the quantity's family.
// A unit's conversions are resolved when it is set, and shared by every copy
// of the set and every set of the same unit; a set is read by any number of
// threads and written by one at a time.
class TFluidUnits {
 public:
  // Every quantity in its internal unit, except the pressure drop when a
  // unit of the pressure family is given for it.
  TFluidUnits();
  explicit TFluidUnits(ConvTypeNumber pressureDropUnit);

  ConvTypeNumber operator[](TFluidQuantity q) const { return slots_[Index(q)].code; }
  // Refuses (returns false, keeps the old code) a code outside q's family.
  bool Set(TFluidQuantity q, ConvTypeNumber code);
  // Takes every code of source except the one of quantity kept.
  void TakeAllBut(const TFluidUnits& source, TFluidQuantity kept);
  // Takes the unit of q from source, with its conversions (no look-up).
  void TakeUnit(const TFluidUnits& source, TFluidQuantity q) { slots_[Index(q)] = source.slots_[Index(q)]; }

  // Internal unit of a quantity (the family a selected unit must belong to)
  // and the SI unit its pipe formulas take.
  static ConvTypeNumber InternalUnit(TFluidQuantity q);
  static ConvTypeNumber SIUnit(TFluidQuantity q);

  // A value between the selected unit of q and its internal or SI unit. A
  // not-available input gives NAValue; a non-finite result gives NAValue.
  double ToInternal(double value, TFluidQuantity q) const { return Of(q).toInternal(value); }
  double FromInternal(double value, TFluidQuantity q) const { return Of(q).fromInternal(value); }
  double ToSI(double value, TFluidQuantity q) const { return Of(q).toSI(value); }
  double FromSI(double value, TFluidQuantity q) const { return Of(q).fromSI(value); }
  // The selected unit of q is its internal one: values pass as they are.
  bool IsInternal(TFluidQuantity q) const { return Of(q).toInternal.Kind() == TResolvedConversion::TKind::None; }

  bool operator==(const TFluidUnits& other) const;

  // The four conversions of one unit of one quantity.
  struct TConversions {
    TResolvedConversion toInternal;
    TResolvedConversion fromInternal;
    TResolvedConversion toSI;
    TResolvedConversion fromSI;
  };
  // Those of the selected unit of q; they live as long as the process.
  const TConversions& Conversions(TFluidQuantity q) const { return Of(q); }

 private:
  struct TSlot {
    ConvTypeNumber code = IllegalConvType;
    const TConversions* conversions = nullptr;
  };
  struct TResolveEach {};
  explicit TFluidUnits(TResolveEach);
  static const TFluidUnits* ResolvedDefaults();
  static std::size_t Index(TFluidQuantity q) { return static_cast<std::size_t>(q); }
  const TConversions& Of(TFluidQuantity q) const { return *slots_[Index(q)].conversions; }
  void Select(TFluidQuantity q, ConvTypeNumber code);

  std::array<TSlot, FluidQuantityCount> slots_{};
};


// The unit codes under their quantities' names, for a class that has
// Unit(q) and SetUnit(q, code) (the fluid and the catalogue).
template <class Owner>
class TNamedUnits {
 public:
  ConvTypeNumber PressureUnit() const { return Self().Unit(TFluidQuantity::Pressure); }
  ConvTypeNumber HeatTransferCoeffUnit() const { return Self().Unit(TFluidQuantity::HeatTransferCoeff); }
  ConvTypeNumber SpecificHeatUnit() const { return Self().Unit(TFluidQuantity::SpecificHeat); }
  ConvTypeNumber KinematicViscosityUnit() const { return Self().Unit(TFluidQuantity::KinematicViscosity); }
  ConvTypeNumber TemperatureUnit() const { return Self().Unit(TFluidQuantity::Temperature); }
  ConvTypeNumber DynamicViscosityUnit() const { return Self().Unit(TFluidQuantity::DynamicViscosity); }
  ConvTypeNumber ConductivityUnit() const { return Self().Unit(TFluidQuantity::Conductivity); }
  ConvTypeNumber EnthalpyUnit() const { return Self().Unit(TFluidQuantity::Enthalpy); }
  ConvTypeNumber DiameterUnit() const { return Self().Unit(TFluidQuantity::Diameter); }
  ConvTypeNumber DensityUnit() const { return Self().Unit(TFluidQuantity::Density); }
  ConvTypeNumber VelocityUnit() const { return Self().Unit(TFluidQuantity::Velocity); }
  ConvTypeNumber LengthUnit() const { return Self().Unit(TFluidQuantity::Length); }
  ConvTypeNumber RoughnessUnit() const { return Self().Unit(TFluidQuantity::Roughness); }
  ConvTypeNumber PressureDropUnit() const { return Self().Unit(TFluidQuantity::PressureDrop); }

  bool SetPressureUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Pressure, c); }
  bool SetHeatTransferCoeffUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::HeatTransferCoeff, c); }
  bool SetSpecificHeatUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::SpecificHeat, c); }
  bool SetKinematicViscosityUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::KinematicViscosity, c); }
  bool SetTemperatureUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Temperature, c); }
  bool SetDynamicViscosityUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::DynamicViscosity, c); }
  bool SetConductivityUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Conductivity, c); }
  bool SetEnthalpyUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Enthalpy, c); }
  bool SetDiameterUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Diameter, c); }
  bool SetDensityUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Density, c); }
  bool SetVelocityUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Velocity, c); }
  bool SetLengthUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Length, c); }
  bool SetRoughnessUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::Roughness, c); }
  bool SetPressureDropUnit(ConvTypeNumber c) { return Self().SetUnit(TFluidQuantity::PressureDrop, c); }

 private:
  Owner& Self() { return static_cast<Owner&>(*this); }
  const Owner& Self() const { return static_cast<const Owner&>(*this); }
};

// A value a call leaves behind for its caller (the friction factor of the
// last pipe calculation). Threads that share a fluid may each write it; a
// reader gets one of the values written, never a torn one.
class TLastValue {
 public:
  explicit TLastValue(double value) : value_(value) {}
  TLastValue(const TLastValue& other) : value_(static_cast<double>(other)) {}
  TLastValue& operator=(const TLastValue& other) { return *this = static_cast<double>(other); }
  TLastValue& operator=(double value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator double() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<double> value_;
};

class TvlkQuelvorFluid;

// Class reference: creates a fresh instance of one fluid class with its
// defaults (the virtual constructor of the catalogue).
using TvlkQuelvorFluidClass = std::unique_ptr<TvlkQuelvorFluid> (*)();

template <typename Fluid>
std::unique_ptr<TvlkQuelvorFluid> CreateFluid() {
  return std::make_unique<Fluid>();
}

class TvlkQuelvorFluid : public TNamedUnits<TvlkQuelvorFluid> {
 public:
  // Sets every field to its default; subclasses' constructors then set kind,
  // names, bases and ranges.
  TvlkQuelvorFluid();
  virtual ~TvlkQuelvorFluid();
  TvlkQuelvorFluid(const TvlkQuelvorFluid&) = delete;
  TvlkQuelvorFluid& operator=(const TvlkQuelvorFluid&) = delete;

  // ---- Virtual operations, in slot order. Up to ViscosityEqT they take and
  // return internal units (°C, concentration in the equation base, kg/m^3,
  // J/(kg·K), W/(m·K), cP, J/kg, bar). An equation a fluid does not define
  // answers NAValue.
  virtual bool IsTempInRange(double T);
  virtual bool IsConcInRange(double X);
  virtual bool IsStateInRange(double T, double X);
  virtual void GetTempRange(double& Tlo, double& Thi);
  virtual void GetConcRange(double& Xlo, double& Xhi);
  virtual void GetTempRangeAtConc(double X, double& Tlo, double& Thi);
  virtual void GetConcRangeAtTemp(double T, double& Xlo, double& Xhi);
  virtual double ConcFromFreezingPoint(double T);
  virtual double EnthalpyEvap(double T, double X);
  virtual double EnthalpyDiff(double T, double X1, double X2);
  virtual double Enthalpy(double T, double X);
  virtual double BubblePressure(double T, double X);
  virtual double ConcMassToVol(double X);
  virtual double ConcVolToMass(double X);
  virtual double FreezingPointEq(double X);
  virtual double DensityEq(double T, double X);
  virtual double SpecificHeatEq(double T, double X);
  virtual double ConductivityEq(double T, double X);
  virtual double ViscosityEq(double T, double X);
  virtual double DensityEqT(double T);
  virtual double SpecificHeatEqT(double T);
  virtual double ConductivityEqT(double T);
  virtual double ViscosityEqT(double T);
  virtual void SetFileName(const std::string& Name);
  // (The constructor, reached through TvlkQuelvorFluidClass, takes the
  // virtual-constructor slot here.)
  virtual void Assign(const TvlkQuelvorFluid& Source);
  // From here on arguments and results are in the selected units.
  virtual double Prandtl(double Cp, double Cond, double Mu);
  virtual double PrandtlT(double T);
  virtual double PrandtlTX(double T, double X);
  virtual double Reynolds(double Rho, double Mu, double u, double D);
  virtual double ReynoldsT(double T, double u, double D);
  virtual double ReynoldsTX(double T, double X, double u, double D);
  virtual double PressureDrop(double Rho, double Mu, double u, double L, double D, double eps);
  virtual double PressureDropT(double T, double u, double L, double D, double eps);
  virtual double PressureDropTX(double T, double X, double u, double L, double D, double eps);
  virtual double PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D,
                                     double eps);
  virtual double HeatTransferCoef(double Rho, double Cp, double Cond, double Mu, double u, double L,
                                  double D, double eps);
  virtual double HeatTransferCoefT(double T, double u, double L, double D, double eps);
  virtual double HeatTransferCoefTX(double T, double X, double u, double L, double D, double eps);

  // ---- What the pipe operations describe (selected units). They compute on
  // whatever they are given (the program's diameter search steps through
  // trial values); a caller that must refuse impossible input asks these first.
  // A flow along a pipe that can exist: both finite, the diameter above zero
  // and the velocity not negative.
  bool PipeFlowPossible(double u, double D) const;
  // The same, with a finite length and roughness, neither negative, and a
  // roughness below the radius (higher, it would leave no bore).
  bool PipeGeometryPossible(double u, double L, double D, double eps) const;
  // HeatTransferCoef's Nusselt correlations hold for this Prandtl number at
  // this Reynolds number: the laminar one from Pr 0.5 on, Gnielinski's
  // turbulent one, which enters from Re 1900, up to Pr 2000.
  static bool HeatTransferCorrelationHolds(double Re, double Pr);

  // ---- Unit-converting getters: T in the temperature unit, X in the current
  // concentration base, results in the selected units. A not-available or
  // non-finite input or intermediate gives NAValue, returned unconverted.
  double RhoT(double T);
  double RhoTX(double T, double X);
  double CpT(double T);
  double CpTX(double T, double X);
  double CondT(double T);
  double CondTX(double T, double X);
  double MuT(double T);
  double MuTX(double T, double X);
  double NuT(double T);
  double NuTX(double T, double X);
  double HTEFT(double T);
  double HTEFTX(double T, double X);
  double HEvapTX(double T, double X);
  double DHTX(double T, double X1, double X2);
  double HTX(double T, double X);
  double PBubTX(double T, double X);
  double MassToVol(double X);
  double VolToMass(double X);
  double TFreezeX(double X);
  double XTFreeze(double T);
  void TMinMax(double& Tlo, double& Thi);
  void TMinMaxX(double X, double& Tlo, double& Thi);
  void XMinMax(double& Xlo, double& Xhi);
  void XMinMaxT(double T, double& Xlo, double& Xhi);
  void TFreezeMinMax(double& Tlo, double& Thi);

  // ---- Concentration bases.
  TConcBase GetConcBase() const {
    // A changeable base that was never chosen reads as the equation base.
    return ConcBaseChange && FConcBase != cbNone ? FConcBase : EqConcBase;
  }
  // Honoured only when ConcBaseChange is set and b is mass or volume; else
  // the current base becomes (or stays) the equation base.
  void SetConcBase(TConcBase b);

  const std::string& GetFileName() const { return FFileName; }

  // ---- Unit codes. A setter refuses (returns false, keeps the old code) a
  // code that is not a registered unit of the quantity's family.
  const TFluidUnits& Units() const { return FUnits; }
  // Takes every code of the set (each was checked when it entered the set).
  void SetUnits(const TFluidUnits& units) { FUnits = units; }
  ConvTypeNumber Unit(TFluidQuantity q) const { return FUnits[q]; }
  bool SetUnit(TFluidQuantity q, ConvTypeNumber code) { return FUnits.Set(q, code); }

  static ConvTypeNumber InternalUnit(TFluidQuantity q) { return TFluidUnits::InternalUnit(q); }

  // ---- Fields, in declared order (defaults as set by the constructor).
  TFluidKind FluidKind = fkPure;
  std::string FluidName;  // fluid type name; the catalogue groups by it
  std::string CASNr;
  std::string TradeName;  // unique key of the catalogue
  std::string Reference;
  std::string Formula;
  TConcBase EqConcBase = cbNone;  // base in which the equations take X
  bool ConcBaseChange = false;    // both bases available
  // °C, stored freezing point of an fkPure product (and the triple point of a
  // two-phase coolant); not available for a fluid that has none.
  double TFreeze = NAValue;
  bool Validate = true;           // range checking in the getters
  double ConcMin = 0.0;
  double ConcMax = 100.0;
  double TempMin = -273.15;
  double TempMax = 1000.0;
  TLastValue FrictionFactor{0.0};  // Darcy factor of the last PressureDrop call

 protected:
  // Integral of the specific heat (J/(kg·K)) over the temperature from 0 °C
  // to T (°C) at X in the equation base, in J/kg: the enthalpy with the
  // liquid at 0 °C as zero. Gauss-Legendre quadrature, exact for polynomials
  // up to degree 19 in T.
  virtual double SpecificHeatIntegral(double T, double X);
  // The concentration argument of the freezing-point functions lies in the
  // range their curve is defined for.
  virtual bool IsFreezingConcInRange(double X);

  // A temperature no value of FreezingPointEq reaches above, for X (equation
  // base) in [Lo, Hi]: a state at or above it is above the freezing curve
  // without evaluating it. A fluid whose curve is fixed once it is loaded may
  // set one; the default holds for no X.
  struct TFreezingCeiling {
    double Lo = 0.0;
    double Hi = -1.0;
    double T = 0.0;
    bool Holds(double temperature, double X) const { return Lo <= X && X <= Hi && temperature >= T; }
  };
  TFreezingCeiling FreezingCeiling;

  // Converts X between the current base and the equation base in place.
  void ConcToEqBase(double& X);
  void ConcToCurrentBase(double& X);

  // Temperature argument of a getter to °C; NAValue when not available.
  double ToCelsius(double T) const;
  // Value in the selected unit of q to the internal unit, and back; NAValue
  // in gives NAValue out.
  double ToInternal(double value, TFluidQuantity q) const { return FUnits.ToInternal(value, q); }
  double FromInternal(double value, TFluidQuantity q) const { return FUnits.FromInternal(value, q); }
  // Value between the SI unit of q (TFluidUnits::SIUnit) and its selected unit.
  double ToSI(double value, TFluidQuantity q) const { return FUnits.ToSI(value, q); }
  double FromSI(double value, TFluidQuantity q) const { return FUnits.FromSI(value, q); }

 private:
  using TEqT = double (TvlkQuelvorFluid::*)(double);
  using TEqTX = double (TvlkQuelvorFluid::*)(double, double);

  double CallT(double T, TEqT F);
  double CallTX(double T, double X, TEqTX Ftx, TEqT Ft);
  // T (°C) and X (current base) make a state the getters may answer: both
  // available, and inside the ranges when Validate is set. X is ignored for
  // an fkPure product.
  bool StateAnswerable(double T, double X);
  double SolutionConcAtFreezingPoint(double T);
  void SolutionFreezingRange(double& Tlo, double& Thi);
  // The state (T °C, X equation base) is not below the freezing curve: the
  // freezing part of IsStateInRange.
  bool AboveFreezingCurve(double T, double X);
  // The concentration (equation base) near start whose freezing point by
  // FreezingPointEq is T (°C); where the range brackets T, the last one on
  // the liquid side.
  double ConcFreezingAt(double T, double start);
  double ConcNearFreezingPoint(double T, double start);
  // X (current base) as the getters answer it at T (°C; NAValue: any T),
  // moved toward innerEq (equation base) where the bases' round trip puts it
  // outside the range or below the freezing curve.
  double HostConcAnsweredAt(double T, double X, double innerEq);
  // A temperature range (°C) converted to the selected unit, each end moved
  // inward until `answered` holds for the °C value a getter takes from it.
  template <typename Answered>
  void HostTemperatureRange(double& Tlo, double& Thi, Answered answered) const;
  // The second concentration of an enthalpy difference.
  bool TargetAnswerable(double T, double X);
  double EnthalpyT(double T);
  double EnthalpyTX(double T, double X);
  double SpecificHeatAt(double T, double X);
  double KinematicViscosityT(double T);
  double KinematicViscosityTX(double T, double X);
  double HeatTransferEfficiencyT(double T);
  double HeatTransferEfficiencyTX(double T, double X);
  double ConvertConc(double X, TConcBase inputBase);

  TConcBase FConcBase = cbNone;
  std::string FFileName;
  TFluidUnits FUnits;
};

// A fluid takes and gives concentrations in another base for a scope; the
// base before comes back at its end.
class TConcBaseScope {
 public:
  TConcBaseScope(TvlkQuelvorFluid& fluid, TConcBase base) : fluid_(fluid), saved_(fluid.GetConcBase()) {
    fluid_.SetConcBase(base);
  }
  ~TConcBaseScope() { fluid_.SetConcBase(saved_); }
  TConcBaseScope(const TConcBaseScope&) = delete;
  TConcBaseScope& operator=(const TConcBaseScope&) = delete;

 private:
  TvlkQuelvorFluid& fluid_;
  TConcBase saved_;
};

}  // namespace quelvor
