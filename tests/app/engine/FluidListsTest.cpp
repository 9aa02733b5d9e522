#include "app/engine/UFluidLists.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quelvor {
namespace {

// Translated type names keep the order a reader of the language expects:
// accented and upper-case initials sort with their letter.
TEST(FluidLists, TypesSortByLetterWhateverTheirAccentsAndCase) {
  TFluidsList registry(TCatalogueEnvironment{});
  for (const char* type : {"Zinc", "Éthylène glycol", "eau", "Ethanol", "Œnanthe", "Ölsäure", "Acétate", "Ammoniac"})
    registry.AddFluid(FluidInfoBuiltIn, type, "", std::string(type) + " product", "", "", nullptr);
  std::vector<std::string> order;
  for (const TFluidCategory& category : FluidTree(registry)) order.push_back(category.Name);
  EXPECT_EQ(order, (std::vector<std::string>{"Acétate", "Ammoniac", "eau", "Ethanol", "Éthylène glycol", "Œnanthe",
                                             "Ölsäure", "Zinc"}));
}

// A fit fluid saved without a type is listed under no category, after the
// categories, and keeps its fluid number.
TEST(FluidLists, FluidsWithoutATypeComeLastUnderNoCategory) {
  TFluidsList registry(TCatalogueEnvironment{});
  const std::vector<std::pair<const char*, const char*>> fluids{
      {"Salt", "Brine 1"}, {"", "Zeta"}, {"Glycol", "Glycol 1"}, {"  ", "alpha"}, {"Salt", "Brine 2"}};
  for (const auto& [type, tradeName] : fluids)
    registry.AddFluid(FluidInfoFitFile, type, "", tradeName, "", "", nullptr);
  std::vector<std::string> names;
  std::vector<std::vector<std::pair<std::string, int>>> members;
  for (const TFluidCategory& category : FluidTree(registry)) {
    names.push_back(category.Name);
    auto& shown = members.emplace_back();
    for (const TFluidListItem& fluid : category.Fluids) shown.emplace_back(fluid.Text, fluid.Info->Index);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Glycol", "Salt", ""}));
  using Shown = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(members, (std::vector<Shown>{{{"Glycol 1", 2}}, {{"Brine 1", 0}, {"Brine 2", 4}}, {{"alpha", 3}, {"Zeta", 1}}}));
}

}  // namespace
}  // namespace quelvor
