#pragma once
// One start-up of the program per test process (see WindowTestMain.cpp), and
// a fluid of the catalogue computed on its own, to compare the page with.

#include <memory>
#include <string>

#include "app/engine/UQuelvorStartup.h"
#include "app/engine/UUnitSelection.h"
#include "controls/vlkGuardedApplication.h"
#include "controls/vlkMessageBoxes.h"
#include "core/CvlkQuelvor.h"

namespace quelvor::testing {

// The per-user data folder's root ($XDG_DATA_HOME) of the test process.
const std::string& ScratchDataHome();
const TQuelvorFolders& ProgramFolders();
TQuelvorStartup& Program();
// The tests' application object, as the program's: an exception from an
// event handler goes to its boxes, which fail the test unless it set others.
TvlkGuardedApplication& GuardedApplication();
struct TFailingBoxes : TvlkMessageBoxes {
  void Error(QWidget*, const QString& text) override;
};

inline int FluidIndex(const std::string& tradeName) { return FluidIndexByName(tradeName); }

// A catalogue object of its own on the program's fluids, selected on a
// fluid, in the window's default units.
inline std::unique_ptr<TvlkQuelvor> OwnCatalogue(const std::string& tradeName) {
  auto fluids = std::make_unique<TvlkQuelvor>(ProgramFluidsFolder(ProgramFolders()), 0);
  fluids->SetFluidIndex(FluidIndex(tradeName));
  ApplyCatalogueUnits(*fluids, TUnitSelection{});
  return fluids;
}

}  // namespace quelvor::testing
