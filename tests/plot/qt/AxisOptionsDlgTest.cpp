// The axis format dialog opened on a plot's axis: what it shows, what OK
// writes back and what Cancel leaves.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "plot/CvlkPlot.h"
#include "plot/DvlkAxisset.h"
#include "plot/DvlkTime.h"

namespace quelvor {
namespace {

// Keeps each error text instead of showing a box, so a test can count refusals and read their
// wording; only Error is overridden.
class RecordingBoxes : public TvlkMessageBoxes {
 public:
  void Error(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }
  std::vector<std::string> errors;
};

// A plot whose X axis starts from known values (limits 0 to 10, major ticks every 2, 4 minor ticks
// per major, title "Temperature"), so each test can tell which values the dialog wrote.
struct AxisPlot {
  AxisPlot() {
    TvlkLogLinAxis& x = Axis();
    x.cMin.Value = 0;
    x.cMax.Value = 10;
    x.MajorTickSpace.Value = 2;
    x.Title.Value = "Temperature";
    x.MinorTickPrMajor.IntValue = 4;
  }
  // Returns a reference into the plot, so what the dialog writes lands on the plot's own axis and
  // can be read back from there.
  TvlkLogLinAxis& Axis() { return plot.Surface().XAxis(); }

  // Opens the dialog modally, lets `edit` change it, then presses OK or Cancel.
  bool Edit(const std::function<void(TAxisDlgControls&)>& edit, bool ok) {
    // The single shot is queued before the blocking call below, so it runs inside the dialog's
    // modal loop and finds the dialog as the active modal widget. The captured references stay
    // valid because EditAxisWithDialog returns only after the click closes the dialog.
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<TvlkAxisOptionsDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      edit(dialog->Controls());
      (ok ? dialog->Controls().ok : dialog->Controls().cancel)->click();
    });
    // The tests expect false after Cancel and true after OK.
    return EditAxisWithDialog(Axis(), "", 0, &plot, &boxes);
  }

  TvlkPlot plot;
  RecordingBoxes boxes;
};

// Touches one control in each group so that write-back and Cancel can be checked field by field.
// The new limits keep min below max (5 below 50). The exponential label button is clicked rather
// than set, so its signals fire.
void ChangeEverything(TAxisDlgControls& c) {
  c.maxEdit->SetValue(50);
  c.minEdit->SetValue(5);
  c.title->setText("Flow");
  c.gridMajor->setChecked(true);
  c.minorTicks->setValue(7);
  c.labelDecimals->setValue(4);
  c.tickLengthMM->setChecked(true);
  c.majorTickLength->setValue(3);
  c.axisStyle->SetPen(PenStyle::Dash, 3, 0x0000FF);
  c.labelExponential->click();
}

// The dialog is built directly and filled by SetAxis, without a modal loop. On a linear axis both
// limit edits accept values down to -1.7e308.
TEST(AxisOptionsDlg, OpensWithTheAxisValuesAndLinearLimits) {
  AxisPlot p;
  TvlkAxisOptionsDlg dialog(&p.plot);
  dialog.SetAxis(p.Axis());
  TAxisDlgControls& c = dialog.Controls();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "X-axis options");
  EXPECT_DOUBLE_EQ(c.maxEdit->AsDouble(), 10);
  EXPECT_DOUBLE_EQ(c.minEdit->AsDouble(), 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(c.minEdit->Min()), -1.7e308);
  EXPECT_DOUBLE_EQ(static_cast<double>(c.maxEdit->Min()), -1.7e308);
  EXPECT_TRUE(c.linear->isChecked());
  EXPECT_EQ(c.title->text().toStdString(), "Temperature");
  EXPECT_EQ(c.minorTicks->value(), 4);
  // The minor-tick list serves log axes only; a linear axis shows the spin box instead.
  EXPECT_TRUE(c.minorTickList->isHidden());
  EXPECT_TRUE(c.hours->isHidden()) << "time options only with time labels";
}

