// External functions and procedures for the Engineering Equation Solver. Every
// call names its fluid in the first input node; units are the catalogue's
// defaults and never change.

#include "libraries/QuelvorEES.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/CvlkQuelvorFluid.h"
#include "core/vlkFileUtil.h"
#include "libraries/ULibraryModel.h"
#include "libraries/ULibraryPipe.h"

// The host passes its inputs as a chain of nodes; these asserts pin Value at offset 0 and Next
// directly after one double, so a padded or reordered node fails the build instead of reading the
// chain wrongly.
static_assert(offsetof(EesValueNode, Value) == 0);
static_assert(offsetof(EesValueNode, Next) == sizeof(double));

namespace quelvor {
namespace {

// Comma-separated with no spaces and copied whole by DLFNames; each name has an exported function
// of the same name below, whose type the asserts at the end check.
constexpr char kFunctionNames[] =
    "RhoTX,CpTX,CondTX,MuTX,NuTX,RhoT,CpT,CondT,MuT,NuT,MassToVol,VolToMass,TFreeze,TFreezeX,"
    "XTFreeze,HEvapTX,DHTX,HTX,PBubTX,Prandtl,PrandtlT,PrandtlTX,Reynolds,ReynoldsT,ReynoldsTX,"
    "PressureDrop,PressureDropT,PressureDropTX,PressureDropTXInOut,HeatTransferCoef,"
    "HeatTransferCoefT,HeatTransferCoefTX,HTEFTX,HTEFT";
// The same for the procedures, each of which writes a minimum and a maximum.
constexpr char kProcedureNames[] = "TMinMaxX,XMinMaxT,TMinMax,XMinMax,TFreezeMinMax";

// Size of the host's help buffer; CopyHelpBlock writes at most one byte less, so the text always
// ends in a zero.
constexpr std::size_t kHelpSize = QUELVOR_EES_HELP_SIZE;
// The largest input count of any export, reached by HeatTransferCoef: the fluid number plus eight
// values.
constexpr int kMaxInputs = 9;

// "Number" TAB "Name", then one line per fluid; CR LF after every line. Tabs
// and line breaks inside a trade name would break the table, so they become spaces.
std::string AllFluidsText(const std::vector<TFluidListItem>& tradeNames) {
  // A single trade name A TAB B gives the lines Number TAB Name and 0 TAB A B, each ended by CR
  // LF; rows are numbered from 0 in list order.
  std::string text = "Number\tName\r\n";
  for (std::size_t i = 0; i < tradeNames.size(); ++i) {
    std::string name = tradeNames[i].Text;
    for (char& c : name)
      if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    text += std::to_string(i) + '\t' + name + "\r\n";
  }
  return text;
}

void WriteAllFluidsFile(LibraryModel& model) {
  std::vector<TFluidListItem> names;
  // The list is read before the try, so an exception from the catalogue is not caught here; only
  // EvlkFileError from writing is swallowed.
  model.Catalogue().Registry().ListTradeNames(names);
  try {
    // Replaced atomically; a missing or read-only folder leaves no file, and
    // the library loads all the same.
    WriteFileAtomically(model.FluidsDir() + "/AllFluids.txt", AllFluidsText(names), false);
  } catch (const EvlkFileError&) {
  }
}

// Only its address matters: it lies in this library's own image, ModuleFolder receives it, and
// Fluids is appended to what it returns.
const char kModuleAnchor = 0;

// The model and the state of each catalogue position (validation on, the
// fixed units), each built at its first call; a call reads them without a
// lock. Never freed, so nothing a call reads goes away while the host exits.
struct EesFluids {
  // count is read once from the model; make_unique of an array value-initializes, so every state
  // slot starts null, meaning not yet built.
  explicit EesFluids(LibraryModel& own)
      : model(own), count(own.FluidCount()),
        states(std::make_unique<std::atomic<const LibraryState*>[]>(static_cast<std::size_t>(count))) {}
  LibraryModel& model;
  const int count;
  // One slot per catalogue position, filled by FluidFromInput on that position's first call.
  const std::unique_ptr<std::atomic<const LibraryState*>[]> states;
};

// constinit makes it null before any code of the library runs, so LoadEesLibrary, which runs at
// load, never sees an uninitialised pointer.
constinit std::atomic<const EesFluids*> eesFluids{nullptr};

// Under LibraryLock(): set up at load, or at the first call should that have failed.
const EesFluids& Fluids() {
  // A relaxed load is enough under the lock. If building the model throws, the pointer stays null
  // and the next call through FluidFromInput tries again.
  if (eesFluids.load(std::memory_order_relaxed) == nullptr) {
    auto* model = new LibraryModel(ModuleFolder(&kModuleAnchor) + "Fluids");
    // The file is written before the pointer is published, so no call reaches the fluids before
    // the write was tried.
    WriteAllFluidsFile(*model);
    // The release store pairs with the acquire load in FluidFromInput, so a thread that sees the
    // pointer also sees the built model and count.
    eesFluids.store(new EesFluids(*model), std::memory_order_release);
  }
  return *eesFluids.load(std::memory_order_relaxed);
}

// Loading writes "AllFluids.txt" before the host's first call; a failure here
// must not stop the host from loading the library.
__attribute__((constructor)) void LoadEesLibrary() noexcept {
  SetFloatBoundaryForm(CheaperFloatBoundaryForm());
  // Builds the fluids and writes the table under the library lock; if that fails, eesFluids stays
  // null and FluidFromInput builds it at the first call.
  LockedCall([] { Fluids(); });
}

void CopyHelpBlock(char* s, std::string_view help) {
  // A null buffer is skipped; the block is zero-filled first, so a short text leaves no old bytes
  // behind and a long one is cut at kHelpSize - 1 bytes.
  if (s == nullptr) return;
  std::memset(s, 0, kHelpSize);
  std::memcpy(s, help.data(), std::min(help.size(), kHelpSize - 1));
}

template <std::size_t N>
using Inputs = std::array<double, N>;

// Values of the first N nodes; false when the chain is shorter.
template <std::size_t N>
bool ReadInputs(const EesValueNode* node, Inputs<N>& values) {
  // Reads exactly N values and ignores any further nodes. For RhoTX, N = 3, a chain of two nodes
  // returns false and the call gives NA.
  for (double& value : values) {
    if (node == nullptr) return false;
    value = node->Value;
    node = node->Next;
  }
  return true;
}

// The fluid a call with this first input computes on, or nullptr for a value
// that is not a catalogue position.
TvlkQuelvorFluid* FluidFromInput(double number) {
  // NaN and infinities are refused before rounding, which could not turn them into a position.
  if (!std::isfinite(number)) return nullptr;
  // Fast path: the acquire load pairs with the release store in Fluids; only while it is still
  // null is the lock taken to build the fluids.
  const EesFluids* fluids = eesFluids.load(std::memory_order_acquire);
  if (fluids == nullptr) fluids = Locked<const EesFluids*>(nullptr, [] { return &Fluids(); });
  if (fluids == nullptr) return nullptr;
  // Rounded half to even, then bounded to 0 .. count - 1: with 10 fluids, 9.4 selects position 9,
  // while 9.6 rounds to 10 and is refused.
  const double rounded = RoundHalfEven(number);
  if (rounded < 0 || rounded >= fluids->count) return nullptr;
  const int position = static_cast<int>(rounded);
  std::atomic<const LibraryState*>& slot = fluids->states[static_cast<std::size_t>(position)];
  const LibraryState* state = slot.load(std::memory_order_acquire);
  // On a position's first call the state is built under the lock with default TFluidUnits and
  // published with a release store, so later calls take it without locking; if building fails the
  // slot stays null, nullptr comes back and the next call tries again.
  if (state == nullptr) {
    state = Locked<const LibraryState*>(nullptr, [&] {
      const LibraryState& built = fluids->model.StateOf(fluids->model.Selection(position, TFluidUnits{}));
      slot.store(&built, std::memory_order_release);
      return &built;
    });
  }
  // nullptr makes the caller return NA.
  return state != nullptr ? state->CallFluid() : nullptr;
}

// N counts every input, the fluid number included.
template <std::size_t N, typename Call>
double CallEesFunction(char* s, int32_t mode, const EesValueNode* first, std::string_view help, Call call) noexcept {
  // N ranges from 1, the fluid number alone, to kMaxInputs.
  static_assert(N >= 1 && N <= kMaxInputs);
  // Mode -1 is the host asking for the help text; no input is read and 0 is returned.
  if (mode == -1) {
    CopyHelpBlock(s, help);
    return 0;
  }
  // GuardedValue wraps the computation; missing inputs and an unknown fluid number both give
  // NAValue without calling the property.
  return GuardedValue([&]() -> double {
    Inputs<N> in{};
    if (!ReadInputs(first, in)) return NAValue;
    TvlkQuelvorFluid* fluid = FluidFromInput(in[0]);
    return fluid != nullptr ? call(*fluid, in) : NAValue;
  });
}

// Writes the minimum into the first output node and the maximum into the next.
template <std::size_t N, typename Call>
void CallEesProcedure(char* s, int32_t mode, const EesValueNode* first, EesValueNode* outputs, std::string_view help,
                  Call call) noexcept {
  if (mode == -1) {
    CopyHelpBlock(s, help);
    return;
  }
  // Without an output node there is nowhere to write, so nothing is computed.
  if (outputs == nullptr) return;
  double lo = NAValue;
  double hi = NAValue;
  // A single output node cannot hold both ends, so with no second node nothing is computed and the
  // first node gets NA.
  if (outputs->Next != nullptr) {
    // A failure half-way leaves no half range: both ends not available.
    if (!CallAtBoundary(false, [&] {
          Inputs<N> in{};
          if (ReadInputs(first, in))
            if (TvlkQuelvorFluid* fluid = FluidFromInput(in[0])) call(*fluid, in, lo, hi);
          // HostRange is applied to lo and hi on every path, even when the inputs were short or
          // the fluid unknown and both are still NA.
          HostRange(lo, hi);
          return true;
        }))
      lo = hi = NAValue;
  }
  // The first output always receives lo, NA in each failing case; the second receives hi.
  outputs->Value = lo;
  if (outputs->Next != nullptr) outputs->Next->Value = hi;
}

using Fluid = TvlkQuelvorFluid;

}  // namespace
}  // namespace quelvor

