/* QuelvorEES: coolant properties as external functions and procedures of the
 * Engineering Equation Solver.
 *
 * The host reads the names with DLFNames (functions), DLPNames (procedures)
 * and FDLNames (none), then calls a function with a chain of input nodes and
 * receives one double, or a procedure with a chain of inputs and a chain of
 * outputs to fill. The first input is always the fluid number (rounded half
 * to even); the others follow in the order of the help text. Mode -1 copies
 * the 256-byte help block (Windows-1252 text, NUL-padded) into S; any other
 * Mode computes. Units are fixed: degC, kg/m^3, J/(kg K), W/(m K), cP, cSt,
 * J/kg, bar, Pa for pressure drop, W/(m^2 K), m, m/s.
 *
 * A value that is not available (outside the valid area, an unknown fluid
 * number, too few input nodes, any failure) is -1.7e308. At load the library
 * writes "AllFluids.txt" (fluid numbers and trade names) into the folder
 * "Fluids" beside the library file.
 */
#ifndef QUELVOR_EES_H
#define QUELVOR_EES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One element of an input or output list. */
typedef struct EesValueNode {
  double Value;
  struct EesValueNode* Next; /* NULL at the end */
} EesValueNode;

/* Size of the help block written with Mode -1. */
#define QUELVOR_EES_HELP_SIZE 256

typedef double (*EesFunction)(char* S, int32_t Mode, EesValueNode* Inputs);
typedef void (*EesProcedure)(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);

void DLFNames(char* Names);
void DLPNames(char* Names);
void FDLNames(char* Names);

double RhoTX(char* S, int32_t Mode, EesValueNode* Inputs);
double CpTX(char* S, int32_t Mode, EesValueNode* Inputs);
double CondTX(char* S, int32_t Mode, EesValueNode* Inputs);
double MuTX(char* S, int32_t Mode, EesValueNode* Inputs);
double NuTX(char* S, int32_t Mode, EesValueNode* Inputs);
double RhoT(char* S, int32_t Mode, EesValueNode* Inputs);
double CpT(char* S, int32_t Mode, EesValueNode* Inputs);
double CondT(char* S, int32_t Mode, EesValueNode* Inputs);
double MuT(char* S, int32_t Mode, EesValueNode* Inputs);
double NuT(char* S, int32_t Mode, EesValueNode* Inputs);
double MassToVol(char* S, int32_t Mode, EesValueNode* Inputs);
double VolToMass(char* S, int32_t Mode, EesValueNode* Inputs);
double TFreeze(char* S, int32_t Mode, EesValueNode* Inputs);
double TFreezeX(char* S, int32_t Mode, EesValueNode* Inputs);
double XTFreeze(char* S, int32_t Mode, EesValueNode* Inputs);
double HEvapTX(char* S, int32_t Mode, EesValueNode* Inputs);
double DHTX(char* S, int32_t Mode, EesValueNode* Inputs);
double HTX(char* S, int32_t Mode, EesValueNode* Inputs);
double PBubTX(char* S, int32_t Mode, EesValueNode* Inputs);
double Prandtl(char* S, int32_t Mode, EesValueNode* Inputs);
double PrandtlT(char* S, int32_t Mode, EesValueNode* Inputs);
double PrandtlTX(char* S, int32_t Mode, EesValueNode* Inputs);
double Reynolds(char* S, int32_t Mode, EesValueNode* Inputs);
double ReynoldsT(char* S, int32_t Mode, EesValueNode* Inputs);
double ReynoldsTX(char* S, int32_t Mode, EesValueNode* Inputs);
double PressureDrop(char* S, int32_t Mode, EesValueNode* Inputs);
double PressureDropT(char* S, int32_t Mode, EesValueNode* Inputs);
double PressureDropTX(char* S, int32_t Mode, EesValueNode* Inputs);
double PressureDropTXInOut(char* S, int32_t Mode, EesValueNode* Inputs);
double HeatTransferCoef(char* S, int32_t Mode, EesValueNode* Inputs);
double HeatTransferCoefT(char* S, int32_t Mode, EesValueNode* Inputs);
double HeatTransferCoefTX(char* S, int32_t Mode, EesValueNode* Inputs);
double HTEFTX(char* S, int32_t Mode, EesValueNode* Inputs);
double HTEFT(char* S, int32_t Mode, EesValueNode* Inputs);

void TMinMaxX(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void XMinMaxT(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void TMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void XMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void TFreezeMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);

#ifdef __cplusplus
}
#endif

#endif /* QUELVOR_EES_H */
