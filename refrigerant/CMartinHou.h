#pragma once
// Martin-Hou equation of state in SI units (Pa, m3/kg, K, J/kg).

#include "refrigerant/CRefrigerant.h"

namespace quelvor {

// The volume-exponential term of the Martin-Hou equation, shared by the SI and
// the English-unit forms. Only active for Alpha > 0 and Alpha v < 40, so that
// exp(Alpha v) never overflows.
struct TMartinHouVolumeTerm {
  double X = 0;  // exp(Alpha v)
  double m = 0;  // its integral in volume
  bool Active = false;

  TMartinHouVolumeTerm(double Alpha, double CPrime, double v);
  // 1 / (X (1 + C' X)), or 0 when inactive.
  double PressureFactor(double CPrime) const { return Active ? 1.0 / (X * (1.0 + CPrime * X)) : 0.0; }
};

struct TMartinHouCoefficients {
  OneBasedArray<double, 6> CoefA;  // [2..6]; [6] is the volume-exponential numerator
  OneBasedArray<double, 6> CoefB;  // [2..6], multiplied by T
  OneBasedArray<double, 6> CoefC;  // [2..6], multiplied by exp(-k T/Tc)
  double GasConstant;              // J/(kg K)
  double CoVolume;                 // m3/kg
  double ExpK;
  double Alpha;  // kg/m3; 0 switches the volume-exponential term off
  double CPrime;
  OneBasedArray<double, 9> Cp0;  // ideal-gas cp, J/(kg K)
};

class TMartinHou : public TRefrigerant {
 public:
  double Pressure(bool Vapor, double T, double v) override;
  double Enthalpy(bool Vapor, double T, double v) override;
  double Entropy(bool Vapor, double T, double v) override;

 protected:
  void SetCoefficients(const TMartinHouCoefficients& c);
  // Bisection in volume on the vapour side between the states at the
  // maximum pressure and at the triple-point pressure; RefrigNA after maxPasses.
  double VolumeFromTSBisection(double T, double s, int maxPasses);

  // False for a class whose coefficient set is not published: its
  // equation-of-state operations then answer RefrigNA.
  bool HasEquationOfState = false;

  OneBasedArray<double, 6> CoefA{};
  OneBasedArray<double, 6> CoefB{};
  OneBasedArray<double, 6> CoefC{};
  double GasConstant = 0;
  double CoVolume = 0;
  double ExpK = 0;
  double Alpha = 0;
  double CPrime = 0;
  OneBasedArray<double, 9> Cp0{};
};

}  // namespace quelvor