using quelvor::CallEesFunction;
using quelvor::CallEesProcedure;
using quelvor::Fluid;
using quelvor::Inputs;
using quelvor::PhysicalProperty;

extern "C" {

void DLFNames(char* Names) {
  // strcpy needs a host buffer large enough for the whole list and its terminating zero.
  if (Names != nullptr) std::strcpy(Names, quelvor::kFunctionNames);
}

void DLPNames(char* Names) {
  if (Names != nullptr) std::strcpy(Names, quelvor::kProcedureNames);
}

void FDLNames(char* Names) {
  // Writes an empty list, so the host finds no names of this kind.
  if (Names != nullptr) Names[0] = '\0';
}

double RhoTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  // Each export passes its input count with the fluid number included, its help text and a lambda;
  // a[0] is the fluid number, which CallEesFunction has already turned into f, so the lambda reads
  // from a[1] on.
  return CallEesFunction<3>(S, Mode, Inputs, "Rho = RhoTX(FluidNum,T,X)  {[kg/m^3]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.RhoTX(a[1], a[2])); });
}

double CpTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "Cp = CpTX(FluidNum,T,X)  {[J/kg-K]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.CpTX(a[1], a[2])); });
}

double CondTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "Cond = CondTX(FluidNum,T,X)  {[W/m-K]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.CondTX(a[1], a[2])); });
}

double MuTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "Mu = MuTX(FluidNum,T,X)  {[cP]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.MuTX(a[1], a[2])); });
}

double NuTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "Nu = NuTX(FluidNum,T,X)  {[cSt]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.NuTX(a[1], a[2])); });
}

// The T functions take the fluid number and a temperature only, so N = 2.
double RhoT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Rho = RhoT(FluidNum,T)  {[kg/m^3]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.RhoT(a[1])); });
}

double CpT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Cp = CpT(FluidNum,T)  {[J/kg-K]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.CpT(a[1])); });
}

double CondT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Cond = CondT(FluidNum,T)  {[W/m-K]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.CondT(a[1])); });
}

double MuT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Mu = MuT(FluidNum,T)  {[cP]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.MuT(a[1])); });
}

double NuT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Nu = NuT(FluidNum,T)  {[cSt]}",
                        [](Fluid& f, const auto& a) { return PhysicalProperty(f.NuT(a[1])); });
}

double MassToVol(char* S, int32_t Mode, EesValueNode* Inputs) {
  // The conversion functions return the fluid's value directly, without the PhysicalProperty
  // wrapping the property functions use.
  return CallEesFunction<2>(S, Mode, Inputs, "Vol = MassToVol(FluidNum,Mass%)  {[Vol%]}",
                        [](Fluid& f, const auto& a) { return f.MassToVol(a[1]); });
}

