/* QuelvorEqns: coolant properties as plain C functions for any host program.
 *
 * Load libQuelvorEqns.so with dlopen() (or link it). At first use the library
 * registers its units, finds its own folder and loads the fit fluids of the
 * folder "Fluids" beside the library file; fluid 0 ("Aspen Temper -10") is
 * selected. Call from one thread at a time: there is one process-wide model.
 *
 * Fluid numbers are catalogue positions: 0-4 Aspen Temper -10 ... -55,
 * 5-9 HYCOOL 20 ... 50, 10 Freezium, 11 carbon dioxide, 12-14 the ice
 * slurries (propylene glycol, ethanol, sodium chloride), then the fit fluids
 * of the fluids folder in file-name order.
 *
 * Strings are UTF-8 and NUL-terminated. A function that returns text returns
 * its length in bytes (without the NUL) and, when Dest is not NULL, copies the
 * text with its NUL into Dest without any bound: ask with NULL first, then pass
 * a buffer of at least length + 1 bytes.
 *
 * Lists are comma text: items in order, separated by commas; an item holding a
 * space, a comma, a double quote or a control character stands in double
 * quotes, with each double quote inside it doubled.
 *
 * Booleans are 32-bit: -1 true, 0 false.
 *
 * Property functions take and return values in the units selected with the
 * Set...Unit functions (table indices below); concentrations are in the
 * selected fluid's current base (mass % or volume %; ice fraction % for ice
 * slurries; vapour quality 0..1 for carbon dioxide). A value that is not
 * available (outside the valid area while validation is on, no fluid
 * selected, or any failure) is -1.7e308; treat every value below -1e30 so.
 * No exception and no floating-point trap leaves the library.
 */
#ifndef QUELVOR_EQNS_H
#define QUELVOR_EQNS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Catalogue and selection ------------------------------------------ */

/* Distinct fluid type names, in catalogue order (comma text). */
int32_t GetFluidTypes(char* Dest);
/* Trade names of the fluids of one type, matched without regard to case. */
int32_t GetFluidsByType(const char* TypeName, char* Dest);
/* All trade names in catalogue order (comma text). */
int32_t GetTradeNames(char* Dest);
/* Catalogue position of a trade name (without regard to case), -1 if none. */
int32_t GetFluidNumber(const char* TradeName);
/* Selects a fluid. A number outside the catalogue leaves no fluid selected:
 * property calls then answer -1.7e308 until a valid number is selected.
 * Selecting the current number again keeps the fluid and its settings. */
void SetFluidNumber(int32_t Number);
/* Type name of the selected fluid; empty when none is selected. */
int32_t GetFluidType(char* Dest);
/* Scans another fluids folder; true when the folder exists. Fit files are read
 * only by the first scan of the process. */
int32_t SetFluidsDir(const char* Folder);

/* ---- Selected fluid ----------------------------------------------------- */

/* 0 fixed product, 1 solution, 2 refrigerant, 3 ice slurry; -1 when none. */
int32_t GetFluidKind(void);
int32_t GetCasNr(char* Dest);
int32_t GetTradeName(char* Dest);
int32_t GetReference(char* Dest);
int32_t GetFormula(char* Dest);
/* Stored freezing point in degrees Celsius, whatever the temperature unit. */
double TFreeze(void);
/* Concentration base: 0 none, 1 mass %, 2 volume %; -1 when none selected. */
int32_t GetConcBase(void);
/* Changes the base when the fluid has both; other fluids keep their own. */
void SetConcBase(uint8_t Base);
int32_t GetEqConcBase(void);
/* True when both concentration bases are available. */
int32_t ConcBaseChange(void);
/* Range checking of the property functions (true after each selection). */
int32_t GetValidate(void);
void SetValidate(int16_t Value);

/* ---- Properties of the selected fluid ------------------------------------ */

