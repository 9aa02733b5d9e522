#pragma once
// The pipe the pressure-drop page and the compare table share: diameter,
// roughness and length, each held once as the number it was given as, in
// the unit it was given in (with the text when the user typed it). Both
// pages show it; a unit only changes how it is shown, so no sequence of
// unit switches moves it, and no page reads another's shown text back.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/engine/UUnitSelection.h"
#include "core/UvlkConvUtils.h"

namespace quelvor {

enum class TPipeDimension { Diameter, Roughness, Length };

// The unit of units a dimension of the pipe is shown in.
ConvTypeNumber PipeUnit(const TUnitSelection& units, TPipeDimension dimension);

struct TPipeQuantity {
  // Nothing while the text typed holds no number.
  std::optional<double> Value;
  ConvTypeNumber Unit = IllegalConvType;
  // The text as the user typed it; none for a number given (the
  // catalogue's, a document's, the start value).
  std::optional<std::string> Typed;
  // A number given that its field showed rounded, by the computed rule (one
  // a document kept as converted): shown so in its own unit too.
  bool Computed = false;

  // The number in unit, converted from the one held (the same number in its
  // own unit); nothing without a number or where no double holds it.
  std::optional<double> In(ConvTypeNumber unit) const;

  friend bool operator==(const TPipeQuantity&, const TPipeQuantity&) = default;
};

class TPipeGeometry {
 public:
  const TPipeQuantity& Get(TPipeDimension dimension) const { return quantities_[Index(dimension)]; }
  std::optional<double> In(TPipeDimension dimension, ConvTypeNumber unit) const { return Get(dimension).In(unit); }
  std::optional<double> In(TPipeDimension dimension, const TUnitSelection& units) const {
    return In(dimension, PipeUnit(units, dimension));
  }

  // What the user typed in unit, with the number it reads as (nothing for
  // a text that is none).
  void Type(TPipeDimension dimension, std::string text, std::optional<double> number, ConvTypeNumber unit);
  // A number given in unit: a pipe of the catalogue, a document's, a start value.
  void Give(TPipeDimension dimension, double value, ConvTypeNumber unit);
  // A whole pipe given in units.
  void Give(double diameter, double roughness, double length, const TUnitSelection& units);
  // A number a document kept in unit with the text its field showed it with
  // ('.' for the decimal separator; TvlkNumInpModel::SavedText): typed where
  // that text is the number, else one shown by the computed rule. Without a
  // text (an earlier document's), a number given.
  void Restore(TPipeDimension dimension, double value, std::string_view shownText, ConvTypeNumber unit);

  friend bool operator==(const TPipeGeometry&, const TPipeGeometry&) = default;

 private:
  static std::size_t Index(TPipeDimension dimension) { return static_cast<std::size_t>(dimension); }

  std::array<TPipeQuantity, 3> quantities_;
};

}  // namespace quelvor
