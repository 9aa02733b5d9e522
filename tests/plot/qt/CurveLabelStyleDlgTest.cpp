// The curve and label dialog opened on a plot's selected curve.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "PlotDialogHarness.h"
#include "controls/CvlkNumInp.h"
#include "plot/DvlkAxisset.h"
#include "plot/DvlkCurvtxt.h"

namespace quelvor {
namespace {

using testing::DialogPlot;
using testing::OnNextModal;

// With text-only labels, the value and number controls are disabled and the front and back texts
// stay enabled. Symbol type 9 is not in the list, so no entry is selected. Clicking through the
// label types and the symbols box then switches each dependent control on or off.
TEST(CurveLabelStyleDlg, OpensWithTheCurvesLabelTypeAndSymbol) {
  DialogPlot p;
  TvlkCurve& curve = p.Curve(1);
  curve.CurveLabel.LabelType().Value = TCurveLabelType::ltOnlyText;
  curve.LineStyle.SymbolType = 9;
  curve.LineStyle.Symbols.Value = true;
  TvlkCurveLabelStyleDlg dialog;
  dialog.SetSingleCurveMode();
  dialog.SetLineStyle(curve.LineStyle);
  dialog.SetCurveLabel(curve.CurveLabel);
  dialog.SetCurveName(curve.Name, curve.NameFont);
  TCurveDlgControls& c = dialog.Controls();
  EXPECT_TRUE(c.onlyText->isChecked());
  EXPECT_FALSE(c.value->isEnabled());
  EXPECT_FALSE(c.numberGroup->isEnabled());
  EXPECT_TRUE(c.back->isEnabled());
  EXPECT_TRUE(c.front->isEnabled());
  EXPECT_EQ(c.symbolList->currentIndex(), -1);
  EXPECT_TRUE(c.symbolList->isEnabled());

  c.textAndValue->click();
  EXPECT_TRUE(c.value->isEnabled());
  EXPECT_TRUE(c.numberGroup->isEnabled());
  c.noLabel->click();
  EXPECT_FALSE(c.front->isEnabled());
  EXPECT_FALSE(c.tickGroup->isEnabled());
  c.symbols->click();
  EXPECT_FALSE(c.symbolList->isEnabled());
  EXPECT_FALSE(c.symbolSize->isEnabled());

  // Starts from a copy of the curve's style. Clicking symbols a second time turns them back on,
  // and GetLineStyle then runs with no list entry chosen.
  TvlkLineStyle written;
  written.AssignValue(curve.LineStyle);
  c.symbols->click();
  dialog.GetLineStyle(written);
  EXPECT_EQ(written.SymbolType, 9);  // no entry chosen: the type stays
}

// The middle end and the outside position exclude each other. Choosing outside disables middle,
// and choosing middle disables outside until the first end is chosen. GetCurveLabel writes the
// last choices.
TEST(CurveLabelStyleDlg, MiddleAndOutsideExcludeEachOther) {
  TvlkCurveLabel label;
  label.LabelType().Value = TCurveLabelType::ltOnlyText;
  label.SetLabelEnd(TLabelEnd::leLast);
  label.SetLabelPos(TLabelPos::lpOutside);
  TvlkCurveLabelStyleDlg dialog;
  dialog.SetCurveLabel(label);
  TCurveDlgControls& c = dialog.Controls();
  EXPECT_FALSE(c.middle->isEnabled());
  c.inside->click();
  EXPECT_TRUE(c.middle->isEnabled());
  c.middle->click();
  EXPECT_TRUE(c.inside->isChecked());
  EXPECT_FALSE(c.outside->isEnabled());
  c.first->click();
  EXPECT_TRUE(c.outside->isEnabled());
  c.outside->click();
  EXPECT_FALSE(c.middle->isEnabled());
  dialog.GetCurveLabel(label);
  EXPECT_EQ(label.LabelEnd().Value, TLabelEnd::leFirst);
  EXPECT_EQ(label.LabelPos().Value, TLabelPos::lpOutside);
}

// The handler is registered before SelectCurve, which opens the dialog modally. Among the
// expectations: a symbol size of 0 is written as 1, a string length of 40 is held at 23, and the
// disabled back text and the invisible frequency keep their old values.
TEST(CurveLabelStyleDlg, OkOnTheSelectedCurveWritesEditableValues) {
  DialogPlot p;
  TvlkCurve& curve = p.Curve(2);
  curve.Name.Value = "water";
  curve.CurveLabel.TickLength() = TvlkUnitValue(3, TUnitType::utmm);
  curve.CurveLabel.TickSpace() = TvlkUnitValue(2, TUnitType::utmm);
  curve.CurveLabel.BackText().Enabled = false;
  curve.LineStyle.SymFreq.Visible = false;
  OnNextModal<TvlkCurveLabelStyleDlg>([](TvlkCurveLabelStyleDlg& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Edit selected curve");
    TCurveDlgControls& c = d.Controls();
    EXPECT_EQ(c.name->text().toStdString(), "water");
    EXPECT_FALSE(c.nameGroup->isHidden());
    c.name->setText("brine");
    c.lineStyle->SetPen(PenStyle::Dot, 3, 0x00FF00);
    c.symbols->click();
    c.symbolList->setCurrentIndex(2);
    c.symbolSize->setValue(0);  // back to 1
    c.frequency->setValue(7);
    c.textAndValue->click();
    c.front->setText("c = ");
    c.value->SetValue(12.5);
    c.back->setText(" %");
    c.middle->click();
    c.horizontal->click();
    c.stringLength->setValue(40);  // held at 23
    c.tickPixels->click();
    c.ok->click();
  });
  // SelectCurve returns true when the dialog ends with OK.
  ASSERT_TRUE(p.Surface().SelectCurve(&curve));
  EXPECT_EQ(curve.Name.Value, "brine");
  EXPECT_EQ(curve.LineStyle.PenStyle.Value, PenStyle::Dot);
  EXPECT_EQ(curve.LineStyle.Width.IntValue, 3);
  EXPECT_EQ(curve.LineStyle.Color.Value, 0x00FF00U);
  EXPECT_TRUE(curve.LineStyle.Symbols.Value);
  EXPECT_EQ(curve.LineStyle.SymbolType, 2);
  EXPECT_EQ(curve.LineStyle.SymSize.UnitValue, 1);
  EXPECT_EQ(curve.LineStyle.SymFreq.IntValue, 1);  // invisible: kept
  const TvlkCurveLabel& l = curve.CurveLabel;
  EXPECT_EQ(l.LabelType().Value, TCurveLabelType::ltTextValue);
  EXPECT_EQ(l.FrontText().Value, "c = ");
  EXPECT_DOUBLE_EQ(l.Value().Value, 12.5);
  EXPECT_EQ(l.BackText().Value, "");  // disabled: kept
  EXPECT_EQ(l.LabelEnd().Value, TLabelEnd::leMiddle);
  EXPECT_EQ(l.LabelPos().Value, TLabelPos::lpInside);
  EXPECT_EQ(l.Orientation().Value, TLabelOrientation::loHorz);
  EXPECT_EQ(l.NumLength().IntValue, 23);
  // Pixels: the unit changes, the numbers stay.
  EXPECT_EQ(l.TickLength().UnitType, TUnitType::utPix);
  EXPECT_EQ(l.TickSpace().UnitType, TUnitType::utPix);
  EXPECT_EQ(l.TickLength().UnitValue, 3);
  EXPECT_EQ(l.TickSpace().UnitValue, 2);
}

// A copy made before opening the dialog is the reference; after Cancel, SelectCurve returns false
// and the name, width and label type match the copy.
TEST(CurveLabelStyleDlg, CancelLeavesTheCurve) {
  DialogPlot p;
  TvlkCurve& curve = p.Curve(1);
  TvlkCurve before;
  before.Assign(curve);
  OnNextModal<TvlkCurveLabelStyleDlg>([](TvlkCurveLabelStyleDlg& d) {
    d.Controls().name->setText("changed");
    d.Controls().lineStyle->SetPen(PenStyle::Dash, 5, 0xFF0000);
    d.Controls().onlyText->click();
    d.Controls().cancel->click();
  });
  EXPECT_FALSE(p.Surface().SelectCurve(&curve));
  EXPECT_EQ(curve.Name.Value, before.Name.Value);
  EXPECT_EQ(curve.LineStyle.Width.IntValue, before.LineStyle.Width.IntValue);
  EXPECT_EQ(curve.CurveLabel.LabelType().Value, before.CurveLabel.LabelType().Value);
}

// The first dialog reads the name while it is still visible. The second reads it once both the
// name and its font are invisible, so its name group is hidden and its size hint is lower.
TEST(CurveLabelStyleDlg, AHiddenNameGroupMakesTheDialogShorter) {
  TvlkCurve curve;
  TvlkCurveLabelStyleDlg shown;
  shown.SetSingleCurveMode();
  shown.SetCurveName(curve.Name, curve.NameFont);
  curve.Name.Visible = false;
  curve.NameFont.Visible = false;
  TvlkCurveLabelStyleDlg hidden;
  hidden.SetSingleCurveMode();
  hidden.SetCurveName(curve.Name, curve.NameFont);
  EXPECT_TRUE(hidden.Controls().nameGroup->isHidden());
  EXPECT_LT(hidden.sizeHint().height(), shown.sizeHint().height());
}

}  // namespace
}  // namespace quelvor
