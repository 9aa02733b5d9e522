// A stand-in for the REFPROP dispatcher: a toy fluid (ideal-gas vapour, a
// fixed liquid molar volume, Clausius-Clapeyron vapour pressure) behind the
// "REFP32" protocol, with controls for tests: call counts, the last text and
// inputs, and a selector that is told to fail.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double R = 8.314462618;   // J/(mol K)
constexpr double Tc = 400, Pc = 5000, Dc = 5;  // K, kPa, mol/L
constexpr double B = 2500;          // K, slope of ln P over 1/T
// Clausius-Clapeyron: ln P falls by L/R per unit of 1/T, so L = B*R, about 20786 J/mol.
constexpr double L = B * R;         // J/mol, latent heat
constexpr double Cp = 40, Cv = Cp - R;
constexpr double LiquidVolume = 0.06;  // L/mol

// Shared by every REFP32 call and the accessors below; components, set by code -1, sizes every
// composition offset.
struct State {
  int calls = 0;
  int failSelector = -1000;
  int components = 1;
  std::string lastText;
  std::vector<double> lastInputs;
  int lastCode = 0;
  int lastSelector = 0;
} state;

double ComponentMolarMass(int i) { return 30 + 10 * i; }  // i from 1
// Psat(Tc) equals Pc and Tsat inverts it; T = 300 K gives about 622.7 kPa.
double Psat(double T) { return Pc * std::exp(B * (1 / Tc - 1 / T)); }
double Tsat(double P) { return 1 / (1 / Tc - std::log(P / Pc) / B); }
double HVap(double T) { return Cp * (T - 273.15); }
double SVap(double T, double P) { return Cp * std::log(T / 273.15) - R * std::log(P / 100); }
// The liquid is saturated vapour less the latent heat, so its h and s depend on T alone.
double HLiq(double T) { return HVap(T) - L; }
double SLiq(double T) { return SVap(T, Psat(T)) - L / T; }

struct Flash {
  double T, P, v, h, s, q;
};

// x = {0.5, 0.5} with two components gives 0.5*40 + 0.5*50 = 45 g/mol.
double MixMolarMass(const double* x) {
  double M = 0;
  for (int i = 1; i <= state.components; ++i) M += x[i - 1] * ComponentMolarMass(i);
  return M;
}

// Slots not written keep the caller's values; the composition lands at offsets that move with n,
// e.g. Y[32..33] and Y[49..50] for n = 2.
void WriteFlash(const Flash& f, const double* x, double* Y) {
  const int n = state.components;
  const double M = MixMolarMass(x);
  Y[0] = f.T;
  Y[1] = f.P;
  Y[3] = f.v;
  Y[5] = f.h;
  Y[6] = f.s;
  Y[7] = Cv;
  Y[8] = Cp;
  // Ideal-gas speed of sound with M turned into kg/mol, about 281 m/s at 300 K and M = 40.
  Y[9] = std::sqrt(Cp / Cv * R * f.T / (M / 1000));
  Y[10] = f.q;
  for (int i = 0; i < n; ++i) {
    Y[30 + n + i] = x[i];
    Y[45 + 2 * n + i] = x[i];
  }
}

Flash Vapour(double T, double P) { return {T, P, R * T / P, HVap(T), SVap(T, P), 998}; }
Flash Liquid(double T) { return {T, Psat(T), LiquidVolume, HLiq(T), SLiq(T), -998}; }
Flash TwoPhase(double T, double q) {
  const double P = Psat(T);
  const Flash g = Vapour(T, P);
  const Flash l = Liquid(T);
  return {T, P, l.v + q * (g.v - l.v), l.h + q * (g.h - l.h), l.s + q * (g.s - l.s), q};
}

// Below Tc, v = 1/D is placed against LiquidVolume and the saturated vapour volume: at 300 K vg is
// about 4.006 L/mol, so D = 0.5 (v = 2) gives q about 0.492.
Flash FromTD(double T, double D) {
  const double v = 1 / D;
  if (T >= Tc) return Vapour(T, D * R * T);
  const double vg = R * T / Psat(T);
  if (v >= vg) return Vapour(T, D * R * T);
  if (v <= LiquidVolume) return Liquid(T);
  return TwoPhase(T, (v - LiquidVolume) / (vg - LiquidVolume));
}

Flash FromPH(double P, double h) {
  const double Ts = Tsat(P);
  if (h >= HVap(Ts)) return Vapour(273.15 + h / Cp, P);
  if (h <= HLiq(Ts)) return Liquid(273.15 + (h + L) / Cp);
  return TwoPhase(Ts, (h - HLiq(Ts)) / (HVap(Ts) - HLiq(Ts)));
}

Flash FromPS(double P, double s) {
  const double Ts = Tsat(P);
  if (s >= SVap(Ts, P)) return Vapour(273.15 * std::exp((s + R * std::log(P / 100)) / Cp), P);
  // Bisection, since SLiq has no closed inverse; its slope works out to Cp/T, so it rises with T
  // and the root stays bracketed, and an s below SLiq(100) ends at 100 K.
  if (s <= SLiq(Ts)) {
    double lo = 100, hi = Ts;
    for (int i = 0; i < 100; ++i) {
      const double mid = (lo + hi) / 2;
      (SLiq(mid) < s ? lo : hi) = mid;
    }
    return Liquid((lo + hi) / 2);
  }
  return TwoPhase(Ts, (s - SLiq(Ts)) / (SVap(Ts, P) - SLiq(Ts)));
}