TEST(AxisOptionsDlg, OkWritesTheChangesCancelNothing) {
  AxisPlot cancelled;
  // Cancel has to leave every field at the value AxisPlot gave it.
  EXPECT_FALSE(cancelled.Edit(ChangeEverything, false));
  EXPECT_DOUBLE_EQ(cancelled.Axis().cMax.Value, 10);
  EXPECT_EQ(cancelled.Axis().Title.Value, "Temperature");
  EXPECT_FALSE(cancelled.Axis().GridMajor.Value);
  EXPECT_EQ(cancelled.Axis().LabelType.Value, TLabelType::ltFixed);

  AxisPlot p;
  // Set beforehand so the test can show that typed limits switch automatic limits off.
  p.Axis().AutoMaxMin.Value = true;
  ASSERT_TRUE(p.Edit(ChangeEverything, true));
  const TvlkLogLinAxis& x = p.Axis();
  EXPECT_DOUBLE_EQ(x.cMax.Value, 50);
  EXPECT_DOUBLE_EQ(x.cMin.Value, 5);
  EXPECT_FALSE(x.AutoMaxMin.Value) << "typing a limit unchecks auto max/min";
  EXPECT_EQ(x.Title.Value, "Flow");
  EXPECT_TRUE(x.GridMajor.Value);
  EXPECT_EQ(x.MinorTickPrMajor.IntValue, 7);
  EXPECT_EQ(x.LabelNumDec.IntValue, 4);
  EXPECT_EQ(x.MajorTickLength.UnitType, TUnitType::utmm);
  EXPECT_EQ(x.MajorTickLength.UnitValue, 3);
  EXPECT_EQ(x.AxisStyle.PenStyle.Value, PenStyle::Dash);
  EXPECT_EQ(x.AxisStyle.Width.IntValue, 3);
  EXPECT_EQ(x.AxisStyle.Color.Value, 0x0000FFu);
  EXPECT_EQ(x.LabelType.Value, TLabelType::ltExponential);
}

// A property that is disabled (Title, GridMajor) or invisible (cMax) keeps its value after OK,
// while the rest is still written: cMin takes the 5 from ChangeEverything.
TEST(AxisOptionsDlg, DisabledOrHiddenValuesAreNeverWritten) {
  AxisPlot p;
  p.Axis().Title.Enabled = false;
  p.Axis().cMax.Visible = false;
  p.Axis().GridMajor.Enabled = false;
  ASSERT_TRUE(p.Edit(ChangeEverything, true));
  EXPECT_EQ(p.Axis().Title.Value, "Temperature");
  EXPECT_DOUBLE_EQ(p.Axis().cMax.Value, 10);
  EXPECT_FALSE(p.Axis().GridMajor.Value);
  EXPECT_DOUBLE_EQ(p.Axis().cMin.Value, 5) << "the others are written";
}

// Each case types the limits and then clicks log. The first four are refused: a zero or negative
// min, a max below the min, or a min of 1e-12, which is under 1e-10. A refusal leaves linear
// checked and records exactly one error. The accepted 0.1..100 lowers the min edit's floor to
// 1e-11 and swaps the minor-tick spin box for the list.
TEST(AxisOptionsDlg, LogNeedsPositiveLimits) {
  struct Case {
    double min, max;
    bool refused;
  };
  for (const Case& test : {Case{0, 10, true}, Case{-1, 10, true}, Case{1, 0, true}, Case{1e-12, 1, true},
                           Case{0.1, 100, false}}) {
    AxisPlot p;
    p.plot.show();
    TvlkAxisOptionsDlg dialog(&p.plot);
    dialog.SetMessageBoxes(p.boxes);
    dialog.SetAxis(p.Axis());
    TAxisDlgControls& c = dialog.Controls();
    c.minEdit->SetValue(test.min);
    c.maxEdit->SetValue(test.max);
    c.log->click();
    // Every case has a different min, so the trace tells a failure's case apart.
    SCOPED_TRACE(test.min);
    EXPECT_EQ(c.linear->isChecked(), test.refused);
    EXPECT_EQ(p.boxes.errors.size(), test.refused ? 1u : 0u);
    if (test.refused) {
      EXPECT_EQ(p.boxes.errors[0], "Numbers less than 1E-10 on log-axis are not allowed");
    } else {
      EXPECT_DOUBLE_EQ(static_cast<double>(c.minEdit->Min()), 1e-11);
      EXPECT_TRUE(c.minorTicks->isHidden());
      EXPECT_EQ(c.minorTickList->currentIndex(), 1) << "4 minor ticks is the list's second entry";
    }
  }
}

// exited is emitted by hand, as when focus leaves the max edit. 8 and 2 are swapped to 2 and 8;
// equal limits of 3 are spread to 3 and 3 + 1e-11. The major tick space becomes a tenth of the
// range: (8 - 2) / 10 = 0.6, or 1e-12 for the spread case.
TEST(AxisOptionsDlg, LeavingALimitSwapsAndSpreadsThem) {
  struct Case {
    double min, max, wantMin, wantMax;
  };
  for (const Case& test : {Case{8, 2, 2, 8}, Case{3, 3, 3, 3 + 1e-11}}) {
    AxisPlot p;
    TvlkAxisOptionsDlg dialog(&p.plot);
    dialog.SetAxis(p.Axis());
    TAxisDlgControls& c = dialog.Controls();
    c.minEdit->SetValue(test.min);
    c.maxEdit->SetValue(test.max);
    emit c.maxEdit->exited();
    dialog.GetAxis(p.Axis());
    EXPECT_DOUBLE_EQ(p.Axis().cMin.Value, test.wantMin);
    EXPECT_NEAR(p.Axis().cMax.Value, test.wantMax, 1e-13);
    EXPECT_NEAR(p.Axis().MajorTickSpace.Value, (test.wantMax - test.wantMin) / 10, 1e-7);
  }
}