double VolToMass(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Mass = VolToMass(FluidNum,Vol%)  {[Mass%]}",
                        [](Fluid& f, const auto& a) { return f.VolToMass(a[1]); });
}

// The help texts are Windows-1252: the degree sign is the single byte 0xB0.
double TFreeze(char* S, int32_t Mode, EesValueNode* Inputs) {
  // The literal is split after \xB0 because a hex escape takes every following hex digit, and C is
  // one; written together they would form one escape with no degree sign and no C.
  return CallEesFunction<1>(S, Mode, Inputs, "Tf = TFreeze(FluidNum)  {[\xB0" "C]}",
                        [](Fluid& f, const auto&) { return f.TFreeze; });
}

double TFreezeX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Tf = TFreezeX(FluidNum,X)  {[\xB0" "C]}",
                        [](Fluid& f, const auto& a) { return f.TFreezeX(a[1]); });
}

double XTFreeze(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "X = XTFreeze(FluidNum,Tf)  {[%]}",
                        [](Fluid& f, const auto& a) { return f.XTFreeze(a[1]); });
}

double HEvapTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "H = HEvapTX(FluidNum,T,X)  {[J/kg]}",
                        [](Fluid& f, const auto& a) { return f.HEvapTX(a[1], a[2]); });
}

double DHTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  // DHTX reads two concentrations, so N = 4: fluid number, T, X1 and X2.
  return CallEesFunction<4>(S, Mode, Inputs, "DH = DHTX(FluidNum,T,X1,X2)  {[J/kg]}",
                        [](Fluid& f, const auto& a) { return f.DHTX(a[1], a[2], a[3]); });
}

double HTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "H = HTX(FluidNum,T,X)  {[J/kg]}",
                        [](Fluid& f, const auto& a) { return f.HTX(a[1], a[2]); });
}

double PBubTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "PBub = PBubTX(FluidNum,T,X)  {[bar]}",
                        [](Fluid& f, const auto& a) { return f.PBubTX(a[1], a[2]); });
}

double Prandtl(char* S, int32_t Mode, EesValueNode* Inputs) {
  // Prandtl, Reynolds, PressureDrop and HeatTransferCoef take the property values as inputs; their
  // T and TX forms take T, and X, instead and go through the matching Library function.
  return CallEesFunction<4>(S, Mode, Inputs, "Pr = Prandtl(FluidNum,Cp,Cond,Mu)  {[-]}",
                        [](Fluid& f, const auto& a) { return LibraryPrandtl(f, a[1], a[2], a[3]); });
}

double PrandtlT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "Pr = PrandtlT(FluidNum,T)  {[-]}",
                        [](Fluid& f, const auto& a) { return LibraryPrandtlT(f, a[1]); });
}

double PrandtlTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "Pr = PrandtlTX(FluidNum,T,X)  {[-]}",
                        [](Fluid& f, const auto& a) { return LibraryPrandtlTX(f, a[1], a[2]); });
}

double Reynolds(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<5>(S, Mode, Inputs, "Re = Reynolds(FluidNum,Rho,Mu,u,D)  {[-]}",
                        [](Fluid& f, const auto& a) { return LibraryReynolds(f, a[1], a[2], a[3], a[4]); });
}

double ReynoldsT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<4>(S, Mode, Inputs, "Re = ReynoldsT(FluidNum,T,u,D)  {[-]}",
                        [](Fluid& f, const auto& a) { return LibraryReynoldsT(f, a[1], a[2], a[3]); });
}

double ReynoldsTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<5>(S, Mode, Inputs, "Re = ReynoldsTX(FluidNum,T,X,u,D)  {[-]}",
                        [](Fluid& f, const auto& a) { return LibraryReynoldsTX(f, a[1], a[2], a[3], a[4]); });
}

double PressureDrop(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<7>(S, Mode, Inputs, "DP = PressureDrop(FluidNum,Rho,Mu,u,L,D,eps)  {[Pa]}",
                        [](Fluid& f, const auto& a) {
                          return LibraryPressureDrop(f, a[1], a[2], a[3], a[4], a[5], a[6]);
                        });
}

double PressureDropT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<6>(S, Mode, Inputs, "DP = PressureDropT(FluidNum,T,u,L,D,eps)  {[Pa]}",
                        [](Fluid& f, const auto& a) { return LibraryPressureDropT(f, a[1], a[2], a[3], a[4], a[5]); });
}

double PressureDropTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<7>(S, Mode, Inputs, "DP = PressureDropTX(FluidNum,T,X,u,L,D,eps)  {[Pa]}",
                        [](Fluid& f, const auto& a) {
                          return LibraryPressureDropTX(f, a[1], a[2], a[3], a[4], a[5], a[6]);
                        });
}

double PressureDropTXInOut(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<8>(S, Mode, Inputs, "DP = PressureDropTXInOut(FluidNum,T,Xin,Xout,u,L,D,eps)  {[Pa]}",
                        [](Fluid& f, const auto& a) {
                          return LibraryPressureDropTXInOut(f, a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
                        });
}

double HeatTransferCoef(char* S, int32_t Mode, EesValueNode* Inputs) {
  // Nine inputs, the kMaxInputs limit: the fluid number plus eight values.
  return CallEesFunction<9>(S, Mode, Inputs, "h = HeatTransferCoef(FluidNum,Rho,Cp,Cond,Mu,u,L,D,eps)  {[W/m^2-K]}",
                        [](Fluid& f, const auto& a) {
                          return LibraryHeatTransferCoef(f, a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
                        });
}

double HeatTransferCoefT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<6>(S, Mode, Inputs, "h = HeatTransferCoefT(FluidNum,T,u,L,D,eps)  {[W/m^2-K]}",
                        [](Fluid& f, const auto& a) {
                          return LibraryHeatTransferCoefT(f, a[1], a[2], a[3], a[4], a[5]);
                        });
}

double HeatTransferCoefTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<7>(S, Mode, Inputs, "h = HeatTransferCoefTX(FluidNum,T,X,u,L,D,eps)  {[W/m^2-K]}",
                        [](Fluid& f, const auto& a) {
                          return LibraryHeatTransferCoefTX(f, a[1], a[2], a[3], a[4], a[5], a[6]);
                        });
}

double HTEFTX(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<3>(S, Mode, Inputs, "HTEF = HTEFTX(FluidNum,T,X)  {[-]}",
                        [](Fluid& f, const auto& a) { return f.HTEFTX(a[1], a[2]); });
}

double HTEFT(char* S, int32_t Mode, EesValueNode* Inputs) {
  return CallEesFunction<2>(S, Mode, Inputs, "HTEF = HTEFT(FluidNum,T)  {[-]}",
                        [](Fluid& f, const auto& a) { return f.HTEFT(a[1]); });
}

