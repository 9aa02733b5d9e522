/*
 * Shows the limits of a dragged selection for editing and lets the user choose which axis gets
 * them. SetLimits stores and shows the numbers; SetXTimeMode or SetYTimeMode then turn an axis
 * pair into time edits built from those stored limits, so SetLimits must come first. On OK, accept
 * checks the chosen axes with CheckAxis and closes only when they pass; GetLimits then parses the
 * edits into the caller's variables.
 */
#include "plot/DvlkMousel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

#include "controls/CvlkNumInpModel.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "plot/DvlkTime.h"
#include "plot/vlkDialogRules.h"

namespace quelvor {

namespace {

// Smallest span CheckAxis allows, and the value both limits of a log axis must exceed.
constexpr double kLogFloor = 1e-11;

QString NumberText(double value) {
  std::string text = FloatToText(value);
  // Replaces every '.' in FloatToText's output with the locale separator, the same separator
  // ReadNumber parses with.
  std::replace(text.begin(), text.end(), '.', DecimalSeparator());
  return ToQString(text);
}

std::optional<double> ReadNumber(const QLineEdit* edit) { return TextToFloat(ToUtf8(edit->text()), DecimalSeparator()); }

// Unreadable time text reads as 0 seconds, so time limits never make GetLimits fail.
double ReadTime(const QLineEdit* edit) {
  return TimeTextToSeconds(ToUtf8(edit->text()), DecimalSeparator()).value_or(0);
}

}  // namespace

TvlkMouseselectDlg::TvlkMouseselectDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Mouse select"));
  auto* layout = new QVBoxLayout(this);
  auto* values = new QGroupBox(Tr("Values"), this);
  auto* grid = new QGridLayout(values);
  const auto addEdit = [&](QLineEdit*& edit, const char* caption, int row, int column) {
    edit = new QLineEdit(values);
    auto* label = new QLabel(Tr(caption), values);
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
  };
  addEdit(XMin, N_("XMin="), 0, 0);
  addEdit(XMax, N_("XMax="), 0, 2);
  addEdit(YMin, N_("YMin="), 1, 0);
  addEdit(YMax, N_("YMax="), 1, 2);
  layout->addWidget(values);

  auto* options = new QGroupBox(Tr("Select option"), this);
  auto* optionLayout = new QVBoxLayout(options);
  XOption = new QRadioButton(Tr("New max-min values for x-axis"), options);
  YOption = new QRadioButton(Tr("New max-min values for y-axis"), options);
  BothOption = new QRadioButton(Tr("New max-min values for both x- and y-axis"), options);
  for (QRadioButton* radio : {XOption, YOption, BothOption}) optionLayout->addWidget(radio);
  layout->addWidget(options);

  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  OkButton = buttons.OK;
  CancelButton = buttons.Cancel;
  layout->addLayout(buttons.Row);
}

void TvlkMouseselectDlg::SetLimits(double xMin, double xMax, double yMin, double yMax) {
  limits_ = {xMin, xMax, yMin, yMax};
  XMin->setText(NumberText(xMin));
  XMax->setText(NumberText(xMax));
  YMin->setText(NumberText(yMin));
  YMax->setText(NumberText(yMax));
}

// Auto-exclusive buttons cannot be unchecked directly, so exclusivity is dropped while clearing.
// Any option other than 'x', 'y' or 'z' leaves all three unchecked, which GetSelectOption reports
// as 3.
void TvlkMouseselectDlg::SetSelectOption(char option) {
  for (QRadioButton* radio : {XOption, YOption, BothOption}) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  if (option == 'x') XOption->setChecked(true);
  if (option == 'y') YOption->setChecked(true);
  if (option == 'z') BothOption->setChecked(true);
}

void TvlkMouseselectDlg::SetTimeMode(QLineEdit* min, QLineEdit* max, double minValue, double maxValue) {
  for (QLineEdit* edit : {min, max}) {
    edit->clear();
    MakeTimeEdit(*edit, DecimalSeparator());
  }
  min->setText(ToQString(TimeTextFromSeconds(minValue, DecimalSeparator())));
  max->setText(ToQString(TimeTextFromSeconds(maxValue, DecimalSeparator())));
}

