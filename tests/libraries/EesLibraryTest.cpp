// QuelvorEES driven the way EES drives it: name lists first, then functions and
// procedures called with chains of value nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFluid.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// Evaluated once at static initialisation; the export test and every fixture load the library from
// this same path.
const std::string kEesFile = LibraryFileName("QuelvorEES");

// DLFNames must copy out exactly this text, so the order here matters. The tables in the help test
// and in ResultsEqualTheFluidModel are checked only against its count of 34 names, not against its
// order.
const std::string kFunctionNames =
    "RhoTX,CpTX,CondTX,MuTX,NuTX,RhoT,CpT,CondT,MuT,NuT,MassToVol,VolToMass,TFreeze,TFreezeX,XTFreeze,HEvapTX,"
    "DHTX,HTX,PBubTX,Prandtl,PrandtlT,PrandtlTX,Reynolds,ReynoldsT,ReynoldsTX,PressureDrop,PressureDropT,"
    "PressureDropTX,PressureDropTXInOut,HeatTransferCoef,HeatTransferCoefT,HeatTransferCoefTX,HTEFTX,HTEFT";
// The text DLPNames must copy out exactly; each name also becomes an expected dynamic symbol.
const std::string kProcedureNames = "TMinMaxX,XMinMaxT,TMinMax,XMinMax,TFreezeMinMax";

// Splits on commas only, with no trimming. An empty string gives no items because the first
// getline fails, and a trailing comma adds no empty item, while ",," in the middle would yield an
// empty name.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

// A chain of value nodes as EES builds it.
class NodeChain {
 public:
  // Each node links to its successor by address, and the last one gets a null Next, which ends the
  // chain. The vector is sized once here and never resized, so these addresses stay valid while
  // the chain lives.
  explicit NodeChain(std::vector<double> values) : nodes_(values.size()) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      nodes_[i].Value = values[i];
      nodes_[i].Next = i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr;
    }
  }
  // An empty chain gives null, not a pointer past no element; that is how a call with no inputs at
  // all reaches the library.
  EesValueNode* First() { return nodes_.empty() ? nullptr : nodes_.data(); }
  // Reads back a Value field, which is where a procedure writes its outputs.
  double operator[](std::size_t i) const { return nodes_[i].Value; }

 private:
  std::vector<EesValueNode> nodes_;
};

class EesLibrary : public ::testing::Test {
 protected:
  // Derived fixtures below pass Empty or Missing to see how AllFluids.txt changes; the default
  // fixture folder adds the test's fit fluids after the built-in ones.
  explicit EesLibrary(FluidsFolder fluids = FluidsFolder::Fixture) : lib_(kEesFile, fluids) {}

  // A null help buffer and mode 0, a calculation mode. The first node carries the fluid number and
  // the chain is destroyed when the call returns.
  double Call(const char* name, std::vector<double> inputs) const {
    NodeChain chain(std::move(inputs));
    return lib_.Function(name)(nullptr, 0, chain.First());
  }

  // Two zeroed output nodes receive the procedure's two results (a minimum and a maximum), which
  // are read back once the call returns.
  std::pair<double, double> CallProcedure(const char* name, std::vector<double> inputs) const {
    NodeChain in(std::move(inputs));
    NodeChain out({0, 0});
    lib_.Procedure(name)(nullptr, 0, in.First(), out.First());
    return {out[0], out[1]};
  }

  LoadedLibrary lib_;
};

// Compares the whole set, so an extra export fails as surely as a missing one.
TEST(EesExports, DynamicSymbolTableHoldsTheNameListsFunctionsAndProcedures) {
#ifdef _WIN32
  GTEST_SKIP() << "linking the DLL checks its export table";
#endif
  // The three name-list exports, alongside every function and procedure name.
  std::set<std::string> expected = {"DLFNames", "DLPNames", "FDLNames"};
  for (const auto& name : Split(kFunctionNames)) expected.insert(name);
  for (const auto& name : Split(kProcedureNames)) expected.insert(name);
  EXPECT_EQ(DefinedDynamicSymbols(kEesFile), expected);
}

