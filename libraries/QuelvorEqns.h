/* QuelvorEqns: coolant properties as plain C functions for any host program.
 *
 * Load libQuelvorEqns.so with dlopen() (QuelvorEqns.dll with LoadLibrary on
 * Windows), or link it. At first use the library registers its units, finds
 * its own folder and loads the fit fluids of the folder "Fluids" beside the
 * library file; fluid 0 ("Aspen Temper -10") is selected. The folder is the
 * one of the file itself: a host that opens the library through a symbolic
 * link in a folder of its own gets the fluids beside the file it links to.
 *
 * Threads: any thread may call any function at any time. A property call
 * waits for no lock: it reads the library's current state (the selected
 * fluid, its validation and concentration base, the units) at once and
 * computes on it; a call that changes the selection, the validation, the
 * base or a unit publishes the next state for every thread. The state is
 * process-wide, shared by all threads: a host that calls from several threads
 * keeps a selection and the calls that depend on it together under a lock of
 * its own; otherwise another thread may select between them, and that
 * thread's fluid answers. Likewise ask a text's length and copy it within that
 * lock. Nothing a call reads is freed while the library is loaded, so a host
 * may return from main while its threads are inside calls, and may fork while
 * they are: the child's calls answer.
 *
 * States: each combination of fluid, validation and base a host uses is
 * built once and kept until the library is unloaded (at most six per fluid);
 * units take no memory of their own, so a host may go through any number of
 * unit combinations.
 *
 * Fit fluids: each file is read once, by the scan at load, and its fluid
 * answers what the file held then, in every combination, for as long as the
 * library is loaded: a file changed on disk (a fluid re-fitted and saved) is
 * taken at the next load of the library.
 *
 * Fluid numbers are catalogue positions: 0-4 Aspen Temper -10 ... -55,
 * 5-9 HYCOOL 20 ... 50, 10 Freezium, 11 carbon dioxide, 12-14 the ice
 * slurries (propylene glycol, ethanol, sodium chloride), then the fit fluids
 * shipped in the fluids folder, then the user's own (those saved beside them,
 * then those of the per-user folder), each group in file-name order: a fluid
 * the user adds never renumbers a shipped one.
 *
 * Strings are UTF-8 (Windows-1252 in the Windows build) and NUL-terminated.
 * A function that returns text returns its length in bytes (without the NUL)
 * and, when Dest is not NULL, copies the text with its NUL into Dest without
 * any bound: ask with NULL first, then pass a buffer of at least length + 1
 * bytes.
 *
 * Lists are comma text: items in order, separated by commas; an item holding a
 * space, a comma, a double quote or a control character stands in double
 * quotes, with each double quote inside it doubled.
 *
 * Booleans are 32-bit: -1 true, 0 false.
 *
 * Property functions take and return values in the units selected with the
 * Set...Unit functions (table indices below), converted with one multiply
 * and one add each (within 2 ulp of the program's unit conversions); a
 * range function's end passed back is answered. Concentrations are in the
 * selected fluid's current base (mass % or volume %; ice fraction % for ice
 * slurries; vapour quality 0..1 for carbon dioxide). A value that is not
 * available (outside the valid area while validation is on, a property no
 * fluid can have, no fluid selected, or any failure) is -1.7e308 exactly:
 * no other value below -1e30 is ever returned. No exception and no
 * floating-point trap leaves the library.
 */
#ifndef QUELVOR_EQNS_H
#define QUELVOR_EQNS_H

#include <stdint.h>

/* Every export is stdcall on 32-bit Windows, the platform's C convention elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define QUELVOR_EQNS_CALL __attribute__((stdcall))
#else
#define QUELVOR_EQNS_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Catalogue and selection ------------------------------------------ */

/* Distinct fluid type names, in catalogue order (comma text). */
int32_t QUELVOR_EQNS_CALL GetFluidTypes(char* Dest);
/* Trade names of the fluids of one type, matched without regard to case. */
int32_t QUELVOR_EQNS_CALL GetFluidsByType(const char* TypeName, char* Dest);
/* All trade names in catalogue order (comma text). */
int32_t QUELVOR_EQNS_CALL GetTradeNames(char* Dest);
/* Catalogue position of a trade name (without regard to case), -1 if none. */
int32_t QUELVOR_EQNS_CALL GetFluidNumber(const char* TradeName);
/* Selects a fluid for every thread of the process (see Threads above). A number
 * outside the catalogue leaves no fluid selected: property calls then answer
 * -1.7e308 until a valid number is selected. Selecting the current number
 * again keeps the fluid and its settings. */
