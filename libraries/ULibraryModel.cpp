#include "libraries/ULibraryModel.h"

#include <dlfcn.h>

#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkQuelvorIceSlurry.h"
#include "core/CvlkQuelvorPure.h"
#include "core/CvlkQuelvorSolution.h"
#include "core/UvlkStdConvs.h"
#include "refrigerant/data/CvlkQuelvorRefrig.h"

namespace quelvor {

std::string ModuleFolder(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "/";
  const std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "/";
  return path.substr(0, slash + 1);
}

void RegisterLibraryFluids() {
  TBuiltInFluidUnits units;
  units.PureProducts = [] { RegisterPureFluids(); };
  units.Solutions = [] { RegisterSolutionFluids(); };
  units.CarbonDioxide = [] { RegisterRefrigerantFluids(); };
  units.IceSlurries = [] { RegisterIceSlurryFluids(); };
  RegisterBuiltInFluids(TFluidRegistrationOrder::Library, units);
}

LibraryModel::LibraryModel(std::string fluidsDir) : fluidsDir_(std::move(fluidsDir)) {
  RegisterLibraryFluids();
  EnsureStdConversions(LibraryTonSymbol);
  catalogue_ = std::make_unique<TvlkQuelvor>(fluidsDir_, 0);
  catalogue_->SetFluidIndex(0);
}

LibraryModel::~LibraryModel() = default;

void LibraryModel::SelectFluid(int number) {
  // The catalogue treats any number at or beyond the count as "none" and keeps
  // the previous instance; negative numbers take the same path here.
  catalogue_->SetFluidIndex(IsFluidNumber(number) ? number : FluidCount());
}

TvlkQuelvorFluid* LibraryModel::SelectedFluid() const {
  return catalogue_->FluidIndex() >= 0 ? catalogue_->Fluid() : nullptr;
}

}  // namespace quelvor
