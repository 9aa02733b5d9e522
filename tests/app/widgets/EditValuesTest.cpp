// How an edit of the main program shows a number through unit switches.

#include <gtest/gtest.h>

#include "app/widgets/UEditValues.h"
#include "controls/CvlkNumInp.h"
#include "core/UvlkStdConvs.h"

namespace quelvor {
namespace {

// A number converted into another unit and back is shown as it was shown
// before: one the program computed by the computed rule, one given with
// its digits.
TEST(EditValues, ANumberConvertedAwayAndBackIsShownAsBefore) {
  struct Case {
    bool computed;
    double value;
  };
  const Case cases[] = {{true, 9.34328671123966}, {false, 9.34328671123966}, {false, 12.5}};
  for (const Case& c : cases) {
    TvlkNumInp edit;
    edit.SetNumericType(TNumericType::ntFixed);
    edit.SetDecimals(2);
    if (c.computed)
      ShowComputedEditValue(edit, c.value);
    else
      ShowEditValue(edit, c.value);
    const QString shown = edit.text();
    ConvertEditValue(edit, cuFahrenheit, cuCelsius);
    ConvertEditValue(edit, cuCelsius, cuKelvin);
    ConvertEditValue(edit, cuKelvin, cuFahrenheit);
    EXPECT_EQ(edit.text(), shown) << c.value;
    EXPECT_EQ(EditValue(edit), c.value);
  }
}

}  // namespace
}  // namespace quelvor
