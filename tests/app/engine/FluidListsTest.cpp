#include "app/engine/UFluidLists.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace quelvor
