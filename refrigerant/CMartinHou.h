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

// The sums over i = 2..5 of the Martin-Hou equation, in the units of its
// coefficients; w = v - b, E = exp(-k T/Tc), kT = k T/Tc.
struct TMartinHouSums {
  double Pressure = 0;  // sum (A_i + B_i T + C_i E) / w^i
  double Energy = 0;    // sum (A_i + C_i (1 + kT) E) / ((i - 1) w^(i-1))
  double EntropyB = 0;  // sum B_i / ((i - 1) w^(i-1))
  double EntropyC = 0;  // sum C_i / ((i - 1) w^(i-1))
};

template <int N>
TMartinHouSums MartinHouSums(const OneBasedArray<double, N>& A, const OneBasedArray<double, N>& B,
                             const OneBasedArray<double, N>& C, double w, double T, double E, double kT) {
  TMartinHouSums sums;
  double wLower = w;  // w^(i-1)
  for (int i = 2; i <= 5; ++i) {
    const double divisor = (i - 1) * wLower;
    sums.Pressure += (A[i] + B[i] * T + C[i] * E) / (wLower * w);
    sums.Energy += (A[i] + C[i] * (1 + kT) * E) / divisor;
    sums.EntropyB += B[i] / divisor;
    sums.EntropyC += C[i] / divisor;
    wLower *= w;
  }
  return sums;
}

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
