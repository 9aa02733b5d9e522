#include "controls/CvlkSpinModel.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

TEST(SpinModel, EqualLimitsLeaveEveryValueFree) {
  TvlkSpinEditModel spin;  // 0 and 0 at creation
  for (const int value : {-5, 1000, INT_MAX, INT_MIN}) {
    spin.SetValue(value);
    EXPECT_EQ(spin.Text(), std::to_string(value));
  }
  spin.SetValue(INT_MAX);
  EXPECT_TRUE(spin.StepUp());
  EXPECT_EQ(spin.GetValue(), INT_MAX) << "stepping saturates at the 32-bit range";
}

TEST(SpinModel, LimitsApplyWhenWrittenSteppedAndLeft) {
  TvlkSpinEditModel spin;
  spin.SetMinValue(1);
  spin.SetMaxValue(10);
  spin.SetIncrement(4);
  spin.SetValue(-3);
  EXPECT_EQ(spin.Text(), "1");
  spin.StepUp(), spin.StepUp(), spin.StepUp();
  EXPECT_EQ(spin.Text(), "10");
  spin.StepDown();
  EXPECT_EQ(spin.Text(), "6");

  spin.SetText("12");  // typed
  EXPECT_EQ(spin.GetValue(), 12) << "typing is not limited";
  EXPECT_TRUE(spin.Leave());
  EXPECT_EQ(spin.Text(), "10");
  EXPECT_FALSE(spin.Leave()) << "a value inside the limits is left as typed";
}

TEST(SpinModel, TextThatIsNoIntegerReadsAsTheLastGoodValue) {
  TvlkSpinEditModel spin;
  spin.SetMinValue(1);
  spin.SetMaxValue(10);
  spin.SetValue(7);
  for (const char* text : {"abc", "", "-", "7.5", "7,5", "99999999999"}) {
    SCOPED_TRACE(text);
    spin.SetText(text);
    EXPECT_EQ(spin.GetValue(), 7);
    EXPECT_FALSE(spin.TextIsInteger());
  }
  spin.StepUp();
  EXPECT_EQ(spin.Text(), "8") << "stepping starts from the last good value";
  spin.SetText("x");
  EXPECT_TRUE(spin.Leave());
  EXPECT_EQ(spin.Text(), "8") << "the text is written again from the value";
  spin.SetText(" -0x10 ");
  EXPECT_EQ(spin.GetValue(), -16);
}

TEST(SpinModel, OnlyACompleteTextIsEnteredAndARefusedOneGivesBackTheValueOfBefore) {
  TvlkSpinEditModel spin;
  spin.SetMinValue(1);
  spin.SetMaxValue(20);
  spin.SetValue(6);
  spin.SetText("1");  // on the way to "12"
  EXPECT_EQ(spin.EnteredValue(), 6);
  spin.SetText("12");
  EXPECT_TRUE(spin.Enter());
  EXPECT_EQ(spin.EnteredValue(), 12);
  spin.SetText("1.5");
  EXPECT_FALSE(spin.Enter());
  EXPECT_EQ(spin.EnteredValue(), 12);
  spin.Revert();
  EXPECT_EQ(spin.Text(), "12");
  spin.SetText("99");
  EXPECT_TRUE(spin.Enter());
  EXPECT_EQ(spin.Text(), "20") << "entered within the limits";
  EXPECT_EQ(spin.EnteredValue(), 20);
  spin.StepDown();
  EXPECT_EQ(spin.EnteredValue(), 19) << "a step is entered at once";
}

TEST(SpinModel, ReadOnlyRefusesSteps) {
  TvlkSpinEditModel spin;
  spin.SetReadOnly(true);
  EXPECT_FALSE(spin.StepUp());
  EXPECT_FALSE(spin.StepDown());
  EXPECT_EQ(spin.Text(), "0");
}

TEST(SpinModel, AcceptedCharactersWithAndWithoutTheEditor) {
  struct Case {
    char32_t key;
    bool enabled;
    bool disabled;
  };
  const Case cases[] = {{'5', true, false}, {'+', true, false}, {'-', true, false}, {'.', true, false},
                        {',', true, false}, {'a', false, false}, {' ', false, false}, {8, true, false},
                        {13, false, false}, {3, true, true},     {22, true, true},     {27, true, true}};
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
  EXPECT_EQ(SpinEditMinimumHeight(20, 13, 1), 20 + 3 + 4 + 2) << "the smaller font height counts";
  const TvlkSpinHalves raised = SpinButtonHalves(25, false);
  const TvlkSpinHalves flat = SpinButtonHalves(25, true);
  EXPECT_EQ(raised.upHeight, 12);
  EXPECT_EQ(raised.downTop, 11);
  EXPECT_EQ(raised.downHeight, 14);
  EXPECT_EQ(flat.downTop - raised.downTop, 2);
}

}  // namespace
}  // namespace quelvor
