/*
 * Defines ten ready-mixed brines. Each product's names, stored freezing point and temperature
 * limits sit in one constant identity, which the shared base constructor copies into the fluid's
 * fields. Each product class supplies its own density, specific heat, conductivity and viscosity
 * as closed-form fits in temperature alone. A table pairs each identity with the class object that
 * creates the product, and registration walks that table, so the registry lists the products in
 * table order.
 */
#include "core/CvlkQuelvorPure.h"

#include <array>
#include <cmath>
#include <string>

namespace quelvor {

namespace {

// The last three numbers are the stored freezing point, the lowest valid temperature and the
// highest (°C). Only this entry carries CAS text; the other nine register with an empty string.
constexpr TBrineIdentity Temper10{
    "Aspen Temper -10", "Potassium acetate/formate", "Aspen Petroleum AB", "CAS 127-08-2 590-29-4", -10, -10, 30};
constexpr TBrineIdentity Temper20{
    "Aspen Temper -20", "Potassium acetate/formate", "Aspen Petroleum AB", "", -20, -20, 30};
constexpr TBrineIdentity Temper30{
    "Aspen Temper -30", "Potassium acetate/formate", "Aspen Petroleum AB", "", -30, -30, 30};
constexpr TBrineIdentity Temper40{
    "Aspen Temper -40", "Potassium acetate/formate", "Aspen Petroleum AB", "", -40, -40, 30};
constexpr TBrineIdentity Temper55{
    "Aspen Temper -55", "Potassium acetate/formate", "Aspen Petroleum AB", "", -55, -55, 30};
constexpr TBrineIdentity HyCool20{"HYCOOL 20", "Potassium Formate", "Hydro Chemicals", "", -20, -20, 50};
constexpr TBrineIdentity HyCool30{"HYCOOL 30", "Potassium Formate", "Hydro Chemicals", "", -30, -30, 50};
constexpr TBrineIdentity HyCool40{"HYCOOL 40", "Potassium Formate", "Hydro Chemicals", "", -40, -40, 20};
// Here the lowest valid temperature (-40) lies above the stored freezing point (-45): the
// constructor copies the two fields separately, and neither is derived from the other.
constexpr TBrineIdentity HyCool45{"HYCOOL 45", "Potassium Formate", "Hydro Chemicals", "", -45, -40, 20};
constexpr TBrineIdentity HyCool50{"HYCOOL 50", "Potassium Formate", "Hydro Chemicals", "", -50, -50, 20};

// Holds a product's identity by reference to the namespace-scope constants above, next to the
// class object the registry uses to create that product.
struct TBrineEntry {
  const TBrineIdentity& Identity;
  TvlkQuelvorFluidClass FluidClass;
};

// Registration order of the products.
const std::array<TBrineEntry, 10> Brines{{
    {Temper10, FluidClassOf<TTemper_10>},
    {Temper20, FluidClassOf<TTemper_20>},
    {Temper30, FluidClassOf<TTemper_30>},
    {Temper40, FluidClassOf<TTemper_40>},
    {Temper55, FluidClassOf<TTemper_55>},
    {HyCool20, FluidClassOf<THyCool_20>},
    {HyCool30, FluidClassOf<THyCool_30>},
    {HyCool40, FluidClassOf<THyCool_40>},
    {HyCool45, FluidClassOf<THyCool_45>},
    {HyCool50, FluidClassOf<THyCool_50>},
}};

}  // namespace

// Marks the fluid as fixed-composition (fkPure) and takes its names, freezing point and limits
// from the identity, so each product constructor only passes its own constant.
TReadyMixedBrine::TReadyMixedBrine(const TBrineIdentity& identity) {
  FluidKind = fkPure;
  TradeName = identity.TradeName;
  FluidName = identity.FluidName;
  Reference = identity.Reference;
  CASNr = identity.CASNr;
  TFreeze = identity.TFreeze;
  TempMin = identity.TempMin;
  TempMax = identity.TempMax;
}

TTemper_10::TTemper_10() : TReadyMixedBrine(Temper10) {}
TTemper_20::TTemper_20() : TReadyMixedBrine(Temper20) {}
TTemper_30::TTemper_30() : TReadyMixedBrine(Temper30) {}
TTemper_40::TTemper_40() : TReadyMixedBrine(Temper40) {}
TTemper_55::TTemper_55() : TReadyMixedBrine(Temper55) {}
THyCool_20::THyCool_20() : TReadyMixedBrine(HyCool20) {}
THyCool_30::THyCool_30() : TReadyMixedBrine(HyCool30) {}
THyCool_40::THyCool_40() : TReadyMixedBrine(HyCool40) {}
THyCool_45::THyCool_45() : TReadyMixedBrine(HyCool45) {}
THyCool_50::THyCool_50() : TReadyMixedBrine(HyCool50) {}

// Aspen Temper -10
double TTemper_10::ConductivityEqT(double T) { return 0.001483 * (T + 273) + 0.1094; }
// The bracketed fit is multiplied by 1000; at T = 0 this gives 3541.83.
double TTemper_10::SpecificHeatEqT(double T) { return 1000 * (3.54183 + 0.00201 * T - 1.32589e-5 * T * T); }
double TTemper_10::ViscosityEqT(double T) {
  return 2.80154921 - 0.10631376 * T + 0.00235381 * T * T - 2.11481e-5 * T * T * T;
}
// The quadratic and cubic coefficients are so small that the result is in effect 1090 - 0.2 T, for
// example 1086 at 20 °C.
double TTemper_10::DensityEqT(double T) { return 1090 - 0.2 * T + 1.66533e-16 * T * T - 1.89735e-18 * T * T * T; }

// Aspen Temper -20
double TTemper_20::ConductivityEqT(double T) { return 0.001342 * (T + 273) + 0.1144; }
double TTemper_20::SpecificHeatEqT(double T) { return 1000 * (3.26252 + 0.00286 * T - 1.22673e-5 * T * T); }
// The exponential is 1 at T = -20, the stored freezing point, which gives 8.11443 there; as T
// rises the result decays towards 0.97244.
double TTemper_20::ViscosityEqT(double T) { return 7.14199 * std::exp((-20 - T) / 18.6014) + 0.97244; }
double TTemper_20::DensityEqT(double T) { return 1147 - 0.22142857 * T - 0.00142857 * T * T + 2.98156e-19 * T * T * T; }

// Aspen Temper -30
double TTemper_30::ConductivityEqT(double T) { return 0.001256 * (T + 273) + 0.1175; }
double TTemper_30::SpecificHeatEqT(double T) { return 1000 * (3.07504 + 0.00299 * T - 2.70232e-5 * T * T); }
// Same form as the -20 product, anchored at -30: there the value is 16.01368 + 1.30143 = 17.31511.
double TTemper_30::ViscosityEqT(double T) { return 16.01368 * std::exp((-30 - T) / 16.69989) + 1.30143; }
double TTemper_30::DensityEqT(double T) {
  return 1183.85930736 - 0.31085859 * T - 0.00103896 * T * T + 1.76768e-5 * T * T * T;
}

// Aspen Temper -40
double TTemper_40::ConductivityEqT(double T) { return 0.001099 * (T + 273) + 0.1433; }
double TTemper_40::SpecificHeatEqT(double T) { return 1000 * (2.97788 + 0.00228 * T - 3.87227e-5 * T * T); }
// Two decaying exponentials, both equal to 1 at T = -40, so the viscosity there is 39.11536 +
// 12.41564 = 51.531.
double TTemper_40::ViscosityEqT(double T) {
  return 39.11536 * std::exp((-40 - T) / 9.99495) + 12.41564 * std::exp((-40 - T) / 38.45577);
}
double TTemper_40::DensityEqT(double T) {
  return 1214.83982684 - 0.37819865 * T - 0.00109307 * T * T + 1.6835e-5 * T * T * T;
}

// Aspen Temper -55
double TTemper_55::ConductivityEqT(double T) { return 0.3402 + (T + 273) * (2.287e-6 * (T + 273) - 3.108e-4); }
double TTemper_55::SpecificHeatEqT(double T) { return 1000 * (2.83985 + 0.00229 * T - 2.48618e-5 * T * T); }
double TTemper_55::ViscosityEqT(double T) {
  // Both terms are 1 at T = -55, giving 368.62824 there; the faster decay (7.24125) dominates the
  // drop just above that point.
  return 317.40673 * std::exp((-55 - T) / 7.24125) + 51.22151 * std::exp((-55 - T) / 26.28052);
}
double TTemper_55::DensityEqT(double T) {
  return 1249.7534665 - 0.47629615 * T - 0.00117189 * T * T + 1.98824e-5 * T * T * T;
}

// HYCOOL 20
double THyCool_20::ConductivityEqT(double T) { return T > 20 ? 0.5368 + 0.001005 * T : 0.5172 + 0.001978 * T; }
// Every product in the second group uses the same slope of 0.0023 inside the bracket; this one
// gives 2955 at 0 °C.
double THyCool_20::SpecificHeatEqT(double T) { return 1000 * (2.955 + 0.0023 * T); }
double THyCool_20::ViscosityEqT(double T) {
  // Above 20 °C a quadratic, at and below 20 °C an exponential in 1/(T + 142.05). At 20 °C the
  // exponential gives about 1.833 and the quadratic about 1.818, so the switch is close to
  // continuous.
  return T > 20 ? 2.8536 - 0.06281 * T + 5.524e-4 * T * T : 0.0719 * std::exp(524.75 / (T + 142.05));
}
double THyCool_20::DensityEqT(double T) { return 1202.2 - 0.42918 * T; }

// HYCOOL 30
double THyCool_30::ConductivityEqT(double T) { return T > 20 ? 0.514 + 0.001 * T : 0.498 + 0.00184 * T; }
double THyCool_30::SpecificHeatEqT(double T) { return 1000 * (2.783 + 0.0023 * T); }
double THyCool_30::ViscosityEqT(double T) {
  // Same split at 20 °C: at 20 °C the exponential gives about 1.921 and the quadratic 1.9196.
  return T > 20 ? 2.6836 - 0.0441 * T + 2.95e-4 * T * T : 0.111 * std::exp(408.17 / (T + 123.15));
}
double THyCool_30::DensityEqT(double T) { return 1257.5 - 0.47535 * T; }

// HYCOOL 40
double THyCool_40::ConductivityEqT(double T) { return 0.4826 + 0.00173 * T; }
double THyCool_40::SpecificHeatEqT(double T) { return 1000 * (2.646 + 0.0023 * T); }
// One exponential over the whole range, with no split at 20 °C.
double THyCool_40::ViscosityEqT(double T) { return 0.0783 * std::exp(498.13 / (T + 130.25)); }
double THyCool_40::DensityEqT(double T) { return 1304.5 - 0.51229 * T; }

// HYCOOL 45
double THyCool_45::ConductivityEqT(double T) { return 0.475 + 0.001674 * T; }
double THyCool_45::SpecificHeatEqT(double T) { return 1000 * (2.578 + 0.0023 * T); }
double THyCool_45::ViscosityEqT(double T) { return 0.0899 * std::exp(479.09 / (T + 126.55)); }
double THyCool_45::DensityEqT(double T) { return 1328.7 - 0.530754 * T; }

// HYCOOL 50
double THyCool_50::ConductivityEqT(double T) { return 0.466 + 0.00161 * T; }
double THyCool_50::SpecificHeatEqT(double T) { return 1000 * (2.498 + 0.0023 * T); }
double THyCool_50::ViscosityEqT(double T) {
  // The product's viscosity fit steps by 0.2 cP above -10 °C.
  return 0.0491 * std::exp(581.12 / (T + 129.05)) + (T > -10 ? 0.2 : 0.0);
}
// Falls by 0.5523 per K: 1359 at 0 °C and about 1364.5 at -10 °C.
double THyCool_50::DensityEqT(double T) { return 1359 - 0.5523 * T; }

// Adds the entries in table order. Each string_view is copied into a std::string for the call, and
// FluidInfoBuiltIn and the two empty strings are the same for every product.
void RegisterPureFluids(TFluidsList& registry) {
  for (const TBrineEntry& brine : Brines)
    registry.AddFluid(FluidInfoBuiltIn, std::string(brine.Identity.FluidName), std::string(brine.Identity.CASNr),
                      std::string(brine.Identity.TradeName), "", "", brine.FluidClass);
}

}  // namespace quelvor
