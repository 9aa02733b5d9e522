#pragma once
// Literature sources shared by the Martin-Hou refrigerant classes.

namespace quelvor {

inline constexpr const char* DowningEquations =
    "R. C. Downing, Refrigerant Equations, ASHRAE Transactions 80(2):158 (1974)";
inline constexpr const char* DataSheetEquations = "Manufacturer's thermodynamic property data sheet";

}  // namespace quelvor
