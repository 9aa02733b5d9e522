/*
 * Declares ten fixed-composition brines. One identity record per product holds its names, stored
 * freezing point and valid temperatures, a shared base copies that record into the fluid, and each
 * final product class overrides only the four temperature-only property equations.
 */
#pragma once
// Ready-mixed commercial brines of fixed composition: properties are
// correlations in temperature only and the freezing point is a stored constant.

#include <string_view>

#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

// Names, stored freezing point and valid temperatures of one product (°C).
struct TBrineIdentity {
  // Views rather than owned strings, so the text each one points at must outlive the identity; the
  // constants in use are built from string literals.
  std::string_view TradeName;
  std::string_view FluidName;
  std::string_view Reference;
  std::string_view CASNr;
  // Stored freezing point (°C), copied into TFreeze; it is a constant of the product, not computed
  // from the property fits.
  double TFreeze;
  // Valid temperature range (°C), copied into TempMin and TempMax. The minimum can lie above
  // TFreeze, as with one product at -40 against a freezing point of -45.
  double TempMin;
  double TempMax;
};

// A ready-mixed brine: the product classes supply the four T equations.
class TReadyMixedBrine : public TvlkQuelvorFluid {
 protected:
  // Protected, so only the product classes construct it, each passing its own constant identity.
  explicit TReadyMixedBrine(const TBrineIdentity& identity);
};

// Each product class is final and overrides only the four ...EqT equations, which take T in °C and
// ignore concentration.
class TTemper_10 final : public TReadyMixedBrine {
 public:
  TTemper_10();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class TTemper_20 final : public TReadyMixedBrine {
 public:
  TTemper_20();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class TTemper_30 final : public TReadyMixedBrine {
 public:
  TTemper_30();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class TTemper_40 final : public TReadyMixedBrine {
 public:
  TTemper_40();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class TTemper_55 final : public TReadyMixedBrine {
 public:
  TTemper_55();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class THyCool_20 final : public TReadyMixedBrine {
 public:
  THyCool_20();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class THyCool_30 final : public TReadyMixedBrine {
 public:
  THyCool_30();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class THyCool_40 final : public TReadyMixedBrine {
 public:
  THyCool_40();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class THyCool_45 final : public TReadyMixedBrine {
 public:
  THyCool_45();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

class THyCool_50 final : public TReadyMixedBrine {
 public:
  THyCool_50();
  double DensityEqT(double T) override;
  double SpecificHeatEqT(double T) override;
  double ConductivityEqT(double T) override;
  double ViscosityEqT(double T) override;
};

// Registers Aspen Temper -10 to -55, then HYCOOL 20 to 50.
void RegisterPureFluids(TFluidsList& registry = FluidsList());

}  // namespace quelvor
