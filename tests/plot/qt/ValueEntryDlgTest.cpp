// The value-entry dialogs: time entry, mouse select and the measured deltas.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

#include "PlotDialogHarness.h"
#include "controls/CvlkEf_Edit.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "core/vlkStrUtil.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/DvlkDelta.h"
#include "plot/DvlkMousel.h"
#include "plot/DvlkTime.h"

namespace quelvor {
namespace {

using testing::OnNextModal;

// Replaces the message boxes with a recorder. Each error text the dialog raises lands in errors
// instead of a box on screen, so a test can count and read them.
class RecordingBoxes : public TvlkMessageBoxes {
 public:
  void Error(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }
  std::vector<std::string> errors;
};

// Sets the program's decimal separator for one test.
struct SeparatorScope {
  // Saves the separator on construction and restores it in the destructor. A test that fails early
  // still leaves the separator as it found it for the tests after it.
  explicit SeparatorScope(char separator) : saved(DecimalSeparator()) { SetDecimalSeparator(separator); }
  ~SeparatorScope() { SetDecimalSeparator(saved); }
  char saved;
};

// 200000 s is 2 days (172800 s) plus 27200 s, which is 7 h (25200 s), 33 min and 20 s. 12.3456 s
// rounds to three decimals, giving ,346 with a comma separator. The day field widens beyond two
// digits for 100 days.
TEST(TimeText, DaysHoursAndMillisecondsBothWays) {
  EXPECT_EQ(TimeTextFromSeconds(200000, '.'), "02 days. 07:33:20.000");
  EXPECT_EQ(TimeTextFromSeconds(12.3456, ','), "00 days. 00:00:12,346");
  EXPECT_EQ(TimeTextFromSeconds(100 * 86400.0 + 1, '.'), "100 days. 00:00:01.000");
  // Hour 25 is no valid time of day and counts as 0, so "01 days. 25:00:00.500" reads as 86400 +
  // 0.5. A blank-padded hour and a blank-padded day are read, while a non-digit day, an empty
  // fraction after the separator or text without the days-and-time shape give no value.
  struct Case {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"02 days. 07:33:20.000", 200000},
      {"02 days.  7:33:20.250", 200000.25},
      {"01 days. 25:00:00.500", 86400.5},  // no valid time of day: 0
      {"0  days. 00:01:00.0", 60},
      {" x days. 00:00:01.000", std::nullopt},
      {"01 days. 00:00:01.", std::nullopt},
      {"no days at all", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto seconds = TimeTextToSeconds(c.text, '.');
    // An ASSERT ends the whole test on a mismatch, so *seconds is only dereferenced when both
    // sides hold a value.
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
    if (seconds) {
      EXPECT_DOUBLE_EQ(*seconds, *c.seconds);
    }
  }
}

TEST(TimeDlg, ShowsTheValueAsDaysAndTimeAndGivesItBack) {
  TvlkTimeDlg dialog;
  // 200000 lies between 0 and 1e6, so Seconds gives it back unchanged. EditSec repeats it with two
  // decimals and cannot be typed into.
  dialog.SetTime(1e6, 0, 200000);
  EXPECT_EQ(dialog.EditTime->text().toStdString(), "02 days. 07:33:20.000");
  EXPECT_DOUBLE_EQ(dialog.Seconds(), 200000);
  EXPECT_EQ(dialog.EditSec->text().toStdString(), "200000.00");
  EXPECT_TRUE(dialog.EditSec->isReadOnly());
}

TEST(TimeDlg, TypedTimesAreHeldWithinTheLimits) {
  // OnNextModal must be set up before AskTimeWithDialog, which opens the dialog modally and
  // blocks. 5 days (432000 s) is held to 100000, and 30 s is raised to 50. The final 1:30 (90 s)
  // is what OK returns.
  OnNextModal<TvlkTimeDlg>([](TvlkTimeDlg& d) {
    d.EditTime->setText("01 days. 00:00:00.000");
    EXPECT_DOUBLE_EQ(d.Seconds(), 86400);
    d.EditTime->setText("05 days. 00:00:00.000");
    EXPECT_DOUBLE_EQ(d.Seconds(), 100000);  // the upper limit
    d.EditTime->setText("00 days. 00:00:30.000");
    EXPECT_DOUBLE_EQ(d.Seconds(), 50);  // the lower limit
    d.EditTime->setText("00 days. 00:01:30.000");
    d.OkButton->click();
  });
  EXPECT_EQ(AskTimeWithDialog(100000, 50, 60, nullptr), std::optional<double>(90));
  // Cancel gives no value, even with a valid time typed.
  OnNextModal<TvlkTimeDlg>([](TvlkTimeDlg& d) {
    d.EditTime->setText("00 days. 00:01:30.000");
    d.CancelButton->click();
  });
  EXPECT_EQ(AskTimeWithDialog(100000, 50, 60, nullptr), std::nullopt);
}

TEST(MouseselectDlg, NumbersAndOptionRoundTrip) {
  TvlkMouseselectDlg dialog;
  // The limits go in as x1, x2, y1, y2, the same order GetLimits uses. 1e-5 is shown as "1E-5".
  // The option letters 'x', 'y' and 'z' map to 1, 2 and 3.
  dialog.SetLimits(0.5, 20, -3, 1e-5);
  dialog.SetSelectOption('y');
  EXPECT_EQ(dialog.XMin->text().toStdString(), "0.5");
  EXPECT_EQ(dialog.YMax->text().toStdString(), "1E-5");
  EXPECT_EQ(dialog.GetSelectOption(), 2);
  dialog.SetSelectOption('z');
  EXPECT_EQ(dialog.GetSelectOption(), 3);
  EXPECT_FALSE(dialog.YOption->isChecked());
  dialog.SetSelectOption('x');
  EXPECT_EQ(dialog.GetSelectOption(), 1);

  dialog.XMax->setText("30");
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  dialog.GetLimits(x1, x2, y1, y2);
  EXPECT_DOUBLE_EQ(x2, 30);
  EXPECT_DOUBLE_EQ(y1, -3);
  dialog.YMin->setText("three");
  // The outputs are preloaded with 1 to 4 so the test can see that GetLimits leaves all four alone
  // when any field is unreadable.
  double kept[4] = {1, 2, 3, 4};
  dialog.GetLimits(kept[0], kept[1], kept[2], kept[3]);
  EXPECT_DOUBLE_EQ(kept[0], 1);  // one unreadable number changes none
  EXPECT_DOUBLE_EQ(kept[3], 4);
}

TEST(MouseselectDlg, TimeAxesUseTheTimeMaskWithTheProgramsSeparator) {
  // 3600.5 s is 1 h and 0.5 s. The typed 03:00:00,250 reads as 10800.25. Unlike number mode, an
  // empty time field overwrites its output with 0; y1 starts at 9 to show this.
  const SeparatorScope comma(',');
  TvlkMouseselectDlg dialog;
  dialog.SetLimits(3600.5, 7200, 1.5, 2.5);
  dialog.SetXTimeMode();
  dialog.SetYTimeMode();
  EXPECT_EQ(dialog.XMin->text().toStdString(), "00 days. 01:00:00,500");
  EXPECT_EQ(dialog.YMax->text().toStdString(), "00 days. 00:00:02,500");
  EXPECT_FALSE(dialog.XMin->inputMask().isEmpty());
  dialog.XMax->setText("00 days. 03:00:00,250");
  dialog.YMin->setText("");
  double x1 = 0, x2 = 0, y1 = 9, y2 = 0;
  dialog.GetLimits(x1, x2, y1, y2);
  EXPECT_DOUBLE_EQ(x1, 3600.5);
  EXPECT_DOUBLE_EQ(x2, 10800.25);
  EXPECT_DOUBLE_EQ(y1, 0);  // an unreadable time gives 0
  EXPECT_DOUBLE_EQ(y2, 2.5);
}

TEST(MouseselectDlg, OkChecksTheLimitsOfTheAxesItChanges) {
  // Swapped limits are reordered on OK. Equal limits get the maximum raised to 4.00000000001. A
  // limit of 0 or below on a log x axis gives one error and keeps the dialog open. Option 'y'
  // leaves x unchecked, so a 0 or "1x" there is accepted.
  struct Case {
    const char* name;
    char option;
    const char *xMin, *xMax;
    bool xLog;
    bool accepted;
    const char *shownMin, *shownMax;
  } cases[] = {
      {"swapped", 'x', "8", "2", false, true, "2", "8"},
      {"equal", 'x', "4", "4", false, true, "4", "4.00000000001"},
      {"zero on log", 'z', "0", "10", true, false, "0", "10"},
      {"negative max on log", 'x', "1", "-1", true, false, "1", "-1"},
      {"log above zero", 'x', "0.1", "100", true, true, "0.1", "100"},
      {"x not changed", 'y', "0", "10", true, true, "0", "10"},
      {"min no number", 'x', "1,5", "10", false, false, "1,5", "10"},
      {"max no number", 'z', "1", "", false, false, "1", ""},
      {"no number on an axis not changed", 'y', "1x", "10", false, true, "1x", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBoxes boxes;
    TvlkMouseselectDlg dialog;
    dialog.SetMessageBoxes(boxes);
    dialog.SetLimits(0, 1, 0, 1);
    // The y axis is never logarithmic here, so only x limits can fail the log check.
    dialog.SetLogAxes(c.xLog, false);
    dialog.SetSelectOption(c.option);
    dialog.XMin->setText(c.xMin);
    dialog.XMax->setText(c.xMax);
    // The dialog is shown so that isVisible can tell whether a rejected OK kept it open.
    dialog.show();
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(boxes.errors.size(), c.accepted ? 0U : 1U);
    if (!c.accepted) {
      EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(dialog.XMin->text().toStdString(), c.shownMin);
    EXPECT_EQ(dialog.XMax->text().toStdString(), c.shownMax);
  }
}

// As the axis options name it: the text as typed, the dialog kept open with
// the text selected for typing over.
TEST(MouseselectDlg, ALimitThatIsNoNumberIsNamedNotReplacedByTheDraggedOne) {
  // With '.' as the separator, "1,5" is no number. The error quotes the text as typed and selects
  // it, and the corrected 1.5 is then accepted.
  const SeparatorScope point('.');
  RecordingBoxes boxes;
  TvlkMouseselectDlg dialog;
  dialog.SetMessageBoxes(boxes);
  dialog.SetLimits(0, 1, 0, 1);
  dialog.SetSelectOption('z');
  dialog.YMax->setText("1,5");
  dialog.show();
  dialog.OkButton->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(boxes.errors, std::vector<std::string>{"'1,5' is not a valid numeric input."});
  EXPECT_EQ(dialog.YMax->selectedText().toStdString(), "1,5");
  dialog.YMax->setText("1.5");
  dialog.OkButton->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  dialog.GetLimits(x1, x2, y1, y2);
  EXPECT_DOUBLE_EQ(y2, 1.5);
}

TEST(DeltaDlg, CopyPutsBothLinesWithoutTheColons) {
  TvlkDeltaDlg dialog;
  dialog.EditDeltaX->setText("1.25");
  dialog.EditDeltaY->setText("-40.00");
  QString copied;
  // The copy goes to this callback, so the test reads the text without touching the system
  // clipboard.
  dialog.SetClipboard([&](const QString& text) { copied = text; });
  dialog.CopyButton->click();
  EXPECT_EQ(copied.toStdString(), "Delta X 1.25\nDelta Y -40.00");
  EXPECT_TRUE(dialog.OkButton->isDefault());
}

TEST(DeltaDlg, PagePlotControlShowsTheMeasuredDifferences) {
  TvlkPagePlotControl control;
  // ShowDelta opens the dialog modally, so the check is set up first. 2.5 shows as "2.50", and
  // -1/3 is rounded to two decimals as "-0.33".
  OnNextModal<TvlkDeltaDlg>([](TvlkDeltaDlg& d) {
    EXPECT_EQ(d.EditDeltaX->text().toStdString(), "2.50");
    EXPECT_EQ(d.EditDeltaY->text().toStdString(), "-0.33");
    d.OkButton->click();
  });
  control.ShowDelta(2.5, -1.0 / 3);
}

}  // namespace
}  // namespace quelvor
