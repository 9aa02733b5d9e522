#pragma once
// A refrigerant presented as a two-phase secondary coolant: the concentration
// axis is the vapour quality x (0 saturated liquid, 1 saturated vapour) and
// the state at a temperature is the saturated mixture at that temperature.
// Every property comes from the owned refrigerant wrapper, which keeps its SI
// units. A not-available refrigerant value makes the property NAValue.

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <typeinfo>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/vlkNumeric.h"
#include "refrigerant/data/CRefrigWrapper.h"
#include "refrigerant/data/CvlkSaturationTable.h"

namespace quelvor {

// A two-phase coolant's saturated mixture where its saturation table answers:
// the equations (T in °C, X the quality, internal units) as pure functions,
// bit for bit what the coolant's DensityEq, SpecificHeatEq, ConductivityEq
// and ViscosityEq answer there, without its wrapper or any state, so any
// number of threads may share one.
class TSaturatedMixture {
 public:
  // criticalTemperature in K, as the refrigerant gives it.
  TSaturatedMixture(const TvlkSaturationTable& table, double criticalTemperature)
      : table_(&table), criticalTemperature_(criticalTemperature) {}

  // The table answers at T (°C); not at a temperature not available.
  bool Covers(double T) const { return table_->Covers(T + KelvinOffset); }
  // At a T the mixture covers (elsewhere the coolant asks its wrapper). The
  // density is the reciprocal of the mixed specific volume.
  double Density(double T, double X) const {
    const double v = Mixed(T, X, TSaturationQuantity::VaporVolume, TSaturationQuantity::LiquidVolume);
    return IsNA(v) || v == 0.0 ? NAValue : NAIfNotFinite(1.0 / v);
  }
  double SpecificHeat(double T, double X) const {
    return Mixed(T, X, TSaturationQuantity::VaporCp, TSaturationQuantity::LiquidCp);
  }
  double Conductivity(double T, double X) const {
    return Mixed(T, X, TSaturationQuantity::VaporConductivity, TSaturationQuantity::LiquidConductivity);
  }
  // cP from Pa s.
  double Viscosity(double T, double X) const {
    const double mu = Mixed(T, X, TSaturationQuantity::VaporViscosity, TSaturationQuantity::LiquidViscosity);
    return IsNA(mu) ? NAValue : 1000.0 * mu;
  }

 private:
  static constexpr double KelvinOffset = 273.15;

  // The quality-weighted mean of a vapour and a liquid value; a quality of 0
  // or 1 evaluates its phase only, and only below the critical point. A
  // covered temperature lies in its piece, where no series exceeds the sum of
  // its coefficients' magnitudes: the values are finite and available, and
  // need no test.
  double Mixed(double T, double X, TSaturationQuantity vapor, TSaturationQuantity liquid) const {
    if (IsNA(T) || IsNA(X)) return NAValue;
    const double TK = T + KelvinOffset;
    if (X == 0.0 || X == 1.0) {
      if (IsNA(criticalTemperature_) || TK >= criticalTemperature_) return NAValue;
      return table_->Value(TK, X == 0.0 ? liquid : vapor);
    }
    return NAIfNotFinite(table_->QualityMean(TK, liquid, X));
  }

  const TvlkSaturationTable* table_;
  double criticalTemperature_;
};

class TvlkQuelvorRefrig : public TvlkQuelvorFluid {
 public:
  // A two-phase fluid whose wrapper, on the given refrigerant factory, has no
  // refrigerant selected yet.
  explicit TvlkQuelvorRefrig(const TRefrigerantFactory& factory = BuiltInRefrigerantFactory());

  // Internal units: T in °C, x the quality.
  double EnthalpyEvap(double T, double X) override;
  double EnthalpyDiff(double T, double X1, double X2) override;
  double Enthalpy(double T, double X) override;
  double BubblePressure(double T, double X) override;
  double FreezingPointEq(double X) override;
  double DensityEq(double T, double X) override;
  double SpecificHeatEq(double T, double X) override;
  double ConductivityEq(double T, double X) override;
  double ViscosityEq(double T, double X) override;
  // Selected units. Below a quality of about 0.05 the liquid's single-phase
  // drop, above about 0.95 the vapour's, the two-phase correlation between;
  // the mass flux and friction factor use the homogeneous density.
  double PressureDropTX(double T, double X, double u, double L, double D, double eps) override;
  // The two-phase gradient averaged over the qualities from Xin to Xout,
  // times the length.
  double PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D,
                             double eps) override;

