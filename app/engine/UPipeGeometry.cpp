/*
 * Holds each pipe dimension as the number, unit and, when typed, the text it arrived with, and
 * converts only when a caller reads it, so switching the shown unit never rewrites the held value.
 * Type keeps the user's text beside its parsed number, Give keeps a bare number, and Restore
 * chooses between those two or a computed number from a document's saved text. In converts the
 * held number into the requested unit and answers nothing for a missing or non-finite result.
 */
#include "app/engine/UPipeGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/vlkStrUtil.h"
#include "core/vlkUserNumber.h"

namespace quelvor {

// Length is also the fallback after the switch, so any dimension value outside the three
// enumerators gets the length unit.
ConvTypeNumber PipeUnit(const TUnitSelection& units, TPipeDimension dimension) {
  switch (dimension) {
    case TPipeDimension::Diameter: return units.DiameterUnit;
    case TPipeDimension::Roughness: return units.RoughnessUnit;
    case TPipeDimension::Length: break;
  }
  return units.LengthUnit;
}

std::optional<double> TPipeQuantity::In(ConvTypeNumber unit) const {
  if (!Value) return std::nullopt;
  // The held number comes back untouched in its own unit, so no conversion round trip can alter
  // it.
  if (unit == Unit) return Value;
  const double converted = ConvertValue(*Value, Unit, unit);
  // A conversion that yields infinity or NaN reads as no number rather than a value.
  if (!std::isfinite(converted)) return std::nullopt;
  return converted;
}

void TPipeGeometry::Type(TPipeDimension dimension, std::string text, std::optional<double> number,
                         ConvTypeNumber unit) {
  quantities_[Index(dimension)] = {number, unit, std::move(text), false};
}

void TPipeGeometry::Give(TPipeDimension dimension, double value, ConvTypeNumber unit) {
  quantities_[Index(dimension)] = {value, unit, std::nullopt, false};
}

void TPipeGeometry::Restore(TPipeDimension dimension, double value, std::string_view shownText, ConvTypeNumber unit) {
  if (shownText.empty()) {
    Give(dimension, value, unit);
    return;
  }
  std::string text(shownText);
  // Saved text always uses '.', so it is rewritten with the current separator before parsing; for
  // example "0.5" becomes "0,5" where the separator is a comma.
  std::replace(text.begin(), text.end(), '.', DecimalSeparator());
  // The text counts as typed only if it reads back exactly as the saved value; otherwise the field
  // had shown a rounded number, which is kept as a number given with Computed set.
  if (UserTextToFloat(text, DecimalSeparator()) == value) {
    Type(dimension, std::move(text), value, unit);
    return;
  }
  quantities_[Index(dimension)] = {value, unit, std::nullopt, true};
}

void TPipeGeometry::Give(double diameter, double roughness, double length, const TUnitSelection& units) {
  Give(TPipeDimension::Diameter, diameter, units.DiameterUnit);
  Give(TPipeDimension::Roughness, roughness, units.RoughnessUnit);
  Give(TPipeDimension::Length, length, units.LengthUnit);
}

}  // namespace quelvor