TEST_F(EesLibrary, NameListsAreCopiedWithTheirTerminatingNul) {
  struct Case {
    const char* exportName;
    std::string text;
  };
  // FDLNames takes the empty text, so it must write nothing but a single NUL.
  for (const Case& c : {Case{"DLFNames", kFunctionNames}, Case{"DLPNames", kProcedureNames}, Case{"FDLNames", ""}}) {
    // The 0x7F fill shows whether the export writes past its terminator. For DLPNames, whose text
    // is 47 characters, bytes 0..46 hold the text, byte 47 the NUL, and byte 48 must still be
    // 0x7F.
    std::string buffer(1024, '\x7F');
    lib_.Names(c.exportName)(buffer.data());
    EXPECT_EQ(buffer.substr(0, c.text.size() + 1), c.text + '\0') << c.exportName;
    EXPECT_EQ(buffer[c.text.size() + 1], '\x7F') << c.exportName;
  }
}

// Mode -1: the help text and NUL bytes, exactly 256 bytes, in the host's
// Windows-1252 encoding; nothing beyond the block.
TEST_F(EesLibrary, ModeMinusOneCopiesTheHelpBlockByteForByte) {
  // The degree byte is written as the escape \xB0 and closed off before "C", because a hex escape
  // would otherwise swallow the following hex digit C.
  const std::vector<std::pair<const char*, std::string>> functions = {
      {"RhoTX", "Rho = RhoTX(FluidNum,T,X)  {[kg/m^3]}"},
      {"CpTX", "Cp = CpTX(FluidNum,T,X)  {[J/kg-K]}"},
      {"CondTX", "Cond = CondTX(FluidNum,T,X)  {[W/m-K]}"},
      {"MuTX", "Mu = MuTX(FluidNum,T,X)  {[cP]}"},
      {"NuTX", "Nu = NuTX(FluidNum,T,X)  {[cSt]}"},
      {"RhoT", "Rho = RhoT(FluidNum,T)  {[kg/m^3]}"},
      {"CpT", "Cp = CpT(FluidNum,T)  {[J/kg-K]}"},
      {"CondT", "Cond = CondT(FluidNum,T)  {[W/m-K]}"},
      {"MuT", "Mu = MuT(FluidNum,T)  {[cP]}"},
      {"NuT", "Nu = NuT(FluidNum,T)  {[cSt]}"},
      {"MassToVol", "Vol = MassToVol(FluidNum,Mass%)  {[Vol%]}"},
      {"VolToMass", "Mass = VolToMass(FluidNum,Vol%)  {[Mass%]}"},
      {"TFreeze", "Tf = TFreeze(FluidNum)  {[\xB0" "C]}"},
      {"TFreezeX", "Tf = TFreezeX(FluidNum,X)  {[\xB0" "C]}"},
      {"XTFreeze", "X = XTFreeze(FluidNum,Tf)  {[%]}"},
      {"HEvapTX", "H = HEvapTX(FluidNum,T,X)  {[J/kg]}"},
      {"DHTX", "DH = DHTX(FluidNum,T,X1,X2)  {[J/kg]}"},
      {"HTX", "H = HTX(FluidNum,T,X)  {[J/kg]}"},
      {"PBubTX", "PBub = PBubTX(FluidNum,T,X)  {[bar]}"},
      {"Prandtl", "Pr = Prandtl(FluidNum,Cp,Cond,Mu)  {[-]}"},
      {"PrandtlT", "Pr = PrandtlT(FluidNum,T)  {[-]}"},
      {"PrandtlTX", "Pr = PrandtlTX(FluidNum,T,X)  {[-]}"},
      {"Reynolds", "Re = Reynolds(FluidNum,Rho,Mu,u,D)  {[-]}"},
      {"ReynoldsT", "Re = ReynoldsT(FluidNum,T,u,D)  {[-]}"},
      {"ReynoldsTX", "Re = ReynoldsTX(FluidNum,T,X,u,D)  {[-]}"},
      {"PressureDrop", "DP = PressureDrop(FluidNum,Rho,Mu,u,L,D,eps)  {[Pa]}"},
      {"PressureDropT", "DP = PressureDropT(FluidNum,T,u,L,D,eps)  {[Pa]}"},
      {"PressureDropTX", "DP = PressureDropTX(FluidNum,T,X,u,L,D,eps)  {[Pa]}"},
      {"PressureDropTXInOut", "DP = PressureDropTXInOut(FluidNum,T,Xin,Xout,u,L,D,eps)  {[Pa]}"},
      {"HeatTransferCoef", "h = HeatTransferCoef(FluidNum,Rho,Cp,Cond,Mu,u,L,D,eps)  {[W/m^2-K]}"},
      {"HeatTransferCoefT", "h = HeatTransferCoefT(FluidNum,T,u,L,D,eps)  {[W/m^2-K]}"},
      {"HeatTransferCoefTX", "h = HeatTransferCoefTX(FluidNum,T,X,u,L,D,eps)  {[W/m^2-K]}"},
      {"HTEFTX", "HTEF = HTEFTX(FluidNum,T,X)  {[-]}"},
      {"HTEFT", "HTEF = HTEFT(FluidNum,T)  {[-]}"}};
  // Inputs are listed before the colon and outputs after it in each procedure's help text.
  const std::vector<std::pair<const char*, std::string>> procedures = {
      {"TMinMaxX", "call TMinMaxX(FluidNum,X:Tmin,Tmax)"},
      {"XMinMaxT", "call XMinMaxT(FluidNum,T:Xmin,Xmax)"},
      {"TMinMax", "call TMinMax(FluidNum:Tmin,Tmax)"},
      {"XMinMax", "call XMinMax(FluidNum:Xmin,Xmax)"},
      {"TFreezeMinMax", "call TFreezeMinMax(FluidNum:TfMin,TfMax)"}};
  // Catches an export added to kFunctionNames without a help entry here; the procedure table gets
  // no such count check.
  ASSERT_EQ(functions.size(), Split(kFunctionNames).size());

  // A write past QUELVOR_EES_HELP_SIZE changes one of these guard bytes from 0xA5.
  constexpr std::size_t kCanary = 16;
  // The help text is padded with NULs to the full block, so the export must fill the whole block
  // with NULs after its text, not write a single terminator.
  const auto expectBlock = [](const std::string& buffer, const std::string& help, const char* name) {
    std::string block = help;
    block.resize(QUELVOR_EES_HELP_SIZE, '\0');
    EXPECT_EQ(buffer.substr(0, QUELVOR_EES_HELP_SIZE), block) << name;
    EXPECT_EQ(buffer.substr(QUELVOR_EES_HELP_SIZE), std::string(kCanary, '\xA5')) << name;
  };
  // Fluid 0 at 20 and 30: valid inputs that help mode must ignore. The same chain serves every
  // export.
  NodeChain inputs({0, 20, 30});
  for (const auto& [name, help] : functions) {
    // Each export gets a fresh buffer, so a short write cannot hide behind the previous export's
    // text.
    std::string buffer(QUELVOR_EES_HELP_SIZE + kCanary, '\xA5');
    lib_.Function(name)(buffer.data(), -1, inputs.First());
    expectBlock(buffer, help, name);
  }
  for (const auto& [name, help] : procedures) {
    std::string buffer(QUELVOR_EES_HELP_SIZE + kCanary, '\xA5');
    // Outputs preset to 1 and 2, so any computation made in help mode would show as a changed
    // value.
    NodeChain outputs({1, 2});
    lib_.Procedure(name)(buffer.data(), -1, inputs.First(),
                                                                       outputs.First());
    expectBlock(buffer, help, name);
    EXPECT_EQ(outputs[0], 1) << "help mode computes nothing";
  }
  // Calculation modes leave S alone.
  std::string untouched(QUELVOR_EES_HELP_SIZE, '\xA5');
  // A non-null buffer in mode 0 must come back all 0xA5.
  lib_.Function("RhoTX")(untouched.data(), 0, inputs.First());
  EXPECT_EQ(untouched, std::string(QUELVOR_EES_HELP_SIZE, '\xA5'));
}

