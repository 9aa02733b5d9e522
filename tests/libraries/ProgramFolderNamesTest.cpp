// Both libraries installed in program folders whose names are not ASCII, or
// opened through a link in another folder: they find their Fluids folder, list
// its fluids and compute from them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CvlkQuelvorFluid.h"
#include "core/vlkFileUtil.h"
#include "tests/libraries/LibraryHarness.h"

namespace quelvor::testing {
namespace {

// Latin letters outside ASCII (all in Windows-1252), a nested folder, and CJK
// letters no single-byte code page holds.
const std::vector<fs::path> kProgramFolders = {fs::path(u8"K\u00e4ltetechnik/Sole"), fs::path(u8"\u51b7\u5374")};

const std::string kBrine = "QvBrine 30";
constexpr double kT = 20, kX = 28;

struct Expected {
  int number;
  double density;
};

Expected BrineInTheReferenceModel() {
  LibraryModel& model = ReferenceModel();
  const int number = model.Catalogue().Registry().FluidIndexByName(kBrine);
  model.SelectFluid(number);
  const Expected expected{number, model.SelectedFluid()->RhoTX(kT, kX)};
  model.SelectFluid(0);
  return expected;
}

TEST(LibrariesInNonAsciiFolders, EesWritesAllFluidsAndComputesFromItsFitFluids) {
  const Expected brine = BrineInTheReferenceModel();
  for (const fs::path& folder : kProgramFolders) {
    SCOPED_TRACE(Utf8FromPath(folder));
    LoadedLibrary lib(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, kFixtureFluids, folder);
    const std::string allFluids = ReadFileBytes(lib.FluidsDir() / "AllFluids.txt");
    EXPECT_NE(allFluids.find('\n' + std::to_string(brine.number) + '\t' + kBrine + "\r\n"), std::string::npos)
        << allFluids;
    EXPECT_NE(allFluids.find("\tGlykol-L\xC3\xB6sung\r\n"), std::string::npos) << allFluids;

    EesValueNode x{kX, nullptr}, t{kT, &x}, fluid{static_cast<double>(brine.number), &t};
    EXPECT_DOUBLE_EQ(lib.Function("RhoTX")(nullptr, 0, &fluid), brine.density);
  }
}

TEST(LibrariesInNonAsciiFolders, EqnsListsSelectsAndComputesItsFitFluids) {
  const Expected brine = BrineInTheReferenceModel();
  for (const fs::path& folder : kProgramFolders) {
    SCOPED_TRACE(Utf8FromPath(folder));
    LoadedLibrary lib(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, kFixtureFluids, folder);
    auto* tradeNames = QUELVOR_EQNS(lib, GetTradeNames);
    std::string names(static_cast<std::size_t>(tradeNames(nullptr)), '\0');
    tradeNames(names.data());
    EXPECT_NE(names.find(HostText(",\"QvBrine 30\",")), std::string::npos) << names;
    EXPECT_TRUE(names.ends_with(HostText("Glykol-L\xC3\xB6sung"))) << names;

    ASSERT_EQ(QUELVOR_EQNS(lib, GetFluidNumber)(kBrine.c_str()), brine.number);
    QUELVOR_EQNS(lib, SetFluidNumber)(brine.number);
    EXPECT_DOUBLE_EQ(QUELVOR_EQNS(lib, RhoTX)(kT, kX), brine.density);
  }
}

#ifndef _WIN32
// A host that links the library into a folder of its own (a package's library
// folder, a project folder) and opens it there: the fluids beside the file
// itself are the catalogue, and nothing is looked for or written beside the link.
const fs::path kProgram = "program";
const fs::path kHost = "host";

std::string TradeNames(const LoadedLibrary& lib) {
  auto* tradeNames = QUELVOR_EQNS(lib, GetTradeNames);
  std::string names(static_cast<std::size_t>(tradeNames(nullptr)), '\0');
  tradeNames(names.data());
  return names;
}

fs::path HostFolder(const LoadedLibrary& lib) { return lib.FluidsDir().parent_path().parent_path() / kHost; }

TEST(LibrariesOpenedThroughALink, EqnsListsAndComputesTheFluidsBesideTheFile) {
  const Expected brine = BrineInTheReferenceModel();
  const LoadedLibrary direct(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture);
  const LoadedLibrary linked(LibraryFileName("QuelvorEqns"), FluidsFolder::Fixture, kFixtureFluids, kProgram, kHost);
  EXPECT_EQ(TradeNames(linked), TradeNames(direct));
  ASSERT_EQ(QUELVOR_EQNS(linked, GetFluidNumber)(kBrine.c_str()), brine.number);
  QUELVOR_EQNS(linked, SetFluidNumber)(brine.number);
  EXPECT_DOUBLE_EQ(QUELVOR_EQNS(linked, RhoTX)(kT, kX), brine.density);
  EXPECT_FALSE(fs::exists(HostFolder(linked) / "Fluids"));
}

TEST(LibrariesOpenedThroughALink, EesWritesAllFluidsBesideTheFileAndComputesItsFitFluids) {
  const Expected brine = BrineInTheReferenceModel();
  const LoadedLibrary linked(LibraryFileName("QuelvorEES"), FluidsFolder::Fixture, kFixtureFluids, kProgram, kHost);
  const std::string allFluids = ReadFileBytes(linked.FluidsDir() / "AllFluids.txt");
  EXPECT_NE(allFluids.find('\n' + std::to_string(brine.number) + '\t' + kBrine + "\r\n"), std::string::npos)
      << allFluids;
  EesValueNode x{kX, nullptr}, t{kT, &x}, fluid{static_cast<double>(brine.number), &t};
  EXPECT_DOUBLE_EQ(linked.Function("RhoTX")(nullptr, 0, &fluid), brine.density);
  EXPECT_FALSE(fs::exists(HostFolder(linked) / "Fluids"));
}
#endif

}  // namespace
}  // namespace quelvor::testing