// 5 minor ticks is not an entry of the log list, so nothing is selected (index -1), and GetAxis
// then writes 8.
TEST(AxisOptionsDlg, LogMinorTicksOutsideTheListBecomeEight) {
  AxisPlot p;
  p.Axis().cMin.Value = 1;
  p.Axis().cMax.Value = 1000;
  p.Axis().SetAxisType(TAxisType::atLog);
  p.Axis().MinorTickPrMajor.IntValue = 5;
  TvlkAxisOptionsDlg dialog(&p.plot);
  dialog.SetAxis(p.Axis());
  EXPECT_TRUE(dialog.Controls().log->isChecked());
  EXPECT_EQ(dialog.Controls().minorTickList->currentIndex(), -1);
  dialog.GetAxis(p.Axis());
  EXPECT_EQ(p.Axis().MinorTickPrMajor.IntValue, 8);
}

// Choosing exponential labels hides the time boxes and leaves the stored TimeOptions untouched.
// Choosing time labels again writes the options rebuilt from the boxes: minutes from the stored
// set plus the seconds ticked here, with no days.
TEST(AxisOptionsDlg, TimeOptionsKeptUnlessTimeLabelsAreChosen) {
  AxisPlot p;
  p.Axis().LabelType.Value = TLabelType::ltTimeAxis;
  p.Axis().TimeOptions = {TTimeOption::toDays, TTimeOption::toMin};
  TvlkAxisOptionsDlg dialog(&p.plot);
  dialog.SetAxis(p.Axis());
  TAxisDlgControls& c = dialog.Controls();
  EXPECT_FALSE(c.hours->isHidden());
  c.seconds->setChecked(true);
  c.labelExponential->click();
  EXPECT_TRUE(c.hours->isHidden());
  dialog.GetAxis(p.Axis());
  EXPECT_EQ(p.Axis().LabelType.Value, TLabelType::ltExponential);
  EXPECT_EQ(p.Axis().TimeOptions, (TTimeOptions{TTimeOption::toDays, TTimeOption::toMin}));

  c.labelTime->click();
  dialog.GetAxis(p.Axis());
  EXPECT_EQ(p.Axis().TimeOptions, (TTimeOptions{TTimeOption::toMin, TTimeOption::toSec}))
      << "rebuilt from the four boxes, days never set";
}

// At 4 pixels per mm, the minor length of 6 pixels is shown converted to mm, because the major
// length is in mm. After GetAxis the minor length is also stored in mm.
TEST(AxisOptionsDlg, TickLengthsShownInTheMajorTickUnit) {
  AxisPlot p;
  TvlkLogLinAxis& x = p.Axis();
  x.PixelsPerMMX = 4;
  x.PixelsPerMMY = 4;
  x.MajorTickLength = TvlkUnitValue(2, TUnitType::utmm);
  x.MinorTickLength = TvlkUnitValue(6, TUnitType::utPix);
  TvlkAxisOptionsDlg dialog(&p.plot);
  dialog.SetAxis(x);
  EXPECT_TRUE(dialog.Controls().tickLengthMM->isChecked());
  EXPECT_EQ(dialog.Controls().majorTickLength->value(), 2);
  EXPECT_EQ(dialog.Controls().minorTickLength->value(), x.MinorTickLength.ToMM(4));
  dialog.GetAxis(x);
  EXPECT_EQ(x.MinorTickLength.UnitType, TUnitType::utmm);
}

// The stored max of 100 seconds is shown as 1 min 40 s. Entering 1 day and 1 hour returns 86400 +
// 3600 = 90000.
TEST(AxisOptionsDlg, TimeButtonsEnterALimitAsDaysAndTime) {
  AxisPlot p;
  p.Axis().LabelType.Value = TLabelType::ltTimeAxis;
  p.Axis().cMax.Value = 100;
  TvlkAxisOptionsDlg dialog(&p.plot);
  dialog.SetAxis(p.Axis());
  TAxisDlgControls& c = dialog.Controls();
  EXPECT_FALSE(c.maxTime->isHidden());
  // Queued before the click, because the click opens the time dialog modally and does not return
  // until it closes.
  QTimer::singleShot(0, [] {
    auto* time = dynamic_cast<TvlkTimeDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->EditTime->text().toStdString(), "00 days. 00:01:40.000");
    time->EditTime->setText("01 days. 01:00:00.000");
    time->OkButton->click();
  });
  c.maxTime->click();
  EXPECT_DOUBLE_EQ(c.maxEdit->AsDouble(), 90000);
  // Fixed labels hide the time buttons again.
  c.labelFixed->click();
  EXPECT_TRUE(c.maxTime->isHidden());
}

}  // namespace
}  // namespace quelvor