// For n = 1, bubble values land in Y[16..22] and dew values in Y[32..38].
void WriteSaturation(double T, double* Y) {
  const int n = state.components;
  const double P = Psat(T);
  const double bubble[7] = {T, P, 0, LiquidVolume, 0, HLiq(T), SLiq(T)};
  const double dew[7] = {T, P, 0, R * T / P, 0, HVap(T), SVap(T, P)};
  for (int k = 0; k < 7; ++k) {
    Y[15 + n + k] = bubble[k];
    Y[30 + 2 * n + k] = dew[k];
  }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void REFP32(char* text, std::int32_t* code, std::int32_t* count, double* in,
                                                   double* /*outputCell*/, double* Y) {
  ++state.calls;
  state.lastText = text;
  state.lastCode = *code;
  // Count is clamped to 0..100, so a negative count records nothing.
  state.lastInputs.assign(in, in + std::max(0, std::min<int>(*count, 100)));
  // These return before the selector is read, leaving lastSelector unchanged.
  if (*code == -1) {  // set-up
    state.components = static_cast<int>(in[0]);
    *code = 0;
    return;
  }
  if (*code == -2) {  // reference state
    *code = 0;
    return;
  }
  const int selector = static_cast<int>(in[0]);
  state.lastSelector = selector;
  // Fails with code 1 before Y is touched; selectors with no case below give code 2.
  if (selector == state.failSelector) {
    *code = 1;
    return;
  }
  const int n = state.components;
  *code = 0;
  switch (selector) {
    case 1: {
      const double T = in[1], P = in[2];
      // Never two-phase here.
      WriteFlash(T >= Tc || P < Psat(T) ? Vapour(T, P) : Liquid(T), in + 3, Y);
      break;
    }
    case 2: WriteFlash(FromTD(in[1], in[2]), in + 3, Y); break;
    case 3: WriteFlash(FromPH(in[1], in[2]), in + 3, Y); break;
    case 4: WriteFlash(FromPS(in[1], in[2]), in + 3, Y); break;
    case 6: WriteSaturation(in[1], Y); break;
    case 7: WriteSaturation(Tsat(in[1]), Y); break;
    case 8: Y[0] = Tc; Y[1] = Pc; Y[2] = Dc; break;
    // in[1] = 300 and in[2] = 0.5 give Y[0] = 75 and Y[1] = 0.05.
    case 9: Y[0] = 10 + 0.05 * in[1] + 100 * in[2]; Y[1] = 0.01 + 1e-4 * in[1] + 0.02 * in[2]; break;
    // Mole fractions {0.5, 0.5} with masses 40 and 50 give mass fractions {0.444, 0.556}.
    case 19: {
      double sum = 0;
      for (int i = 1; i <= n; ++i) sum += in[i] * ComponentMolarMass(i);
      for (int i = 1; i <= n; ++i) Y[i - 1] = in[i] * ComponentMolarMass(i) / sum;
      break;
    }
    // Mass fractions {0.5, 0.5} give mole fractions {0.556, 0.444} and M about 44.44 in Y[n].
    case 20: {
      double sum = 0;
      for (int i = 1; i <= n; ++i) sum += in[i] / ComponentMolarMass(i);
      double M = 0;
      for (int i = 1; i <= n; ++i) {
        Y[i - 1] = in[i] / ComponentMolarMass(i) / sum;
        M += Y[i - 1] * ComponentMolarMass(i);
      }
      Y[n] = M;
      break;
    }
    // 12 plus 80 padded characters and the terminating zero: text must hold at least 93 bytes.
    case 21: {
      const int i = static_cast<int>(in[1]);
      char buffer[256];
      std::snprintf(buffer, sizeof buffer, "%-12s%-80s", ("COMP" + std::to_string(i)).c_str(),
                    ("Component number " + std::to_string(i)).c_str());
      std::memcpy(text, buffer, std::strlen(buffer) + 1);
      break;
    }
    case 23: Y[0] = 150; Y[1] = 600; Y[3] = 20000; break;
    case 25: {
      const double T = in[1], P = in[2];
      // The phase flag follows the n composition values; 2 means vapour, anything else liquid.
      const int phase = static_cast<int>(in[3 + n]);
      WriteFlash(phase == 2 ? Vapour(T, P) : Liquid(T), in + 3, Y);
      break;
    }
    case 29: Y[0] = in[1]; break;
    // d/dT of Psat is Psat*B/T^2, about 17.3 kPa/K at 300 K.
    case 33: Y[0] = Psat(in[1]) * B / (in[1] * in[1]); break;
    default: *code = 2; break;
  }
}

__attribute__((visibility("default"))) int FakeRefPropCalls() { return state.calls; }
__attribute__((visibility("default"))) int FakeRefPropLastSelector() { return state.lastSelector; }
__attribute__((visibility("default"))) const char* FakeRefPropLastText() { return state.lastText.c_str(); }
__attribute__((visibility("default"))) int FakeRefPropLastCode() { return state.lastCode; }
// Returns the full recorded count, so a result above capacity means out was too short.
__attribute__((visibility("default"))) int FakeRefPropLastInputs(double* out, int capacity) {
  const int count = std::min<int>(capacity, static_cast<int>(state.lastInputs.size()));
  std::copy(state.lastInputs.begin(), state.lastInputs.begin() + count, out);
  return static_cast<int>(state.lastInputs.size());
}
__attribute__((visibility("default"))) void FakeRefPropFailOn(int selector) { state.failSelector = selector; }
__attribute__((visibility("default"))) void FakeRefPropReset() { state = State{}; }
}
