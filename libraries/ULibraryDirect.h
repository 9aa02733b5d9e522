#pragma once
// What a property call of a library state evaluates, resolved once when the
// state is built: per property, the fluid's range test and equation taken as
// values and called without dispatch. Each answers, before the host's unit
// conversions, bit for bit what the fluid's getter answers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CvlkQuelvorFluid.h"

namespace quelvor {

// A property taken at a state (T, X) or at a temperature alone.
enum class TDirectShape : std::uint8_t { TX, T };

// One property of a state: T in °C, X as the host gives it (in the state's
// base; ignored by a fluid that takes none), the value in the quantity's
// internal unit (kg/m^3, J/(kg·K), W/(m·K), cP, cSt). Where the getter
// answers none, a value that reads as not available (IsNA: not finite, or
// below NALimit); the caller maps it.
class TDirectProperty {
 public:
  using TEvaluate = double (*)(const void* data, double T, double X);

  TDirectProperty() = default;
  TDirectProperty(TEvaluate evaluate, const void* data) : evaluate_(evaluate), data_(data) {}

  explicit operator bool() const { return evaluate_ != nullptr; }
  double operator()(double T, double X) const { return evaluate_(data_, T, X); }

 private:
  TEvaluate evaluate_ = nullptr;
  const void* data_ = nullptr;
};

// The direct properties of one state, and what they read. A property left
// empty takes the fluid's getter.
class TDirectPaths {
 public:
  static constexpr std::size_t PropertyCount = 5;

  const TDirectProperty& Of(TFluidQuantity q, TDirectShape shape) const {
    const std::size_t slot = Slot(q);
    return slot < PropertyCount ? paths_[slot + (shape == TDirectShape::T ? PropertyCount : 0)] : none_;
  }
  // q is density, specific heat, conductivity, dynamic or kinematic viscosity.
  void Set(TFluidQuantity q, TDirectShape shape, TDirectProperty property) {
    paths_.at(Slot(q) + (shape == TDirectShape::T ? PropertyCount : 0)) = property;
  }
  // Keeps data for as long as the paths live, at an address that never
  // changes: what an evaluation's data pointer points at.
  template <typename Data>
  const Data& Keep(Data data) {
    auto kept = std::make_shared<const Data>(std::move(data));
    const Data& held = *kept;
    kept_.push_back(std::move(kept));
    return held;
  }

  // The quantities with a slot, in slot order.
  static constexpr std::array<TFluidQuantity, PropertyCount> Quantities{
      TFluidQuantity::Density, TFluidQuantity::SpecificHeat, TFluidQuantity::Conductivity,
      TFluidQuantity::DynamicViscosity, TFluidQuantity::KinematicViscosity};

 private:
  static constexpr std::size_t Slot(TFluidQuantity q) {
    switch (q) {
      case TFluidQuantity::Density: return 0;
      case TFluidQuantity::SpecificHeat: return 1;
      case TFluidQuantity::Conductivity: return 2;
      case TFluidQuantity::DynamicViscosity: return 3;
      case TFluidQuantity::KinematicViscosity: return 4;
      default: return PropertyCount;
    }
  }

  std::array<TDirectProperty, 2 * PropertyCount> paths_{};
  TDirectProperty none_{};
  std::vector<std::shared_ptr<const void>> kept_;
};

// The paths of a state's fluid, as the state built it (its validation and
// base are taken now; its units are the host's business). Each fluid kind
// has its resolver; a kind or property without one keeps the getter.
TDirectPaths ResolveDirectPaths(TvlkQuelvorFluid& fluid);

}  // namespace quelvor