  // Saturation temperature in °C at a pressure in bar; NAValue outside
  // SaturationPressures (below the triple point the fluid is solid, above
  // the critical point no two phases exist).
  double SatTemperature(double P);
  // Saturation pressures in bar at the triple and at the critical point,
  // from the same curve as BubblePressure; NAValue where not available.
  struct TSaturationPressures {
    double Triple;
    double Critical;
  };
  TSaturationPressures SaturationPressures();

  TRefrigerantWrapper Wrapper;

  // The saturation table's mixture when the table answers for the wrapper's
  // refrigerant (as it stands now); none otherwise.
  std::optional<TSaturatedMixture> TableMixture();

  // Saturated-state values the properties are mixed from (SI units): the
  // first eight quantities of the saturation tables.
  using TSaturated = TSaturationQuantity;
  static constexpr std::size_t SaturatedCount = 8;

 protected:
  // Saturated states from `table` while the wrapper holds an instance of
  // exactly the class `Refrigerant` it was made from and the temperature lies
  // inside it; from the wrapper everywhere else (another refrigerant, a class
  // derived from it, the outside library).
  template <class Refrigerant>
  void UseSaturationTable(const TvlkSaturationTable& table) {
    table_ = &table;
    tableFits_ = [](const TRefrigerant* r) { return typeid(*r) == typeid(Refrigerant); };
  }

 private:
  struct TPhaseProperties;
  struct TPipeFlow;
  // The saturated states the wrapper gave at the last temperature (K): a host
  // asking several properties at one state pays for each saturated value
  // once. Each value is computed on first need, and all are dropped when the
  // temperature or the refrigerant changes. The table's values cost less to
  // compute again than to keep.
  struct TSaturatedStates {
    double TK = 0.0;
    const TRefrigerant* refrigerant = nullptr;
    std::int32_t number = 0;
    std::array<double, SaturatedCount> values{};
    std::bitset<SaturatedCount> known;
  };
  double Saturated(double TK, TSaturated which);
  // The table, when it answers for the wrapper's refrigerant at TK.
  const TvlkSaturationTable* TableAt(double TK);
  // The table's mixture, when it answers at T (°C).
  const TSaturatedMixture* MixtureAt(double T);
  double SaturatedValue(double TK, TSaturationQuantity which);
  // The quality-weighted mean of a vapour and a liquid value, evaluating only
  // the phase a quality of 0 or 1 needs.
  double MixedSaturated(double T, double X, TSaturated vapor, TSaturated liquid);
  TPhaseProperties PhasesAt(double TK);
  TPipeFlow PipeFlowInSI(double u, double L, double D);
  double BubblePressureAt(double T);
  // T in the temperature unit: every quality with T a valid state, or
  // Validate off.
  bool StateInRange(double T, std::initializer_list<double> qualities);
  // The last step of both pipe operations: friction factor and unit.
  double Finish(double dp, double rhoM, const TPipeFlow& flow);

  TSaturatedStates saturated_;
  const TvlkSaturationTable* table_ = nullptr;
  bool (*tableFits_)(const TRefrigerant*) = nullptr;
  // The table's mixture for the refrigerant last asked about; none when the
  // table does not fit it.
  const TRefrigerant* tableChecked_ = nullptr;
  std::optional<TSaturatedMixture> mixture_;
};

// A saturated-state value straight from the wrapper's refrigerant (SI units,
// the wrapper in its default units); what the saturation tables reproduce.
double SaturatedFromWrapper(TRefrigerantWrapper& wrapper, double TK, TSaturationQuantity which);

// Carbon dioxide (R744) as a two-phase coolant.
class TvlkQuelvorCO2 final : public TvlkQuelvorRefrig {
 public:
  explicit TvlkQuelvorCO2(const TRefrigerantFactory& factory = BuiltInRefrigerantFactory());
};

// Registers carbon dioxide with the class reference that creates it (the
// libraries' own creates it on their refrigerant factory).
void RegisterRefrigerantFluids(TFluidsList& registry = FluidsList(),
                               TvlkQuelvorFluidClass carbonDioxide = FluidClassOf<TvlkQuelvorCO2>);

}  // namespace quelvor