void TvlkMouseselectDlg::SetXTimeMode() {
  // Uses the values stored by SetLimits: X takes limits_[0] and [1], Y takes [2] and [3].
  SetTimeMode(XMin, XMax, limits_[0], limits_[1]);
  xTime_ = true;
}

void TvlkMouseselectDlg::SetYTimeMode() {
  SetTimeMode(YMin, YMax, limits_[2], limits_[3]);
  yTime_ = true;
}

void TvlkMouseselectDlg::SetLogAxes(bool xLog, bool yLog) {
  xLog_ = xLog;
  yLog_ = yLog;
}

// If any numeric edit fails to parse, none of the four outputs changes; time edits always parse,
// because ReadTime falls back to 0.
void TvlkMouseselectDlg::GetLimits(double& xMin, double& xMax, double& yMin, double& yMax) const {
  const auto read = [](const QLineEdit* edit, bool time) -> std::optional<double> {
    if (time) return ReadTime(edit);
    return ReadNumber(edit);
  };
  const auto x1 = read(XMin, xTime_);
  const auto x2 = read(XMax, xTime_);
  const auto y1 = read(YMin, yTime_);
  const auto y2 = read(YMax, yTime_);
  if (!x1 || !x2 || !y1 || !y2) return;
  xMin = *x1;
  xMax = *x2;
  yMin = *y1;
  yMax = *y2;
}

int TvlkMouseselectDlg::GetSelectOption() const {
  if (XOption->isChecked()) return 1;
  if (YOption->isChecked()) return 2;
  return 3;
}

// Example: min 5 and max 2 are swapped to 2 and 5; min and max both 3 give max 3 + 1e-11; on a log
// axis, min 0 with max 10 fails and selects the min edit. On success the adjusted numbers are
// written back to the edits.
bool TvlkMouseselectDlg::CheckAxis(QLineEdit* minEdit, QLineEdit* maxEdit, bool time, bool log) {
  // A limit that is no number is named, never replaced by the dragged one.
  for (QLineEdit* edit : {minEdit, maxEdit}) {
    if (time ? TimeTextToSeconds(ToUtf8(edit->text()), DecimalSeparator()).has_value() : ReadNumber(edit).has_value())
      continue;
    const std::string text = ToUtf8(edit->text());
    (boxes_ ? *boxes_ : PlatformMessageBoxes()).Error(this, ToQString(TvlkNumInpModel::NotNumericMessage(text)));
    edit->selectAll();
    edit->setFocus();
    return false;
  }
  if (time) return true;  // times are never below zero and are not on a log axis
  auto min = ReadNumber(minEdit);
  auto max = ReadNumber(maxEdit);
  if (*max < *min) std::swap(*min, *max);
  if (*max - *min < kLogFloor) *max = *min + kLogFloor;
  if (log && !(*min > kLogFloor && *max > kLogFloor)) {
    (boxes_ ? *boxes_ : PlatformMessageBoxes()).Error(this, Tr("Numbers less than 1E-10 on log-axis are not allowed"));
    // When both limits are at or below the floor, max is not above it, so the max edit is
    // selected.
    QLineEdit* offending = *max > kLogFloor ? minEdit : maxEdit;
    offending->selectAll();
    offending->setFocus();
    return false;
  }
  minEdit->setText(NumberText(*min));
  maxEdit->setText(NumberText(*max));
  return true;
}

void TvlkMouseselectDlg::accept() {
  const int option = GetSelectOption();
  // Option 1 checks only X, 2 only Y and 3 both; a failed check keeps the dialog open with the
  // focus on the edit at fault.
  if (option != 2 && !CheckAxis(XMin, XMax, xTime_, xLog_)) return;
  if (option != 1 && !CheckAxis(YMin, YMax, yTime_, yLog_)) return;
  QDialog::accept();
}

}  // namespace quelvor
