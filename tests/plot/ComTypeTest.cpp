/*
 * Tests the plot's setting values: unit values turned into pixels and millimetres, scaled
 * integers, assignment between dialog values, line styles, fonts, printer orientation and curve
 * labels. Each setting carries Enabled and Visible switches plus Scaling and ScaleFactor, which
 * the tests set directly before reading ScaledValue, ToPixels or ToMM, or what a
 * TvlkRecordingCanvas records after SetPen or ApplyTo. AssignValue copies value and switches from
 * a setting of the same class and throws std::bad_cast for any other class, leaving the target as
 * it was. Composite settings pass SetScaling and SetScaleFactor on to some of their members but
 * not to all.
 */
#include "plot/vlkComType.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "core/vlkStrUtil.h"
#include "plot/vlkRecordingCanvas.h"

namespace quelvor {
namespace {

// 3 mm at 3.78 px/mm is 11.34, so 11 pixels; with scaling 2 it is 6 mm, 22.68, so 23. The 5-pixel
// case shows ToMM uses the unscaled value: 5/4 = 1.25 gives 1, whereas the scaled 7.5/4 would give
// 2.
TEST(UnitValue, PixelsAndMillimetresWithAndWithoutScaling) {
  struct Case {
    int value;
    TUnitType unit;
    bool scaling;
    double factor;
    double pixelsPerMM;
    // The expected ToPixels and ToMM results for this case.
    int pixels, mm;
  };
  const Case cases[] = {
      {3, TUnitType::utmm, false, 1, 3.78, 11, 3},
      {3, TUnitType::utmm, true, 2, 3.78, 23, 3},  // ToMM ignores scaling
      {8, TUnitType::utPix, false, 1, 4, 8, 2},
      {3, TUnitType::utPix, true, 1.5, 4, 4, 1},  // 4.5 rounds to even
      {5, TUnitType::utPix, true, 1.5, 4, 8, 1},  // 7.5 rounds to even
      {8, TUnitType::utPix, false, 1, 0, 8, 0},   // no resolution yet: no millimetres
  };
  // Scaling and ScaleFactor are set after construction, so each case starts from a fresh value.
  for (const Case& c : cases) {
    TvlkUnitValue value(c.value, c.unit);
    value.Scaling = c.scaling;
    value.ScaleFactor = c.factor;
    EXPECT_EQ(value.ToPixels(c.pixelsPerMM), c.pixels) << c.value << " at " << c.pixelsPerMM;
    EXPECT_EQ(value.ToMM(c.pixelsPerMM), c.mm) << c.value << " at " << c.pixelsPerMM;
  }
}

// 5 x 1.5 = 7.5 becomes 7 as an integer but 8 as a unit value; -3 x 1.5 = -4.5 becomes -4 both
// ways, toward zero and to even. 1 x 1e12 is clamped to INT_MAX.
TEST(ScaledValue, IntegersTruncateUnitValuesRoundHalfToEven) {
  struct Case {
    int value;
    double factor;
    int integer, unitValue;
  };
  const Case cases[] = {{3, 1.5, 4, 4}, {5, 1.5, 7, 8}, {-3, 1.5, -4, -4}, {7, 0.5, 3, 4}, {1, 1e12, INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    TvlkInteger integer(c.value);
    TvlkUnitValue unitValue(c.value, TUnitType::utPix);
    // With scaling off the factor is not applied, whatever it holds.
    EXPECT_EQ(integer.ScaledValue(), c.value) << "scaling off";
    EXPECT_EQ(unitValue.ScaledValue(), c.value) << "scaling off";
    integer.Scaling = unitValue.Scaling = true;
    integer.ScaleFactor = unitValue.ScaleFactor = c.factor;
    EXPECT_EQ(integer.ScaledValue(), c.integer) << c.value << " x " << c.factor;
    EXPECT_EQ(unitValue.ScaledValue(), c.unitValue) << c.value << " x " << c.factor;
  }
}

// The target starts from defaults, so each expectation shows a field that was copied rather than
// merely kept.
TEST(DialogValue, AssignCopiesSwitchesAndValueAndRefusesAnotherClassUntouched) {
  TvlkUnitValue source(7, TUnitType::utPix);
  source.Enabled = false;
  source.Visible = false;
  source.Scaling = true;
  source.ScaleFactor = 3;
  TvlkUnitValue target;
  target.AssignValue(source);
  EXPECT_FALSE(target.Enabled);
  EXPECT_FALSE(target.Visible);
  EXPECT_EQ(target.UnitValue, 7);
  EXPECT_EQ(target.UnitType, TUnitType::utPix);
  EXPECT_TRUE(target.Scaling);
  EXPECT_EQ(target.ScaleFactor, 3);

  TvlkInteger integer(5);
  integer.Enabled = false;
  integer.Visible = false;
  TvlkDouble number(1.5);
  // The dynamic class decides: a TvlkInteger offered to a TvlkDouble is refused.
  EXPECT_THROW(number.AssignValue(integer), std::bad_cast);
  // Enabled was cleared on the source, so a true value here shows no switch was copied before the
  // throw.
  EXPECT_TRUE(number.Enabled) << "a refused assignment changes nothing";
  EXPECT_EQ(number.Value, 1.5);
  TDvlkLabelPos position;
  TDvlkLabelEnd end;
  EXPECT_THROW(position.AssignValue(end), std::bad_cast) << "two enumeration values are different classes";
  TvlkLineStyle style;
  EXPECT_THROW(style.AssignValue(number), std::bad_cast);
}

// The first block pins the defaults: width 1, a solid pen, lines between points, drawn, no
// symbols, 2 mm symbols, every point.
TEST(LineStyle, DefaultsAndAssignCopiesEveryMemberWithItsSwitches) {
  TvlkLineStyle source;
  EXPECT_EQ(source.Width.IntValue, 1);
  EXPECT_EQ(source.PenStyle.Value, PenStyle::Solid);
  EXPECT_TRUE(source.LineBetweenPts.Value);
  EXPECT_TRUE(source.ShouldDraw.Value);
  EXPECT_FALSE(source.Symbols.Value);
  EXPECT_EQ(source.SymSize.UnitValue, 2);
  EXPECT_EQ(source.SymSize.UnitType, TUnitType::utmm);
  EXPECT_EQ(source.SymFreq.IntValue, 1);

  source.Width.IntValue = 3;
  source.Color.Value = 0x0000FF;
  source.PenStyle.Value = PenStyle::DashDot;
  // SymbolType is a plain field with no switches, so it is left out of the member lists and only
  // its value is checked.
  source.SymbolType = 5;
  source.LabeledAddWidth.IntValue = 2;
  TvlkDialogValue* members[] = {&source.Width,   &source.Color,   &source.PenStyle,
                                &source.LineBetweenPts, &source.ShouldDraw, &source.Symbols,
                                &source.SymSize, &source.SymFreq, &source.LabeledAddWidth};
  // Clearing both switches on all nine members shows that the copy carries each member's switches,
  // not only its value.
  for (TvlkDialogValue* member : members) member->Enabled = member->Visible = false;

  TvlkLineStyle target;
  target.AssignValue(source);
  EXPECT_EQ(target.Width.IntValue, 3);
  EXPECT_EQ(target.Color.Value, 0x0000FF);
  EXPECT_EQ(target.PenStyle.Value, PenStyle::DashDot);
  EXPECT_EQ(target.SymbolType, 5);
  EXPECT_EQ(target.LabeledAddWidth.IntValue, 2);
  const TvlkDialogValue* copied[] = {&target.Width,   &target.Color,   &target.PenStyle,
                                     &target.LineBetweenPts, &target.ShouldDraw, &target.Symbols,
                                     &target.SymSize, &target.SymFreq, &target.LabeledAddWidth};
  for (const TvlkDialogValue* member : copied) {
    EXPECT_FALSE(member->Enabled);
    EXPECT_FALSE(member->Visible);
  }
}

// A width of 2 at factor 1.5 gives a pen of 3; a labelled curve adds the unscaled extra of 3,
// giving 6.
TEST(LineStyle, PenTakesScaledWidthPlusTheLabelledExtra) {
  TvlkLineStyle style;
  style.Width.IntValue = 2;
  style.LabeledAddWidth.IntValue = 3;
  style.Color.Value = 0x00FF00;
  style.PenStyle.Value = PenStyle::Dot;
  style.SetScaling(true);
  style.SetScaleFactor(1.5);
  // The style's scaling reaches SymSize but not LabeledAddWidth.
  EXPECT_TRUE(style.SymSize.Scaling) << "symbols scale with the pen";
  EXPECT_FALSE(style.LabeledAddWidth.Scaling) << "the extra width keeps its own scaling";
  TvlkRecordingCanvas canvas;
  style.SetPen(canvas, false);
  EXPECT_EQ(canvas.GetPen(), (Pen{PenStyle::Dot, 0x00FF00, 3}));
  style.SetPen(canvas, true);
  EXPECT_EQ(canvas.GetPen().width, 6);
}

// 10 x 1.55 = 15.5 is truncated to 15 on the canvas, while the stored size stays 10.
TEST(Font, DefaultAndScaledSizeTruncated) {
  TDvlkFont font;
  EXPECT_EQ(font.Value().name, "Times New Roman");
  EXPECT_EQ(font.Value().size, 10);
  TvlkRecordingCanvas canvas;
  font.Scaling = true;
  font.ScaleFactor = 1.55;
  font.ApplyTo(canvas);
  EXPECT_EQ(canvas.GetFont().size, 15);
  EXPECT_EQ(canvas.GetFont().name, "Times New Roman");
  EXPECT_EQ(font.Value().size, 10) << "the setting keeps its size";

  TDvlkFont copy;
  // The copy takes the scaling switch and factor too, so its ScaledFont also gives 15.
  copy.AssignValue(font);
  EXPECT_EQ(copy.ScaledFont().size, 15);
}

// The orientation is the plot's own, also on a machine without printers
// (a PDF printer prints it); copies take it along.
TEST(PrinterOrientation, HeldByTheSettingsAndCopied) {
  TDvlkPrinterOrientation orientation;
  EXPECT_EQ(orientation.Value(), TPrinterOrientation::poPortrait);
  orientation.SetValue(TPrinterOrientation::poLandscape);
  EXPECT_TRUE(orientation.Landscape());
  TDvlkPrinterOrientation copy;
  copy.AssignValue(orientation);
  EXPECT_EQ(copy.Value(), TPrinterOrientation::poLandscape);
}

// With the default type only the front text appears; ltTextValue adds the number and the back
// text, with the separator argument standing in for the decimal point.
TEST(CurveLabel, TextOfEachLabelTypeWithBothSeparators) {
  TvlkCurveLabel label;
  label.FrontText().Value = "x = ";
  label.BackText().Value = " %";
  label.Value().Value = 12.345;
  label.NumLength().IntValue = 15;
  label.NumDecimals().IntValue = 1;
  EXPECT_EQ(label.GetText('.'), "x = ") << "ltNone";
  label.LabelType().Value = TCurveLabelType::ltTextValue;
  EXPECT_EQ(label.GetText('.'), "x = 12.3 %");
  EXPECT_EQ(label.GetText(','), "x = 12,3 %");
  label.LabelType().Value = TCurveLabelType::ltOnlyText;
  EXPECT_EQ(label.GetText('.'), "x = ");

  label.LabelType().Value = TCurveLabelType::ltTextValue;
  label.FrontText().Value = label.BackText().Value = "";
  // The precision field is fed to NumLength and the decimals to NumDecimals.
  struct Case {
    double value;
    int precision, decimals;
    const char* text;
  };
  const Case cases[] = {
      {99.96, 3, 2, "100.00"},  // rounded to the precision, then padded
      {12345, 2, 0, "1.2E4"},   // more integer digits than the precision
      {0.5, 15, 0, "0"},        // halves to even
      {-2.25, 15, 3, "-2.250"},
      {12.345, 0, 2, "12.35"},  // no precision set: all digits (12.345 is stored above the half)
  };
  for (const Case& c : cases) {
    label.Value().Value = c.value;
    label.NumLength().IntValue = c.precision;
    label.NumDecimals().IntValue = c.decimals;
    EXPECT_EQ(label.GetText('.'), c.text) << c.value;
  }
}

// By default the label is angular with an 8-pixel tick.
TEST(CurveLabel, MiddleLabelsStayInside) {
  TvlkCurveLabel label;
  EXPECT_EQ(label.Orientation().Value, TLabelOrientation::loAngular);
  EXPECT_EQ(label.TickLength().UnitValue, 8);
  EXPECT_EQ(label.TickLength().UnitType, TUnitType::utPix);
  label.SetLabelPos(TLabelPos::lpOutside);
  EXPECT_EQ(label.LabelPos().Value, TLabelPos::lpOutside);
  // Choosing the middle end forces the position inside.
  label.SetLabelEnd(TLabelEnd::leMiddle);
  EXPECT_EQ(label.LabelPos().Value, TLabelPos::lpInside);
  label.SetLabelPos(TLabelPos::lpOutside);
  EXPECT_EQ(label.LabelPos().Value, TLabelPos::lpInside) << "undone at once";
  TDvlkLabelPos outside;
  outside.Value = TLabelPos::lpOutside;
  // The overload taking a setting object obeys the same rule as the enumeration overload.
  label.SetLabelPos(outside);
  EXPECT_EQ(label.LabelPos().Value, TLabelPos::lpInside);
  // A last-end label lifts the restriction, so outside sticks again.
  label.SetLabelEnd(TLabelEnd::leLast);
  label.SetLabelPos(TLabelPos::lpOutside);
  EXPECT_EQ(label.LabelPos().Value, TLabelPos::lpOutside);
}

// The thirteen are font, number length and decimals, both texts, value, label type, end, position,
// orientation, tick length, tick space and text invisibility.
TEST(CurveLabel, AssignCopiesAllThirteenAndScalingReachesFontAndTicks) {
  TvlkCurveLabel source;
  source.Font().SetValue(Font{"Arial", 12, {true, false, false, false}, 0x123456});
  source.NumLength().IntValue = 6;
  source.NumDecimals().IntValue = 2;
  source.FrontText().Value = "T = ";
  source.BackText().Value = " K";
  source.Value().Value = 3.5;
  source.LabelType().Value = TCurveLabelType::ltTextValue;
  source.SetLabelEnd(TLabelEnd::leLast);
  source.SetLabelPos(TLabelPos::lpOutside);
  source.Orientation().Value = TLabelOrientation::loHorz;
  source.TickLength().UnitValue = 3;
  source.TickSpace().UnitValue = 1;
  source.TextInvisible().Value = true;
  // A cleared switch is set here to check that Assign carries switches as well as values.
  source.TextInvisible().Enabled = false;

  TvlkCurveLabel target;
  target.Assign(source);
  EXPECT_EQ(target.Font().Value(), source.Font().Value());
  // The text shows that length, decimals, both texts, value and type all arrived: 3.5 at two
  // decimals is 3.50.
  EXPECT_EQ(target.GetText('.'), "T = 3.50 K");
  EXPECT_EQ(target.LabelEnd().Value, TLabelEnd::leLast);
  EXPECT_EQ(target.LabelPos().Value, TLabelPos::lpOutside);
  EXPECT_EQ(target.Orientation().Value, TLabelOrientation::loHorz);
  EXPECT_EQ(target.TickLength().UnitValue, 3);
  EXPECT_EQ(target.TickSpace().UnitValue, 1);
  EXPECT_TRUE(target.TextInvisible().Value);
  EXPECT_FALSE(target.TextInvisible().Enabled);

  // At factor 2 the font goes from 12 to 24 and the ticks from 3 and 1 to 6 and 2, while NumLength
  // stays 6.
  target.SetScaling(true);
  target.SetScaleFactor(2);
  EXPECT_EQ(target.Font().ScaledFont().size, 24);
  EXPECT_EQ(target.TickLength().ScaledValue(), 6);
  EXPECT_EQ(target.TickSpace().ScaledValue(), 2);
  EXPECT_EQ(target.NumLength().ScaledValue(), 6) << "the number's digits do not scale";
}

}  // namespace
}  // namespace quelvor
