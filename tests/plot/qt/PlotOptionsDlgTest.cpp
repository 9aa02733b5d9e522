// The plot format dialog opened through the plot control.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "PlotDialogHarness.h"
#include "plot/DvlkAxisset.h"
#include "plot/DvlkPlotSet.h"

namespace quelvor {
namespace {

using testing::DialogPlot;
using testing::OnNextModal;

TEST(PlotOptionsDlg, MarginsShownAndWrittenInTheUnitOfTheRightMargin) {
  TvlkPlotSettings settings(nullptr);
  // The resolution is 4 by 4 pixels per mm, and YTop gets its own PixelsPerMM of 4 for the
  // conversion checked below.
  settings.SetResolution(4, 4);
  settings.XRight = TvlkMarginValue(20, TUnitType::utPix);
  settings.YTop = TvlkMarginValue(10, TUnitType::utmm);
  settings.YTop.PixelsPerMM = 4;
  TvlkPlotOptionsDlg dialog;
  dialog.SetPlotSettings(settings);
  TPlotDlgControls& c = dialog.Controls();
  // The unit buttons follow XRight's unit, pixels here, and the top margin of 10 mm is shown
  // converted, 10 × 4 = 40 pixels.
  EXPECT_TRUE(c.marginsPixels->isChecked());
  EXPECT_EQ(c.right->value(), 20);
  EXPECT_EQ(c.top->value(), 40);
  EXPECT_TRUE(c.left->isHidden());
  // Reading back writes every shown margin in the dialog's unit, so YTop becomes 40 pixels.
  dialog.GetPlotSettings(settings);
  EXPECT_EQ(settings.XRight.MarginValue(), 20);
  EXPECT_EQ(settings.YTop.MarginValue(), 40);
  EXPECT_EQ(settings.YTop.UnitType, TUnitType::utPix);

  // Switching the unit converts nothing.
  c.marginsMM->click();
  // After switching to mm the numbers stay and only the unit changes: 20 pixels become 20 mm.
  dialog.GetPlotSettings(settings);
  EXPECT_EQ(settings.XRight.MarginValue(), 20);
  EXPECT_EQ(settings.XRight.UnitType, TUnitType::utmm);
  const TPlotPreviewGeometry g = dialog.PreviewGeometry();
  EXPECT_EQ(g.Right, 40);  // 20 mm at 4 px/mm, half size
  // Top is now 40 mm: 40 × 4 = 160 pixels, halved to 80.
  EXPECT_EQ(g.Top, 80);
}

TEST(PlotOptionsDlg, OkThroughThePlotTakesColoursAndEditableSettings) {
  DialogPlot p;
  TvlkPlotSettings& s = p.Surface().PlotSettings();
  // A disabled setting disables its check box and an invisible one hides its spin; edits to either
  // are not taken on OK.
  s.DrawBorder.Enabled = false;
  s.YTop.Visible = false;
  const int topBefore = s.YTop.MarginValue();
  OnNextModal<TvlkPlotOptionsDlg>([](TvlkPlotOptionsDlg& d) {
    TPlotDlgControls& c = d.Controls();
    EXPECT_FALSE(c.drawBorder->isEnabled());
    EXPECT_TRUE(c.top->isHidden());
    c.right->setValue(33);
    c.top->setValue(44);
    c.drawBorder->setChecked(false);
    c.textInvisible->setChecked(true);
    // The background colour goes to the plot control's BackColor, and the other two colours go to
    // the plot settings.
    c.backColor->SetColor(0x00FFFF);
    c.plotColor->SetColor(0xC0C0C0);
    c.selectColor->SetColor(0x0000FF);
    c.ok->click();
  });
  // FormatPlot returns true when the dialog ends with OK.
  ASSERT_TRUE(p.plot.FormatPlot());
  EXPECT_EQ(s.XRight.MarginValue(), 33);
  EXPECT_EQ(s.YTop.MarginValue(), topBefore);
  EXPECT_TRUE(s.DrawBorder.Value);
  EXPECT_TRUE(s.TextInvisible.Value);
  EXPECT_EQ(p.plot.BackColor(), 0x00FFFFU);
  EXPECT_EQ(s.PlotColor, 0xC0C0C0U);
  EXPECT_EQ(s.CurveSelectColor, 0x0000FFU);
}

TEST(PlotOptionsDlg, BackgroundColourKeptWhenItMayNotBeEdited) {
  DialogPlot p;
  p.Surface().PlotSettings().EditBackgroundColor = false;
  // With EditBackgroundColor off, the colour button is disabled, and even a colour set on it is
  // not taken.
  const ColorValue before = p.plot.BackColor();
  OnNextModal<TvlkPlotOptionsDlg>([](TvlkPlotOptionsDlg& d) {
    EXPECT_FALSE(d.Controls().backColor->isEnabled());
    d.Controls().backColor->SetColor(0x00FFFF);
    d.Controls().ok->click();
  });
  ASSERT_TRUE(p.plot.FormatPlot());
  EXPECT_EQ(p.plot.BackColor(), before);
}

TEST(PlotOptionsDlg, CancelLeavesTheSettings) {
  DialogPlot p;
  const TvlkPlotSettings& s = p.Surface().PlotSettings();
  const int right = s.XRight.MarginValue();
  const ColorValue plotColor = s.PlotColor;
  OnNextModal<TvlkPlotOptionsDlg>([](TvlkPlotOptionsDlg& d) {
    d.Controls().right->setValue(77);
    d.Controls().plotColor->SetColor(0x123456);
    d.Controls().cancel->click();
  });
  // Cancel makes FormatPlot return false and discards the edited margin and colour.
  EXPECT_FALSE(p.plot.FormatPlot());
  EXPECT_EQ(s.XRight.MarginValue(), right);
  EXPECT_EQ(s.PlotColor, plotColor);
}

}  // namespace
}  // namespace quelvor