void QUELVOR_EQNS_CALL SetFluidNumber(int32_t Number);
/* Type name of the selected fluid; empty when none is selected. */
int32_t QUELVOR_EQNS_CALL GetFluidType(char* Dest);
/* Scans another fluids folder; true when the folder exists. Fit files are read
 * only by the first scan of the process (see Fit fluids above). */
int32_t QUELVOR_EQNS_CALL SetFluidsDir(const char* Folder);

/* ---- Selected fluid ----------------------------------------------------- */

/* 0 fixed product, 1 solution, 2 refrigerant, 3 ice slurry; -1 when none. */
int32_t QUELVOR_EQNS_CALL GetFluidKind(void);
int32_t QUELVOR_EQNS_CALL GetCasNr(char* Dest);
int32_t QUELVOR_EQNS_CALL GetTradeName(char* Dest);
int32_t QUELVOR_EQNS_CALL GetReference(char* Dest);
int32_t QUELVOR_EQNS_CALL GetFormula(char* Dest);
/* Stored freezing point in degrees Celsius, whatever the temperature unit. */
double QUELVOR_EQNS_CALL TFreeze(void);
/* Concentration base: 0 none, 1 mass %, 2 volume %; -1 when none selected. */
int32_t QUELVOR_EQNS_CALL GetConcBase(void);
/* Changes the base when the fluid has both; other fluids keep their own. */
void QUELVOR_EQNS_CALL SetConcBase(uint8_t Base);
int32_t QUELVOR_EQNS_CALL GetEqConcBase(void);
/* True when both concentration bases are available. */
int32_t QUELVOR_EQNS_CALL ConcBaseChange(void);
/* Range checking of the property functions (true after each selection).
 * Without it the equations are evaluated anywhere (extrapolation), but a
 * number no fluid can have is not available: a density, specific heat,
 * conductivity or viscosity (dynamic or kinematic) that is not positive
 * answers -1.7e308, and so do the Prandtl, Reynolds, pressure-drop and
 * heat-transfer functions made from one. */
int32_t QUELVOR_EQNS_CALL GetValidate(void);
void QUELVOR_EQNS_CALL SetValidate(int16_t Value);

/* ---- Properties of the selected fluid ------------------------------------ */

double QUELVOR_EQNS_CALL RhoTX(double T, double X);  /* density */
double QUELVOR_EQNS_CALL CpTX(double T, double X);   /* specific heat */
double QUELVOR_EQNS_CALL CondTX(double T, double X); /* thermal conductivity */
double QUELVOR_EQNS_CALL MuTX(double T, double X);   /* dynamic viscosity */
double QUELVOR_EQNS_CALL NuTX(double T, double X);   /* kinematic viscosity */
double QUELVOR_EQNS_CALL RhoT(double T);             /* the same of a fixed product */
double QUELVOR_EQNS_CALL CpT(double T);
double QUELVOR_EQNS_CALL CondT(double T);
double QUELVOR_EQNS_CALL MuT(double T);
double QUELVOR_EQNS_CALL NuT(double T);
double QUELVOR_EQNS_CALL MassToVol(double X); /* mass % to volume % */
double QUELVOR_EQNS_CALL VolToMass(double X); /* volume % to mass % */
double QUELVOR_EQNS_CALL TFreezeX(double X);  /* freezing point at X */
double QUELVOR_EQNS_CALL XTFreeze(double Tf); /* concentration freezing at Tf */
double QUELVOR_EQNS_CALL HEvapTX(double T, double X); /* enthalpy including phase change */
double QUELVOR_EQNS_CALL DHTX(double T, double X1, double X2); /* enthalpy difference */
double QUELVOR_EQNS_CALL HTX(double T, double X);     /* enthalpy */
double QUELVOR_EQNS_CALL PBubTX(double T, double X);  /* bubble-point pressure */
/* Prandtl number; -1.7e308 for a value that is not finite or a property that
 * is not positive, given or the fluid's own at T (and X), and for a product
 * too small for a double (it would read 0). */
