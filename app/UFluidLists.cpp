/*
 * Builds sorted views of a fluid registry: fluid types each with their fluids, all trade names,
 * trade names without ice slurries, and the first registry index that is not an ice slurry. All
 * sorting ignores letter case and is stable, so entries comparing equal keep the registry's order.
 */
#include "app/UFluidLists.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/CvlkQuelvorIceSlurry.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    // Converting to unsigned char keeps tolower defined for bytes above 127; case follows the
    // current C locale.
    return std::tolower(x) < std::tolower(y);
  });
}

void SortItems(std::vector<TFluidListItem>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const TFluidListItem& a, const TFluidListItem& b) { return LessIgnoringCase(a.Text, b.Text); });
}

// A throw-away instance of the entry's class tells its kind.
bool IsIceSlurry(const TFluidInfo& info) {
  // An entry without a class factory counts as no ice slurry.
  if (info.FluidClass == nullptr) return false;
  const std::unique_ptr<TvlkQuelvorFluid> fluid = info.FluidClass();
  return dynamic_cast<const TvlkQuelvorIceSlurry*>(fluid.get()) != nullptr;
}

}  // namespace

std::vector<TFluidCategory> FluidTree(const TFluidsList& registry) {
  std::vector<std::string> types;
  registry.ListFluidTypes(types);
  std::stable_sort(types.begin(), types.end(), LessIgnoringCase);
  std::vector<TFluidCategory> tree;
  for (const std::string& type : types) {
    TFluidCategory category{type, {}};
    registry.ListFluidsByType(type, category.Fluids);
    SortItems(category.Fluids);
    tree.push_back(std::move(category));
  }
  return tree;
}

std::vector<TFluidListItem> SortedTradeNames(const TFluidsList& registry) {
  std::vector<TFluidListItem> items;
  registry.ListTradeNames(items);
  SortItems(items);
  return items;
}

std::vector<TFluidListItem> ReferenceFluids(const TFluidsList& registry) {
  std::vector<TFluidListItem> items = SortedTradeNames(registry);
  // Items without Info are kept; only entries whose class makes an ice slurry are removed.
  std::erase_if(items, [](const TFluidListItem& item) { return item.Info != nullptr && IsIceSlurry(*item.Info); });
  return items;
}

int InitialFluidIndex(const TFluidsList& registry) {
  int index = 0;
  while (index + 1 < registry.Count() && IsIceSlurry(registry.Entry(index))) ++index;
  return index;
}

}  // namespace quelvor
