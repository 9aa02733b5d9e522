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

// A number set anew under the rounded text of the one before is the edit's
// number from then on: read as it is, and converted on from itself, not
// from the one an earlier conversion started with.
TEST(EditValues, ANumberSetUnderTheSameRoundedTextIsTheNumberHeld) {
  const double first = 10.0000001;
  const double second = 10.0000002;
  TvlkNumInp edit;
  edit.SetNumericType(TNumericType::ntFixed);
  edit.SetDecimals(2);
  ShowComputedEditValue(edit, first);
  edit.SetComputedValue(second);
  ASSERT_EQ(edit.text(), QString("10.00"));
  EXPECT_EQ(EditValue(edit), second);

  ShowComputedEditValue(edit, 10);
  ConvertEditValue(edit, cuCelsius, cuFahrenheit);
  const QString converted = edit.text();
  const double inFahrenheit = ConvertValue(second, cuCelsius, cuFahrenheit);
  edit.SetComputedValue(inFahrenheit);
  ASSERT_EQ(edit.text(), converted);
  ConvertEditValue(edit, cuFahrenheit, cuCelsius);
  EXPECT_EQ(EditValue(edit), ConvertValue(inFahrenheit, cuFahrenheit, cuCelsius));
}

}  // namespace
}  // namespace quelvor