double QUELVOR_EQNS_CALL Prandtl(double Cp, double Cond, double Mu);
double QUELVOR_EQNS_CALL PrandtlT(double T);
double QUELVOR_EQNS_CALL PrandtlTX(double T, double X);
/* Pipe functions: u is the mean velocity along the pipe, L its length, D its
 * inner diameter, eps its wall roughness. They answer -1.7e308 for a pipe that
 * cannot exist (D <= 0, L < 0, eps < 0 or at least D/2), a negative velocity,
 * a value that is not finite or a property that is not positive (given, or
 * the fluid's own at T and X; PressureDropTXInOut at Xin and at Xout), a
 * Reynolds number of a flow too small for a double; the heat-transfer
 * coefficient also for a Prandtl number below 0.5, or above 2000 at a Reynolds
 * number of 1900 and more (the range of its correlations), and for one too
 * small for a double. A pressure drop is never negative: carbon dioxide's
 * PressureDropTXInOut answers -1.7e308 for a quality outside 0..1 at either
 * end, whether validation is on or not. */
double QUELVOR_EQNS_CALL Reynolds(double Rho, double Mu, double u, double D);
double QUELVOR_EQNS_CALL ReynoldsT(double T, double u, double D);
double QUELVOR_EQNS_CALL ReynoldsTX(double T, double X, double u, double D);
double QUELVOR_EQNS_CALL PressureDrop(double Rho, double Mu, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL PressureDropT(double T, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL PressureDropTX(double T, double X, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL PressureDropTXInOut(double T, double Xin, double Xout, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL HeatTransferCoef(double Rho, double Cp, double Cond, double Mu, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL HeatTransferCoefT(double T, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL HeatTransferCoefTX(double T, double X, double u, double L, double D, double eps);
double QUELVOR_EQNS_CALL HTEFTX(double T, double X); /* heat-transfer efficiency factor */
double QUELVOR_EQNS_CALL HTEFT(double T);

/* ---- Ranges (minimum, maximum; NULL outputs are skipped). A minimum that
 * would lie above the maximum, or an end that is not available (validation
 * off, far outside), makes both -1.7e308: there is no range. ----------------- */

void QUELVOR_EQNS_CALL TMinMaxX(double X, double* TMin, double* TMax);
void QUELVOR_EQNS_CALL XMinMaxT(double T, double* XMin, double* XMax);
void QUELVOR_EQNS_CALL TMinMax(double* TMin, double* TMax);
void QUELVOR_EQNS_CALL XMinMax(double* XMin, double* XMax);
void QUELVOR_EQNS_CALL TFreezeMinMax(double* TfMin, double* TfMax);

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

void QUELVOR_EQNS_CALL SetTemperatureUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetDensityUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetSpecificHeatUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetConductivityUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetDynamicViscosityUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetKinematicViscosityUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetEnthalpyUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetPressureUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetPressureDropUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetHeatTransferCoeffUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetDiameterUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetRoughnessUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetLengthUnit(int32_t Index);
void QUELVOR_EQNS_CALL SetVelocityUnit(int32_t Index);

int32_t QUELVOR_EQNS_CALL GetTemperatureUnit(void);
int32_t QUELVOR_EQNS_CALL GetDensityUnit(void);
int32_t QUELVOR_EQNS_CALL GetSpecificHeatUnit(void);
int32_t QUELVOR_EQNS_CALL GetConductivityUnit(void);
int32_t QUELVOR_EQNS_CALL GetDynamicViscosityUnit(void);
int32_t QUELVOR_EQNS_CALL GetKinematicViscosityUnit(void);
int32_t QUELVOR_EQNS_CALL GetEnthalpyUnit(void);
int32_t QUELVOR_EQNS_CALL GetPressureUnit(void);
int32_t QUELVOR_EQNS_CALL GetPressureDropUnit(void);
int32_t QUELVOR_EQNS_CALL GetHeatTransferCoeffUnit(void);
int32_t QUELVOR_EQNS_CALL GetDiameterUnit(void);
int32_t QUELVOR_EQNS_CALL GetRoughnessUnit(void);
int32_t QUELVOR_EQNS_CALL GetLengthUnit(void);
int32_t QUELVOR_EQNS_CALL GetVelocityUnit(void);

#ifdef __cplusplus
}
#endif

#endif /* QUELVOR_EQNS_H */
