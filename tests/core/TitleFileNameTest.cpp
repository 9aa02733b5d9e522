/*
 * Checks that FileNameFromTitle replaces '/' and '\\' with '_' and keeps every other character,
 * such as '*' and '^'.
 */
#include "core/vlkTitleFileName.h"

#include <gtest/gtest.h>

namespace quelvor {
namespace {

TEST(TitleFileName, TitlesBecomeFileNamesWithoutPathSeparators) {
  EXPECT_EQ(FileNameFromTitle("Density [kg/m^3]"), "Density [kg_m^3]");
  EXPECT_EQ(FileNameFromTitle("a\\b/c"), "a_b_c");
  EXPECT_EQ(FileNameFromTitle("Viscosity [mPa*s]"), "Viscosity [mPa*s]");
}

}  // namespace
}  // namespace quelvor
