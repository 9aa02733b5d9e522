// The text format dialog on a plot's free text: angle, anchor switching and
// write-back.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <numbers>

#include "PlotDialogHarness.h"
#include "plot/DvlkTextSet.h"

namespace quelvor {
namespace {

using testing::DialogPlot;
using testing::OnNextModal;

// Radians per degree, for converting stored angles in the expectations.
constexpr double kDegree = std::numbers::pi / 180;

// A free text reading "label", placed at (x, y) through the surface's layout, with the given
// anchor; it is returned by value, so each case gets a fresh one.
TvlkTextSettings TextAt(TvlkPlotSurface& surface, double x, double y, TTextAnchor anchor) {
  TvlkTextSettings text(surface);
  text.Text.Value = "label";
  text.SetLayout(surface.GetLayout(), x, y);
  text.Anchor.Value = anchor;
  return text;
}

// 0.5 rad is about 28.6 degrees and is shown as 29. An entered 370 is written as 10 degrees. In
// these four cases Placement ends as 1 when a nonzero angle is written and as 0 when zero is
// written, whatever it was before.
TEST(FormatTextDlg, AngleInDegreesBothWays) {
  DialogPlot p;
  struct Case {
    double storedRadians;
    int shown;
    int entered;
    double writtenDegrees;
    std::uint8_t placementBefore;
    std::uint8_t placementAfter;
  } cases[] = {
      {0.5, 29, 29, 29, 0, 1},
      {0, 0, 370, 10, 0, 1},
      {30 * kDegree, 30, 0, 0, 1, 0},
      {30 * kDegree, 30, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TvlkTextSettings text = TextAt(p.Surface(), 5, 5, TTextAnchor::taCoordinates);
    text.SetAngle(c.storedRadians);
    text.Placement = c.placementBefore;
    TvlkFormatTextDlg dialog;
    dialog.SetTextSettings(text);
    EXPECT_EQ(dialog.Controls().angle->value(), c.shown);
    dialog.Controls().angle->setValue(c.entered);
    dialog.GetTextSettings(text);
    EXPECT_NEAR(text.Angle().Value / kDegree, c.writtenDegrees, 1e-9);
    EXPECT_EQ(text.Placement, c.placementAfter);
  }
  // SampleAngle wraps 370 to 10 and leaves 359 as it is.
  EXPECT_EQ(SampleAngle(370), 10);
  EXPECT_EQ(SampleAngle(359), 359);
}

// Switching to the screen anchor turns the working position into the pixel that DataToPixel gives
// for (4, 6). Switching back gives data coordinates near 4 and 6, within 0.05 because of pixel
// rounding. OK with screen then stores the pixel position.
TEST(FormatTextDlg, AnchorSwitchConvertsTheWorkingPosition) {
  DialogPlot p;
  TvlkTextSettings text = TextAt(p.Surface(), 4, 6, TTextAnchor::taCoordinates);
  TvlkFormatTextDlg dialog;
  dialog.SetTextSettings(text);
  TTextDlgControls& c = dialog.Controls();
  EXPECT_TRUE(c.coordinates->isChecked());
  c.screen->click();
  const TPoint pixel = p.Surface().DataToPixel(4, 6);
  EXPECT_DOUBLE_EQ(dialog.PosX(), pixel.X);
  EXPECT_DOUBLE_EQ(dialog.PosY(), pixel.Y);
  c.coordinates->click();
  EXPECT_NEAR(dialog.PosX(), 4, 0.05);
  EXPECT_NEAR(dialog.PosY(), 6, 0.05);
  c.screen->click();
  dialog.GetTextSettings(text);
  EXPECT_EQ(text.Anchor.Value, TTextAnchor::taScreen);
  EXPECT_DOUBLE_EQ(text.PosX, pixel.X);
}

// On a log X axis with min 1, x = -2 has no pixel. The switch to screen is undone without a
// message, and the position stays as it was.
TEST(FormatTextDlg, ScreenAnchorFailsQuietlyAtANegativeLogCoordinate) {
  DialogPlot p;
  p.Surface().XAxis().cMin.Value = 1;
  p.Surface().XAxis().SetAxisType(TAxisType::atLog);
  p.Surface().Relayout();
  TvlkTextSettings text = TextAt(p.Surface(), -2, 5, TTextAnchor::taCoordinates);
  TvlkFormatTextDlg dialog;
  dialog.SetTextSettings(text);
  dialog.Controls().screen->click();
  EXPECT_TRUE(dialog.Controls().coordinates->isChecked());
  EXPECT_DOUBLE_EQ(dialog.PosX(), -2);
  EXPECT_DOUBLE_EQ(dialog.PosY(), 5);
}

TEST(FormatTextDlg, PlacingATextOpensTheDialogAndOkAddsIt) {
  DialogPlot p;
  // Registers the dialog's handler, turns on text placing and clicks the pixel of data point (3,
  // 7); the click opens the dialog modally.
  const auto place = [&](bool ok) {
    OnNextModal<TvlkFormatTextDlg>([ok](TvlkFormatTextDlg& d) {
      d.Controls().text->setText("boiling");
      d.Controls().textInvisible->setChecked(true);
      (ok ? d.Controls().ok : d.Controls().cancel)->click();
    });
    p.Surface().SetDrawTextMode(true);
    const TPoint at = p.Surface().DataToPixel(3, 7);
    QTest::mouseClick(&p.plot.SurfaceWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(at.X, at.Y));
  };
  // Cancel adds no text, OK adds exactly one.
  place(false);
  EXPECT_EQ(p.Surface().Texts().Count(), 0);
  place(true);
  ASSERT_EQ(p.Surface().Texts().Count(), 1);
  // SetCursor(1) followed by Next reads the single stored text.
  p.Surface().Texts().SetCursor(1);
  const TvlkTextSettings* text = p.Surface().Texts().Next();
  EXPECT_EQ(text->Text.Value, "boiling");
  EXPECT_TRUE(text->TextInvisible.Value);
  EXPECT_NEAR(text->PosX, 3, 0.05);
}

// A disabled Text makes its edit disabled, and an invisible Anchor hides its group. Values put
// into those controls anyway are not written back.
TEST(FormatTextDlg, DisabledOrHiddenValuesAreNotWritten) {
  DialogPlot p;
  TvlkTextSettings text = TextAt(p.Surface(), 4, 6, TTextAnchor::taCoordinates);
  text.Text.Enabled = false;
  text.Anchor.Visible = false;
  TvlkFormatTextDlg dialog;
  dialog.SetTextSettings(text);
  EXPECT_FALSE(dialog.Controls().text->isEnabled());
  EXPECT_TRUE(dialog.Controls().anchorGroup->isHidden());
  dialog.Controls().text->setText("other");
  dialog.Controls().screen->setChecked(true);
  dialog.GetTextSettings(text);
  EXPECT_EQ(text.Text.Value, "label");
  EXPECT_EQ(text.Anchor.Value, TTextAnchor::taCoordinates);
}

}  // namespace
}  // namespace quelvor
