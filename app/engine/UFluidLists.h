#pragma once
// The fluid choosers of the main window as plain data: the category tree
// (fluid types with their fluids), the list of every trade name, the
// reference-fluid list without ice slurries, and the fluid the window starts on.

#include <string>
#include <vector>

#include "core/CvlkQuelvor.h"

namespace quelvor {

// A root node of the tree: a translated fluid type and its fluids.
struct TFluidCategory {
  std::string Name;
  std::vector<TFluidListItem> Fluids;
};

// Types in sorted order, each with its fluids sorted by trade name (letter
// case ignored, as the window's sorted lists do). The fluids without a type
// (a fit fluid saved without one) come last, in a category whose name is
// empty: the trees list them at their root, under no category.
std::vector<TFluidCategory> FluidTree(const TFluidsList& registry);
// Every entry's trade name, sorted.
std::vector<TFluidListItem> SortedTradeNames(const TFluidsList& registry);
// The sorted trade names without the ice slurries (a reference for comparisons).
std::vector<TFluidListItem> ReferenceFluids(const TFluidsList& registry);

// The first entry from 0 on that is no ice slurry; the last entry when all are.
int InitialFluidIndex(const TFluidsList& registry);

}  // namespace quelvor
