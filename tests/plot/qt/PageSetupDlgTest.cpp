// The page set-up dialog opened through the plot control: limits from the
// printer's page, what OK writes back and what Cancel leaves.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "PlotDialogHarness.h"
#include "plot/CvlkPrintSettings.h"
#include "plot/DvlkPrinset.h"

namespace quelvor {
namespace {

using testing::DialogPlot;
using testing::FakePrinterMetrics;
using testing::OnNextModal;

TEST(PagePrintSetupDlg, MarginSpinsStayInsideThePrintableArea) {
  // Strips are given in mm as left, right, top and bottom; at the harness's 10 pixels per mm they
  // become offsets of 42, 60, 50 and 126 pixels.
  const FakePrinterMetrics printer(4.2, 6.0, 5.0, 12.6);  // A4, printable 199.8 x 279.4 mm
  TvlkPrintSettings settings;
  // Left 3 and bottom 8 lie below the minimums this printer gives (5 and 13), and right 20 lies
  // above its minimum of 7, so SetPrintSettings must raise the first two and keep the third.
  settings.XLeft.IntValue = 3;
  settings.XRight.IntValue = 20;
  settings.YBottom.IntValue = 8;
  TvlkPagePrintSetupDlg dialog(&printer);
  dialog.SetPrintSettings(settings);
  dialog.show();
  TPageSetupDlgControls& c = dialog.Controls();
  // Each minimum is the first whole millimetre above its strip: 4.2 gives 5, 6.0 gives 7 rather
  // than 6, and 12.6 gives 13.
  EXPECT_EQ(c.left->minimum(), 5);
  EXPECT_EQ(c.left->value(), 5);  // 3 mm lies in the 4.2 mm strip
  EXPECT_EQ(c.right->minimum(), 7);
  EXPECT_EQ(c.right->value(), 20);
  EXPECT_EQ(c.bottom->minimum(), 13);
  EXPECT_EQ(c.bottom->value(), 13);
  // The 10.2 and 17.6 are the two strips of each axis added together, 4.2 + 6.0 and 5.0 + 12.6.
  EXPECT_EQ(c.left->maximum(), 190);   // 210 - 2 x 10.2, rounded
  EXPECT_EQ(c.top->maximum(), 262);    // 297 - 2 x 17.6, rounded
  // QSpinBox clamps a value below its minimum, so 1 reads back as 5.
  c.left->setValue(1);
  EXPECT_EQ(c.left->value(), 5);
  // The preview is the paper in whole millimetres, and the preview widget is sized at one pixel
  // per millimetre.
  const TPagePreviewGeometry g = dialog.PreviewGeometry();
  EXPECT_EQ(g.Width, 210);
  EXPECT_EQ(g.Height, 297);
  EXPECT_EQ(c.preview->size(), QSize(210, 297));
}

// The sheet is the printer's paper turned as the plot prints.
TEST(PagePrintSetupDlg, HolesLieAlongTheTopOfALandscapeSheet) {
  const FakePrinterMetrics printer(4, 4, 3, 8);
  TvlkPrintSettings settings;
  TvlkPagePrintSetupDlg portrait(&printer);
  portrait.SetPrintSettings(settings);
  // Default print settings are portrait.
  EXPECT_FALSE(portrait.PreviewGeometry().Landscape);
  settings.PaperOrientation.SetValue(TPrinterOrientation::poLandscape);
  TvlkPagePrintSetupDlg landscape(&printer);
  landscape.SetPrintSettings(settings);
  landscape.show();
  EXPECT_TRUE(landscape.PreviewGeometry().Landscape);
  EXPECT_EQ(landscape.PreviewGeometry().Width, 297);
  EXPECT_EQ(landscape.Controls().left->minimum(), 4) << "the portrait's top strip of 3 mm is on the left";
  EXPECT_EQ(landscape.Controls().bottom->minimum(), 5) << "and its left one at the bottom";
  // Without printer metrics the preview stays portrait, even though the settings ask for
  // landscape.
  TvlkPagePrintSetupDlg none(nullptr);
  none.SetPrintSettings(settings);
  EXPECT_FALSE(none.PreviewGeometry().Landscape);
}

TEST(PagePrintSetupDlg, OkThroughThePlotWritesOnlyEditableSettings) {
  const FakePrinterMetrics printer(4, 4, 4, 4);
  DialogPlot p(&printer);
  TvlkPrintSettings& s = p.Surface().PrintSettings();
  // A disabled setting gets a disabled spin with a visible but disabled label, and the edit made
  // to it in the dialog is not written back, so top stays at 10.
  s.YTop.Enabled = false;
  // An invisible setting hides its check box, so the check made on it in the dialog leaves
  // AllBlack false.
  s.AllBlack.Visible = false;
  // With Scaling on, the spin shows IntValue times ScaleFactor, 2 × 1.5 = 3, while the value 4
  // entered in the dialog is stored as 4.
  s.AddWidth.IntValue = 2;
  s.AddWidth.Scaling = true;
  s.AddWidth.ScaleFactor = 1.5;
  OnNextModal<TvlkPagePrintSetupDlg>([](TvlkPagePrintSetupDlg& d) {
    TPageSetupDlgControls& c = d.Controls();
    EXPECT_EQ(c.addWidth->value(), 3);  // shown scaled
    EXPECT_FALSE(c.top->isEnabled());
    EXPECT_FALSE(c.topLabel->isHidden());
    EXPECT_FALSE(c.topLabel->isEnabled());
    EXPECT_TRUE(c.allBlack->isHidden());
    c.left->setValue(25);
    c.top->setValue(40);
    c.framePlot->setChecked(false);
    c.addWidth->setValue(4);
    c.allBlack->setChecked(true);
    c.ok->click();
  });
  // PageSetup returns true when the dialog ends with OK.
  ASSERT_TRUE(p.plot.PageSetup());
  EXPECT_EQ(s.XLeft.IntValue, 25);
  EXPECT_EQ(s.YTop.IntValue, 10);
  EXPECT_FALSE(s.FramePlot.Value);
  EXPECT_EQ(s.AddWidth.IntValue, 4);
  EXPECT_FALSE(s.AllBlack.Value);
}

TEST(PagePrintSetupDlg, CancelLeavesTheSettings) {
  DialogPlot p;
  OnNextModal<TvlkPagePrintSetupDlg>([](TvlkPagePrintSetupDlg& d) {
    d.Controls().left->setValue(30);
    d.Controls().indicateHoles->setChecked(false);
    d.Controls().cancel->click();
  });
  // Cancel makes PageSetup return false and leaves the defaults: a left margin of 10 mm and hole
  // indication on.
  EXPECT_FALSE(p.plot.PageSetup());
  EXPECT_EQ(p.Surface().PrintSettings().XLeft.IntValue, 10);
  EXPECT_TRUE(p.Surface().PrintSettings().IndicateHoles.Value);
}

}  // namespace
}  // namespace quelvor
