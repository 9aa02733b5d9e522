/*
 * Tests TvlkSpinEditModel, which keeps a value, minimum and maximum limits, a step increment and a
 * text. SetValue and the steps clamp to the limits unless the two limits are equal, while SetText
 * stores what was typed and GetValue reads the last text that parsed as an integer. Enter checks
 * the typed text and then either sets EnteredValue or leaves a RefusalMessage, and Revert rewrites
 * the text from EnteredValue. Separate cases cover AcceptsChar and the free geometry helpers.
 */
#include "controls/CvlkSpinModel.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

TEST(SpinModel, EqualLimitsLeaveEveryValueFree) {
  TvlkSpinEditModel spin;  // 0 and 0 at creation
  // With both limits 0, no value is clamped, even at the ends of the int range.
  for (const int value : {-5, 1000, INT_MAX, INT_MIN}) {
    spin.SetValue(value);
    EXPECT_EQ(spin.Text(), std::to_string(value));
  }
  spin.SetValue(INT_MAX);
  EXPECT_TRUE(spin.StepUp());
  // StepUp reports success even though the value stays at INT_MAX.
  EXPECT_EQ(spin.GetValue(), INT_MAX) << "stepping saturates at the 32-bit range";
}

TEST(SpinModel, LimitsApplyWhenWrittenOrStepped) {
  TvlkSpinEditModel spin;
  spin.SetMinValue(1);
  spin.SetMaxValue(10);
  spin.SetIncrement(4);
  // -3 clamps to 1; the three steps of 4 go 1, 5, 9 and then stop at 10, and StepDown gives 6.
  spin.SetValue(-3);
  EXPECT_EQ(spin.Text(), "1");
  spin.StepUp(), spin.StepUp(), spin.StepUp();
  EXPECT_EQ(spin.Text(), "10");
  spin.StepDown();
  EXPECT_EQ(spin.Text(), "6");

  spin.SetText("12");  // typed
  EXPECT_EQ(spin.GetValue(), 12) << "typing is not limited";
}

TEST(SpinModel, TextThatIsNoIntegerReadsAsTheLastGoodValue) {
  TvlkSpinEditModel spin;
  spin.SetMinValue(1);
  spin.SetMaxValue(10);
  spin.SetValue(7);
  // Any text that is not an integer, including one that overflows int, leaves GetValue at 7.
  for (const char* text : {"abc", "", "-", "7.5", "7,5", "1O", "0x10", "$10", "1e1", "99999999999"}) {
    SCOPED_TRACE(text);
    spin.SetText(text);
    EXPECT_EQ(spin.GetValue(), 7);
  }
  spin.StepUp();
  EXPECT_EQ(spin.Text(), "8") << "stepping starts from the last good value";
}

