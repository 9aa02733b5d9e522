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
 * reads the fit fluids of the folder "Fluids" beside the library file (the
 * file itself: a symbolic link to it is followed) and writes "AllFluids.txt"
 * (fluid numbers and trade names) into that folder.
 *
 * Threads: any thread may call at any time. As every call names its fluid,
 * calls from several threads each answer for their own fluid. A call waits
 * for no lock (only the first call of a fluid builds it, under a lock that a
 * fork never leaves held), and the library frees nothing while it is loaded:
 * a host may return from main, or fork, while its threads are inside calls.
 * A fluid is built once for the library's life, one per fluid number; a fit
 * fluid answers what its file held when the library loaded, whenever its
 * first call comes (a file changed on disk is taken at the next load).
 */
#ifndef QUELVOR_EES_H
#define QUELVOR_EES_H

#include <stddef.h>
#include <stdint.h>

/* Calling conventions on 32-bit Windows: the name lists and functions are
 * stdcall; the procedures take S, Mode and Inputs in EAX, EDX and ECX and
 * Outputs on the stack, which they remove (the register convention EES uses
 * for procedures). Elsewhere every export uses the platform's C convention. */
#if defined(_WIN32) && !defined(_WIN64)
#define QUELVOR_EES_CALL __attribute__((stdcall))
#define QUELVOR_EES_PROC_CALL __attribute__((regparm(3), stdcall))
#else
#define QUELVOR_EES_CALL
#define QUELVOR_EES_PROC_CALL
#endif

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

/* The type of every export: the name lists, the functions, the procedures. */
typedef void (QUELVOR_EES_CALL *EesNames)(char* Names);
typedef double (QUELVOR_EES_CALL *EesFunction)(char* S, int32_t Mode, EesValueNode* Inputs);
typedef void (QUELVOR_EES_PROC_CALL *EesProcedure)(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);

/* A host that takes the exports by name (GetProcAddress, dlsym) through the
 * types above may define QUELVOR_EES_NO_PROTOTYPES before including this
 * header: the declarations below are then left out, and QuelvorEqns.h, whose
 * functions share some of these names, can be included beside it. */
#ifndef QUELVOR_EES_NO_PROTOTYPES

void QUELVOR_EES_CALL DLFNames(char* Names);
void QUELVOR_EES_CALL DLPNames(char* Names);
void QUELVOR_EES_CALL FDLNames(char* Names);

double QUELVOR_EES_CALL RhoTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL CpTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL CondTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL MuTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL NuTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL RhoT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL CpT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL CondT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL MuT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL NuT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL MassToVol(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL VolToMass(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL TFreeze(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL TFreezeX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL XTFreeze(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HEvapTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL DHTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PBubTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL Prandtl(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PrandtlT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PrandtlTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL Reynolds(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL ReynoldsT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL ReynoldsTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PressureDrop(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PressureDropT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PressureDropTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL PressureDropTXInOut(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HeatTransferCoef(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HeatTransferCoefT(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HeatTransferCoefTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HTEFTX(char* S, int32_t Mode, EesValueNode* Inputs);
double QUELVOR_EES_CALL HTEFT(char* S, int32_t Mode, EesValueNode* Inputs);

void QUELVOR_EES_PROC_CALL TMinMaxX(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void QUELVOR_EES_PROC_CALL XMinMaxT(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void QUELVOR_EES_PROC_CALL TMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void QUELVOR_EES_PROC_CALL XMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);
void QUELVOR_EES_PROC_CALL TFreezeMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs);

#endif /* QUELVOR_EES_NO_PROTOTYPES */

#ifdef __cplusplus
}
#endif

#endif /* QUELVOR_EES_H */