TEST_F(EesLibrary, FluidNumbersRoundHalfToEvenAndInvalidOnesGiveNotAvailable) {
  struct Case {
    double fluidNum;
    double tFreeze;  // stored freezing point of the fluid selected
  };
  // 0..4: Aspen Temper -10, -20, -30, -40, -55; 5: HYCOOL 20.
  const Case cases[] = {{0.5, -10}, {1.5, -30}, {2.5, -30}, {3.49, -40}, {3.5, -55}, {-0.5, -10}, {4.5, -55},
                        {5.2, -20}};
  // Rounding half to even picks the fluid: 1.5 and 2.5 both give fluid 2 (-30), 3.5 gives 4 (-55),
  // -0.5 gives 0 (-10), 4.5 gives 4 (-55), and 5.2 gives 5 (-20).
  for (const Case& c : cases) EXPECT_EQ(Call("TFreeze", {c.fluidNum}), c.tFreeze) << c.fluidNum;

  // 10.5 selects Freezium (10), 11.5 the fluid at 12.
  EXPECT_EQ(Call("TFreezeX", {10.5, 30}), Call("TFreezeX", {10, 30}));
  // 10.5 rounds down to 10, so it must differ from fluid 11.
  EXPECT_NE(Call("TFreezeX", {10.5, 30}), Call("TFreezeX", {11, 30}));
  // 11.5 rounds up to the even number 12.
  EXPECT_EQ(Call("TFreezeX", {11.5, 10}), Call("TFreezeX", {12, 10}));

  // FluidCount is the first invalid number. The list also holds -0.51 (which rounds to -1), 1e300
  // (beyond any integer range), NaN and both infinities.
  const double count = ReferenceModel().FluidCount();
  for (const double invalid : {count, -0.51, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    EXPECT_EQ(Call("RhoT", {invalid, 20}), NAValue) << invalid;
  // count - 1 is the highest valid number.
  EXPECT_FALSE(IsNA(Call("RhoT", {count - 1, 20}))) << "the last fluid is reachable";
}

TEST_F(EesLibrary, TooFewNodesGiveNotAvailableAndNeverAFault) {
  // RhoTX needs the fluid number, T and X; only two nodes are given.
  EXPECT_EQ(Call("RhoTX", {10, 20}), NAValue);
  // HeatTransferCoef needs the fluid number plus eight values, nine nodes in all; this call gives
  // eight.
  EXPECT_EQ(Call("HeatTransferCoef", {0, 1000, 3000, 0.5, 2, 1, 10, 0.02}), NAValue);
  // With no nodes the fluid number itself is absent.
  EXPECT_EQ(Call("TFreeze", {}), NAValue);

  auto* tMinMax = lib_.Procedure("TMinMax");
  NodeChain in({0});
  NodeChain one({5});
  // One output node where two are expected: the first gets NAValue, and the missing second node
  // must not be written.
  tMinMax(nullptr, 0, in.First(), one.First());
  EXPECT_EQ(one[0], NAValue);
  // A null output chain must not be dereferenced.
  tMinMax(nullptr, 0, in.First(), nullptr);
  tMinMax(nullptr, -1, in.First(), nullptr);  // help mode without a buffer
  NodeChain none({});
  NodeChain two({5, 5});
  // With no inputs, both output nodes are set to NAValue.
  tMinMax(nullptr, 0, none.First(), two.First());
  EXPECT_EQ(two[0], NAValue);
  EXPECT_EQ(two[1], NAValue);
}

// Every function and procedure equals the fluid model's own getter for the
// same fluid and state, in the catalogue's default units.
TEST_F(EesLibrary, ResultsEqualTheFluidModel) {
  using Getter = std::function<double(TvlkQuelvorFluid&)>;
  // The export name, the arguments after the fluid number, and the model getter that gives the
  // expected value.
  struct Case {
    const char* name;
    std::vector<double> args;  // after the fluid number
    Getter own;
  };
  // The fit brine's number depends on the fixture folder's contents, so it is looked up by name.
  const int brine = ReferenceModel().Catalogue().Registry().FluidIndexByName("QvBrine 30");
  // Carbon dioxide's concentration is the vapour quality.
  const int carbonDioxide = ReferenceModel().Catalogue().Registry().FluidIndexByName("ASHRAE, Carbon dioxide");
  struct State {
    int fluid;
    double X;
  };
  const double T = 12, u = 1.2, L = 10, D = 0.03, eps = 4.5e-5;
  // The states cover two built-in fluids (0 and 10), the fit brine, and carbon dioxide at vapour
  // quality 0.3.
  for (const auto& [fluid, X] : {State{0, 30}, State{10, 30}, State{brine, 30}, State{carbonDioxide, 0.3}}) {
    // own is taken after each selection, so every state reads the fluid just selected.
    ReferenceModel().SelectFluid(fluid);
    TvlkQuelvorFluid& own = *ReferenceModel().SelectedFluid();
    const Case cases[] = {
        {"RhoTX", {T, X}, [&](auto& f) { return f.RhoTX(T, X); }},
        {"CpTX", {T, X}, [&](auto& f) { return f.CpTX(T, X); }},
        {"CondTX", {T, X}, [&](auto& f) { return f.CondTX(T, X); }},
        {"MuTX", {T, X}, [&](auto& f) { return f.MuTX(T, X); }},
        {"NuTX", {T, X}, [&](auto& f) { return f.NuTX(T, X); }},
        {"RhoT", {T}, [&](auto& f) { return f.RhoT(T); }},
        {"CpT", {T}, [&](auto& f) { return f.CpT(T); }},
        {"CondT", {T}, [&](auto& f) { return f.CondT(T); }},
        {"MuT", {T}, [&](auto& f) { return f.MuT(T); }},
        {"NuT", {T}, [&](auto& f) { return f.NuT(T); }},
        {"MassToVol", {X}, [&](auto& f) { return f.MassToVol(X); }},
        {"VolToMass", {X}, [&](auto& f) { return f.VolToMass(X); }},
        {"TFreeze", {}, [&](auto& f) { return f.TFreeze; }},
        {"TFreezeX", {X}, [&](auto& f) { return f.TFreezeX(X); }},
        {"XTFreeze", {-12}, [&](auto& f) { return f.XTFreeze(-12); }},
        {"HEvapTX", {T, X}, [&](auto& f) { return f.HEvapTX(T, X); }},
        {"DHTX", {T, X, 1.5 * X}, [&](auto& f) { return f.DHTX(T, X, 1.5 * X); }},
        {"HTX", {T, X}, [&](auto& f) { return f.HTX(T, X); }},
        {"PBubTX", {T, X}, [&](auto& f) { return f.PBubTX(T, X); }},
        {"Prandtl", {3500, 0.45, 4}, [&](auto& f) { return f.Prandtl(3500, 0.45, 4); }},
        {"PrandtlT", {T}, [&](auto& f) { return f.PrandtlT(T); }},
        {"PrandtlTX", {T, X}, [&](auto& f) { return f.PrandtlTX(T, X); }},
        {"Reynolds", {1100, 4, u, D}, [&](auto& f) { return f.Reynolds(1100, 4, u, D); }},
        {"ReynoldsT", {T, u, D}, [&](auto& f) { return f.ReynoldsT(T, u, D); }},
        {"ReynoldsTX", {T, X, u, D}, [&](auto& f) { return f.ReynoldsTX(T, X, u, D); }},
        {"PressureDrop", {1100, 4, u, L, D, eps}, [&](auto& f) { return f.PressureDrop(1100, 4, u, L, D, eps); }},
        {"PressureDropT", {T, u, L, D, eps}, [&](auto& f) { return f.PressureDropT(T, u, L, D, eps); }},
        {"PressureDropTX", {T, X, u, L, D, eps}, [&](auto& f) { return f.PressureDropTX(T, X, u, L, D, eps); }},
        {"PressureDropTXInOut", {T, X, 1.5 * X, u, L, D, eps},
         [&](auto& f) { return f.PressureDropTXInOut(T, X, 1.5 * X, u, L, D, eps); }},
        {"HeatTransferCoef", {1100, 3500, 0.45, 4, u, L, D, eps},
         [&](auto& f) { return f.HeatTransferCoef(1100, 3500, 0.45, 4, u, L, D, eps); }},
        {"HeatTransferCoefT", {T, u, L, D, eps}, [&](auto& f) { return f.HeatTransferCoefT(T, u, L, D, eps); }},
        {"HeatTransferCoefTX", {T, X, u, L, D, eps},
         [&](auto& f) { return f.HeatTransferCoefTX(T, X, u, L, D, eps); }},
        {"HTEFTX", {T, X}, [&](auto& f) { return f.HTEFTX(T, X); }},
        {"HTEFT", {T}, [&](auto& f) { return f.HTEFT(T); }}};
    // Here, as in the help test, a function added to the list without a case fails the count
    // check.
    ASSERT_EQ(std::size(cases), Split(kFunctionNames).size());
    for (const Case& c : cases) {
      // Every node holds a double, so the fluid number is converted before it leads the chain.
      std::vector<double> inputs{static_cast<double>(fluid)};
      inputs.insert(inputs.end(), c.args.begin(), c.args.end());
      // The test expects NAValue wherever the model getter's result is not finite.
      const double expected = NAIfNotFinite(c.own(own));
      EXPECT_DOUBLE_EQ(Call(c.name, inputs), expected) << c.name << " of fluid " << fluid;
    }
    // lo and hi start at 0, so a getter that leaves them untouched yields 0 on both sides.
    const auto range = [&](void (TvlkQuelvorFluid::*get)(double&, double&)) {
      double lo = 0, hi = 0;
      (own.*get)(lo, hi);
      return std::pair{NAIfNotFinite(lo), NAIfNotFinite(hi)};
    };
    const auto rangeAt = [&](void (TvlkQuelvorFluid::*get)(double, double&, double&), double at) {
      double lo = 0, hi = 0;
      (own.*get)(at, lo, hi);
      return std::pair{NAIfNotFinite(lo), NAIfNotFinite(hi)};
    };
    const double f = fluid;
    EXPECT_EQ(CallProcedure("TMinMax", {f}), range(&TvlkQuelvorFluid::TMinMax)) << fluid;
    EXPECT_EQ(CallProcedure("XMinMax", {f}), range(&TvlkQuelvorFluid::XMinMax)) << fluid;
    // The freezing range comes from the harness helper LibraryFreezingRange, not from a fluid
    // member.
    const auto freezing = [&] {
      double lo = 0, hi = 0;
      LibraryFreezingRange(own, lo, hi);
      return std::pair{NAIfNotFinite(lo), NAIfNotFinite(hi)};
    };
    EXPECT_EQ(CallProcedure("TFreezeMinMax", {f}), freezing()) << fluid;
    EXPECT_EQ(CallProcedure("TMinMaxX", {f, X}), rangeAt(&TvlkQuelvorFluid::TMinMaxX, X)) << fluid;
    EXPECT_EQ(CallProcedure("XMinMaxT", {f, T}), rangeAt(&TvlkQuelvorFluid::XMinMaxT, T)) << fluid;
  }
  // Leaves fluid 0 selected for later tests; its temperature range is -10..30.
  ReferenceModel().SelectFluid(0);
  EXPECT_EQ(CallProcedure("TMinMax", {0}), (std::pair{-10.0, 30.0}));
}

TEST_F(EesLibrary, AllFluidsListsTheCatalogueWithCrLfAfterEveryLine) {
  // Each line ends in CR LF, the header included; every line after it is the list index, a tab and
  // the trade name.
  std::string expected = "Number\tName\r\n";
  std::vector<TFluidListItem> names;
  ReferenceModel().Catalogue().Registry().ListTradeNames(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i].Text;
    std::replace(name.begin(), name.end(), '\t', ' ');  // a tab would split the line
    expected += std::to_string(i) + '\t' + name + "\r\n";
  }
  // A byte-for-byte comparison, so the line endings must be exactly CR LF.
  EXPECT_EQ(ReadFileBytes(lib_.FluidsDir() / "AllFluids.txt"), expected);
  // The leading "\r\n" anchors "10" at the start of a line, so it cannot match inside a larger
  // number.
  EXPECT_NE(expected.find("\r\n10\tFreezium\r\n"), std::string::npos);
  EXPECT_NE(expected.find("\tQvBrine 30\r\n"), std::string::npos) << "fit fluids follow the built-in ones";
  EXPECT_NE(expected.find("\tTab Brine\r\n"), std::string::npos);
}

class EesLibraryOnEmptyFolder : public EesLibrary {
 protected:
  EesLibraryOnEmptyFolder() : EesLibrary(FluidsFolder::Empty) {}
};

TEST_F(EesLibraryOnEmptyFolder, AllFluidsHoldsTheBuiltInFluidsOnly) {
  const std::string text = ReadFileBytes(lib_.FluidsDir() / "AllFluids.txt");
  // rfind at position 0 returning 0 means the text starts with these lines.
  EXPECT_EQ(text.rfind("Number\tName\r\n0\tAspen Temper -10\r\n1\tAspen Temper -20\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n9\tHYCOOL 50\r\n10\tFreezium\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n10\tFreezium\r\n11\tASHRAE, Carbon dioxide\r\n12\tIce slurry, Propylene Glycol\r\n"),
            std::string::npos)
      << text;
  // Fluid 14 is the last built-in fluid.
  EXPECT_TRUE(text.ends_with("\r\n14\tIce slurry, NaCl\r\n")) << text;
  EXPECT_EQ(text.find("Qv"), std::string::npos);
  // Sixteen line ends: the header plus fluids 0..14.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
}

class EesLibraryWithoutFolder : public EesLibrary {
 protected:
  EesLibraryWithoutFolder() : EesLibrary(FluidsFolder::Missing) {}
};

TEST_F(EesLibraryWithoutFolder, LoadsAndComputesWithoutWritingAnything) {
  // The library must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(lib_.FluidsDir()));
  // Fluid 4's stored freezing point, so loading without a folder still answers calculations.
  EXPECT_EQ(Call("TFreeze", {4}), -55);
}

// Carbon dioxide is fluid 11 of the library order; its concentration is the
// vapour quality.
TEST_F(EesLibrary, CarbonDioxideAnswersItsSaturatedValuesAtZeroCelsius) {
  EXPECT_NEAR(Call("RhoTX", {11, 0, 0}), 928.81, 0.005);
  EXPECT_NEAR(Call("MuTX", {11, 0, 0}), 0.09836, 5e-6);
  // The bubble pressure at 0 must be the same for qualities 0, 0.5 and 1.
  for (double x : {0.0, 0.5, 1.0}) EXPECT_NEAR(Call("PBubTX", {11, 0, x}), 34.8567, 2e-5) << x;
  const auto [lo, hi] = CallProcedure("TMinMax", {11});
  // 216.58 K in Celsius: -56.57.
  EXPECT_NEAR(lo, 216.58 - 273.15, 1e-9);
  // 5 K below 304.21 K, in Celsius: 26.06.
  EXPECT_NEAR(hi, 304.21 - 273.15 - 5, 1e-9);
  EXPECT_EQ(CallProcedure("XMinMax", {11}), std::make_pair(0.0, 1.0));
  // Quality 0.5 lies inside 0..1, so the pressure drop is computed and positive.
  EXPECT_GT(Call("PressureDropTX", {11, 0, 0.5, 1, 10, 0.02, 1e-5}), 0);
}

}  // namespace
}  // namespace quelvor::testing