double RhoTX(double T, double X);  /* density */
double CpTX(double T, double X);   /* specific heat */
double CondTX(double T, double X); /* thermal conductivity */
double MuTX(double T, double X);   /* dynamic viscosity */
double NuTX(double T, double X);   /* kinematic viscosity */
double RhoT(double T);             /* the same of a fixed product */
double CpT(double T);
double CondT(double T);
double MuT(double T);
double NuT(double T);
double MassToVol(double X); /* mass % to volume % */
double VolToMass(double X); /* volume % to mass % */
double TFreezeX(double X);  /* freezing point at X */
double XTFreeze(double Tf); /* concentration freezing at Tf */
double HEvapTX(double T, double X); /* enthalpy including phase change */
double DHTX(double T, double X1, double X2); /* enthalpy difference */
double HTX(double T, double X);     /* enthalpy */
double PBubTX(double T, double X);  /* bubble-point pressure */
double Prandtl(double Cp, double Cond, double Mu);
double PrandtlT(double T);
double PrandtlTX(double T, double X);
double Reynolds(double Rho, double Mu, double u, double D);
double ReynoldsT(double T, double u, double D);
double ReynoldsTX(double T, double X, double u, double D);
double PressureDrop(double Rho, double Mu, double u, double L, double D, double eps);
double PressureDropT(double T, double u, double L, double D, double eps);
double PressureDropTX(double T, double X, double u, double L, double D, double eps);
double PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D, double eps);
double HeatTransferCoef(double Rho, double Cp, double Cond, double Mu, double u, double L, double D, double eps);
double HeatTransferCoefT(double T, double u, double L, double D, double eps);
double HeatTransferCoefTX(double T, double X, double u, double L, double D, double eps);
double HTEFTX(double T, double X); /* heat-transfer efficiency factor */
double HTEFT(double T);

/* ---- Ranges (minimum, maximum; NULL outputs are skipped) ----------------- */

void TMinMaxX(double X, double* TMin, double* TMax);
void XMinMaxT(double T, double* XMin, double* XMax);
void TMinMax(double* TMin, double* TMax);
void XMinMax(double* XMin, double* XMax);
void TFreezeMinMax(double* TfMin, double* TfMax);

/* ---- Units: index into the quantity's table; other indices are ignored ----
 *
 *   Temperature         0 degC  1 K  2 degF  3 degR                 (default 0)
 *   Density             0 kg/m^3  1 kg/L  2 g/L  3 lb/ft^3  4 lb/in^3   (0)
 *   SpecificHeat        0 kJ/(kg K)  1 J/(kg K)  2 BTU/(lb degF)  3 BTU/(lb degR) (1)
 *   Conductivity        0 W/(m K)  1 BTU/(h ft degF)  2 BTU in/(h ft^2 degF)
 *                       3 BTU in/(s ft^2 degF)                      (0)
 *   DynamicViscosity    0 cP  1 P  2 Pa s  3 lb/(ft s)  4 lb/(ft h)  (0)
 *   KinematicViscosity  0 cSt  1 St  2 m^2/s  3 ft^2/s  4 ft^2/h     (0)
 *   Enthalpy            0 kJ/kg  1 J/kg  2 BTU/lb                   (1)
 *   Pressure            0 bar  1 kPa  2 Pa  3 psi  4 psf            (0)
 *   PressureDrop        0 kPa  1 bar  2 Pa  3 psi  4 psf            (2)
 *   HeatTransferCoeff   0 W/(m^2 K)  1 kW/(m^2 K)  2 BTU/(h ft^2 degF)
 *                       3 BTU/(s ft^2 degF)                         (0)
 *   Diameter, Roughness 0 mm  1 cm  2 m  3 in  4 ft                 (2)
 *   Length              0 m  1 cm  2 ft  3 in  4 yd                 (0)
 *   Velocity            0 m/s  1 ft/s  2 ft/min                     (0)
 */

void SetTemperatureUnit(int32_t Index);
void SetDensityUnit(int32_t Index);
void SetSpecificHeatUnit(int32_t Index);
void SetConductivityUnit(int32_t Index);
void SetDynamicViscosityUnit(int32_t Index);
void SetKinematicViscosityUnit(int32_t Index);
void SetEnthalpyUnit(int32_t Index);
void SetPressureUnit(int32_t Index);
void SetPressureDropUnit(int32_t Index);
void SetHeatTransferCoeffUnit(int32_t Index);
void SetDiameterUnit(int32_t Index);
void SetRoughnessUnit(int32_t Index);
void SetLengthUnit(int32_t Index);
void SetVelocityUnit(int32_t Index);

int32_t GetTemperatureUnit(void);
int32_t GetDensityUnit(void);
int32_t GetSpecificHeatUnit(void);
int32_t GetConductivityUnit(void);
int32_t GetDynamicViscosityUnit(void);
int32_t GetKinematicViscosityUnit(void);
int32_t GetEnthalpyUnit(void);
int32_t GetPressureUnit(void);
int32_t GetPressureDropUnit(void);
int32_t GetHeatTransferCoeffUnit(void);
int32_t GetDiameterUnit(void);
int32_t GetRoughnessUnit(void);
int32_t GetLengthUnit(void);
int32_t GetVelocityUnit(void);

#ifdef __cplusplus
}
#endif

#endif /* QUELVOR_EQNS_H */
