#pragma once
// Numbers a person pastes from elsewhere (a spreadsheet of another locale).

#include <optional>
#include <string_view>

namespace quelvor {

// Read with the decimal separator, else, where that is ',', with '.' unless
// the text could also be thousands grouped by '.' ("1.020", "12.500.000"),
// which is refused as ambiguous.
std::optional<double> PastedTextToFloat(std::string_view text, char decimalSeparator);

}  // namespace quelvor