// What is typed is entered only when it is a whole number within the limits:
// any other text, and a number outside them, is refused with the reason and
// the value of before stays, never cut to its digits or put onto a limit.
TEST(SpinModel, OnlyAWholeNumberWithinTheLimitsIsEntered) {
  struct Case {
    int min, max;
    const char* typed;
    int entered;          // afterwards
    const char* refusal;  // nothing: entered
  };
  const Case cases[] = {
      {1, 65535, "12", 12, nullptr},
      {1, 65535, " \u22121 ", 6, "Value= \n\r\u22121\n\rValue must be between 1 and 65535"},
      {0, 65535, "\u22121", 6, "Value= \n\r\u22121\n\rValue must be between 0 and 65535"},
      {0, 65535, "-0", 0, nullptr},
      {1, 65535, "70000", 6, "Value= \n\r70000\n\rValue must be between 1 and 65535"},
      {0, 65535, "99999", 6, "Value= \n\r99999\n\rValue must be between 0 and 65535"},
      {1, 65535, "0", 6, "Value= \n\r0\n\rValue must be between 1 and 65535"},
      {0, 0, "99999999999", 6, "Value= \n\r99999999999\n\rValue must be between -2147483648 and 2147483647"},
      {0, 0, "-70000", -70000, nullptr},
      {0, 0, " \u22127 ", -7, nullptr},
      {1, 65535, "+007", 7, nullptr},
      {1, 65535, "1O", 6, "'1O' is not a valid numeric input."},
      {1, 65535, "0x10", 6, "'0x10' is not a valid numeric input."},
      {1, 65535, "1.5", 6, "'1.5' is not a valid numeric input."},
      {1, 65535, "", 6, "'' is not a valid numeric input."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TvlkSpinEditModel spin;
    spin.SetMinValue(c.min);
    spin.SetMaxValue(c.max);
    spin.SetValue(6);
    spin.SetText(c.typed);
    // RefusalMessage is already known before Enter and is empty for text Enter would take.
    EXPECT_EQ(spin.RefusalMessage(), c.refusal ? c.refusal : "");
    EXPECT_EQ(spin.Enter() == TvlkSpinEditModel::TextCheck::Accepted, c.refusal == nullptr);
    EXPECT_EQ(spin.EnteredValue(), c.entered);
    if (!c.refusal) {
      EXPECT_EQ(spin.Text(), std::to_string(c.entered)) << "written from the value";
    }
    // Revert rewrites the text from the entered value whether or not Enter accepted.
    spin.Revert();
    EXPECT_EQ(spin.Text(), std::to_string(c.entered)) << "the entered value's text";
  }
}

TEST(SpinModel, OnlyACompleteTextIsEntered) {
  TvlkSpinEditModel spin;
  spin.SetMinValue(1);
  spin.SetMaxValue(20);
  spin.SetValue(6);
  // A partial text does not change EnteredValue until Enter.
  spin.SetText("1");  // on the way to "12"
  EXPECT_EQ(spin.EnteredValue(), 6);
  spin.SetText("12");
  EXPECT_EQ(spin.Enter(), TvlkSpinEditModel::TextCheck::Accepted);
  EXPECT_EQ(spin.EnteredValue(), 12);
  spin.StepDown();
  // A step from the entered 12 enters 11 at once, with no Enter.
  EXPECT_EQ(spin.EnteredValue(), 11) << "a step is entered at once";
}

TEST(SpinModel, ReadOnlyRefusesSteps) {
  TvlkSpinEditModel spin;
  spin.SetReadOnly(true);
  EXPECT_FALSE(spin.StepUp());
  EXPECT_FALSE(spin.StepDown());
  // A refused step leaves the text at "0".
  EXPECT_EQ(spin.Text(), "0");
}

TEST(SpinModel, AcceptedCharactersWithAndWithoutTheEditor) {
  struct Case {
    char32_t key;
    bool enabled;
    bool disabled;
  };
  // With the editor enabled, typed characters of any kind and code 8 are accepted but not 13. With
  // it disabled, only codes 3, 22 and 27 are accepted.
  const Case cases[] = {{'5', true, false},  {'+', true, false},       {'-', true, false}, {'.', true, false},
                        {',', true, false},  {'O', true, false},       {'x', true, false}, {' ', true, false},
                        {U'\u2212', true, false}, {U'\uFF11', true, false}, {8, true, false},   {13, false, false},
                        {3, true, true},     {22, true, true},         {27, true, true}};
  TvlkSpinEditModel spin;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    spin.SetEditorEnabled(true);
    EXPECT_EQ(spin.AcceptsChar(c.key), c.enabled);
    spin.SetEditorEnabled(false);
    EXPECT_EQ(spin.AcceptsChar(c.key), c.disabled);
  }
  SetDecimalSeparator(',');
  spin.SetEditorEnabled(true);
  EXPECT_TRUE(spin.AcceptsChar(','));
  EXPECT_TRUE(spin.AcceptsChar('.')) << "a point goes in, so leaving reports it";
  SetDecimalSeparator('.');
}

TEST(SpinModel, GeometryRules) {
  EXPECT_EQ(SpinEditMinimumHeight(16, 16, 1), 16 + 4 + 4 + 2);
  // The second term follows the smaller font height: 16 gives 4 and 13 gives 3.
  EXPECT_EQ(SpinEditMinimumHeight(20, 13, 1), 20 + 3 + 4 + 2) << "the smaller font height counts";
  const TvlkSpinHalves raised = SpinButtonHalves(25, false);
  const TvlkSpinHalves flat = SpinButtonHalves(25, true);
  EXPECT_EQ(raised.upHeight, 12);
  // For height 25 the up half is 12 high and the down half starts at 11 and is 14 high, so the
  // halves share one row and end at 25.
  EXPECT_EQ(raised.downTop, 11);
  EXPECT_EQ(raised.downHeight, 14);
  // Flat buttons start the down half 2 pixels lower.
  EXPECT_EQ(flat.downTop - raised.downTop, 2);
}

}  // namespace
}  // namespace quelvor