void TMinMaxX(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs) {
  // The lambda fills lo and hi by reference, and CallEesProcedure writes them into the two output
  // nodes.
  CallEesProcedure<2>(S, Mode, Inputs, Outputs, "call TMinMaxX(FluidNum,X:Tmin,Tmax)",
                  [](Fluid& f, const auto& a, double& lo, double& hi) { f.TMinMaxX(a[1], lo, hi); });
}

void XMinMaxT(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs) {
  CallEesProcedure<2>(S, Mode, Inputs, Outputs, "call XMinMaxT(FluidNum,T:Xmin,Xmax)",
                  [](Fluid& f, const auto& a, double& lo, double& hi) { f.XMinMaxT(a[1], lo, hi); });
}

void TMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs) {
  // N = 1, the fluid number alone; the lambda ignores the inputs array.
  CallEesProcedure<1>(S, Mode, Inputs, Outputs, "call TMinMax(FluidNum:Tmin,Tmax)",
                  [](Fluid& f, const auto&, double& lo, double& hi) { f.TMinMax(lo, hi); });
}

void XMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs) {
  CallEesProcedure<1>(S, Mode, Inputs, Outputs, "call XMinMax(FluidNum:Xmin,Xmax)",
                  [](Fluid& f, const auto&, double& lo, double& hi) { f.XMinMax(lo, hi); });
}

void TFreezeMinMax(char* S, int32_t Mode, EesValueNode* Inputs, EesValueNode* Outputs) {
  // The freezing range comes from LibraryFreezingRange, not from a member of the fluid.
  CallEesProcedure<1>(S, Mode, Inputs, Outputs, "call TFreezeMinMax(FluidNum:TfMin,TfMax)",
                  [](Fluid& f, const auto&, double& lo, double& hi) { LibraryFreezingRange(f, lo, hi); });
}

}  // extern "C"

// A host takes every export through one of the header's three types.
#define QUELVOR_EES_EXPORT_TYPE(name, type) static_assert(std::is_same_v<decltype(&name), type>);
// Each line fails the build if an export's signature drifts from the header's EesNames,
// EesFunction or EesProcedure type, for example a procedure without its Outputs parameter.
QUELVOR_EES_EXPORT_TYPE(DLFNames, EesNames)
QUELVOR_EES_EXPORT_TYPE(DLPNames, EesNames)
QUELVOR_EES_EXPORT_TYPE(FDLNames, EesNames)
QUELVOR_EES_EXPORT_TYPE(RhoTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(CpTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(CondTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(MuTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(NuTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(RhoT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(CpT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(CondT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(MuT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(NuT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(MassToVol, EesFunction)
QUELVOR_EES_EXPORT_TYPE(VolToMass, EesFunction)
QUELVOR_EES_EXPORT_TYPE(TFreeze, EesFunction)
QUELVOR_EES_EXPORT_TYPE(TFreezeX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(XTFreeze, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HEvapTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(DHTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PBubTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(Prandtl, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PrandtlT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PrandtlTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(Reynolds, EesFunction)
QUELVOR_EES_EXPORT_TYPE(ReynoldsT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(ReynoldsTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PressureDrop, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PressureDropT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PressureDropTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(PressureDropTXInOut, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HeatTransferCoef, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HeatTransferCoefT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HeatTransferCoefTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HTEFTX, EesFunction)
QUELVOR_EES_EXPORT_TYPE(HTEFT, EesFunction)
QUELVOR_EES_EXPORT_TYPE(TMinMaxX, EesProcedure)
QUELVOR_EES_EXPORT_TYPE(XMinMaxT, EesProcedure)
QUELVOR_EES_EXPORT_TYPE(TMinMax, EesProcedure)
QUELVOR_EES_EXPORT_TYPE(XMinMax, EesProcedure)
QUELVOR_EES_EXPORT_TYPE(TFreezeMinMax, EesProcedure)
#undef QUELVOR_EES_EXPORT_TYPE
