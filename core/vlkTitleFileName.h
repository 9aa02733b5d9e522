#pragma once
// File names proposed from titles (a report's, a trade name).

#include <string>
#include <string_view>

namespace quelvor {

// Path separators become '_', so "Density [kg/m^3]" never names a sub-folder.
std::string FileNameFromTitle(std::string_view title);

}  // namespace quelvor
