#pragma once
// The one reading of a number a person types or pastes (an edit, a grid
// cell, a pasted table), so that one text means one number everywhere.

#include <optional>
#include <string_view>

namespace quelvor {

// Read with the decimal separator, else, where that is ',', with '.' unless
// the text could also be thousands grouped by '.' ("1.020", "12.500.000"),
// which is refused as ambiguous. Nothing for any other text ("0,5" where the
// separator is '.', "1.031,5"), which the caller names as typed.
std::optional<double> UserTextToFloat(std::string_view text, char decimalSeparator);

}  // namespace quelvor
