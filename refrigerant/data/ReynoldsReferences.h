#pragma once
// Literature source shared by the Reynolds refrigerant classes.

namespace quelvor {

inline constexpr const char* ReynoldsEquations =
    "W. C. Reynolds, Thermodynamic Properties in SI, Stanford University (1979)";

}  // namespace quelvor
