/*
 * Converts between seconds and the masked "days. hours:minutes:seconds<separator>milliseconds"
 * text, and runs the time dialog. TimeTextFromSeconds builds the edit's text, and
 * TimeTextToSeconds parses it back. The dialog keeps its limits as the minimum and maximum of the
 * read-only seconds edit. Each change to the text recomputes the seconds, clamped to those limits,
 * so SetTime has to set the limits before the first recomputation.
 */
#include "plot/DvlkTime.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controls/CvlkNumInp.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "plot/vlkDialogRules.h"
#include "plot/vlkGrphUtil.h"

namespace quelvor {

namespace {

// 24 * 3600 * 1000.
constexpr std::int64_t kMillisecondsPerDay = 86400000;
constexpr double kSecondsPerDay = 86400;

std::string Trimmed(std::string_view text) {
  std::string trimmed(text);
  TrimLeadingSpaces(trimmed);
  TrimTrailingSpaces(trimmed);
  return trimmed;
}

// After trimming, only plain digits are accepted: "  07 " gives 7, while "", "-3" and "1a" give
// nothing.
std::optional<int> WholeNumber(std::string_view text) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty() || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return TextToInt(trimmed);
}

// "h:m:s" (or "h:m") of one day; nothing when it is no valid time.
std::optional<double> TimeOfDaySeconds(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  std::size_t start = 0;
  // Splits on colons. When no colon is left, colon becomes text.size(), so the last part is taken
  // and start moves past the end, which ends the loop. Empty text yields one empty part and fails.
  while (start <= text.size()) {
    const std::size_t colon = std::min(text.find(':', start), text.size());
    // A fourth part makes it invalid, as in "1:2:3:4".
    if (count == 3) return std::nullopt;
    const auto part = WholeNumber(text.substr(start, colon - start));
    if (!part) return std::nullopt;
    parts[count++] = *part;
    start = colon + 1;
  }
  // Needs at least hours and minutes, with hours at most 23. "12:30" gives 12*3600 + 30*60 =
  // 45000, and "24:00" gives nothing.
  if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600.0 + parts[1] * 60.0 + parts[2];
}

}  // namespace

QString TimeInputMask(char decimalSeparator) {
  // 9: a digit that must be given, 0: a digit that may be left out.
  return QStringLiteral("99 \\d\\a\\y\\s. 09:99:99") + QLatin1Char(decimalSeparator) + QStringLiteral("999;_");
}

// Non-finite input counts as 0 and the sign is dropped. The value is rounded to whole
// milliseconds: 90061.5 becomes 90061500 ms, which is 1 day and 3661.5 seconds of time of day.
std::string TimeTextFromSeconds(double seconds, char decimalSeparator) {
  if (!std::isfinite(seconds)) seconds = 0;
  const auto milliseconds = static_cast<std::int64_t>(std::nearbyint(std::fabs(seconds) * 1000));
  const std::int64_t days = milliseconds / kMillisecondsPerDay;
  std::string text = std::to_string(days);
  // Pads to the two digits the mask requires, so 1 day becomes "01". Three or more digits are
  // kept.
  if (text.size() < 2) text.insert(0, 1, '0');
  const double rest = static_cast<double>(milliseconds % kMillisecondsPerDay) / 1000;
  return text + " days. " +
         FormatTimeLabel({TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec, TTimeOption::toMSec}, rest,
                         decimalSeparator);
}

std::optional<double> TimeTextToSeconds(std::string_view text, char decimalSeparator) {
  constexpr std::string_view kDays = "days.";
  // The separator is searched from the end, so it is the last one in the text and must lie after
  // "days.". For "01 days. 01:01:01.500" this gives 86400 + 3661 + 500/1000 = 90061.5.
  const std::size_t daysEnd = text.find(kDays);
  if (daysEnd == std::string_view::npos) return std::nullopt;
  const std::size_t timeStart = daysEnd + kDays.size();
  const std::size_t separator = text.rfind(decimalSeparator);
  if (separator == std::string_view::npos || separator < timeStart) return std::nullopt;
  const auto days = WholeNumber(text.substr(0, daysEnd));
  // The digits after the separator are read as a whole number of milliseconds, so "500" adds 0.5 s
  // and "5" adds 0.005 s.
  const auto milliseconds = WholeNumber(text.substr(separator + 1));
  if (!days || !milliseconds) return std::nullopt;
  const double timeOfDay = TimeOfDaySeconds(Trimmed(text.substr(timeStart, separator - timeStart))).value_or(0);
  return *days * kSecondsPerDay + timeOfDay + *milliseconds / 1000.0;
}

void MakeTimeEdit(QLineEdit& edit, char decimalSeparator) {
  edit.setInputMask(TimeInputMask(decimalSeparator));
  // Room for three digits of days and the frame.
  const QString widest = QStringLiteral("000 days. 00:00:00") + QLatin1Char(decimalSeparator) + QStringLiteral("000");
  // Two average characters are added to the measured text for the edit's frame.
  edit.setMinimumWidth(edit.fontMetrics().horizontalAdvance(widest) + 2 * edit.fontMetrics().averageCharWidth());
}

TvlkTimeDlg::TvlkTimeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Time "));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Tr("Input time in days, hours, minutes, seconds,") + QLatin1Char('\n') +
                                 Tr("and milliseconds:"),
                             this),
                  0, 0, 1, 4);
  EditTime = new QLineEdit(this);
  MakeTimeEdit(*EditTime, DecimalSeparator());
  // Shows the result with two decimals and cannot be typed into. It starts with a minimum of 0
  // until SetTime sets the real limits.
  EditSec = new TvlkNumInp(this);
  EditSec->SetDatatype(TDataType::dtDouble);
  EditSec->SetNumericType(TNumericType::ntFixed);
  EditSec->SetDecimals(2);
  EditSec->SetDigits(12);
  EditSec->SetValidate(TValidate::vaMessage);
  EditSec->setReadOnly(true);
  EditSec->SetMin(0);
  grid->addWidget(EditTime, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("="), this), 1, 1);
  grid->addWidget(EditSec, 1, 2);
  grid->addWidget(new QLabel(Tr("seconds"), this), 1, 3);
  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  OkButton = buttons.OK;
  CancelButton = buttons.Cancel;
  grid->addLayout(buttons.Row, 2, 0, 1, 4);
  connect(EditTime, &QLineEdit::textChanged, this, [this] { TimeChanged(); });
}

// The limits are set before the text so that the recomputation clamps to them. The arguments come
// upper first.
void TvlkTimeDlg::SetTime(double upperLimit, double lowerLimit, double seconds) {
  EditSec->SetMin(lowerLimit);
  EditSec->SetMax(upperLimit);
  EditTime->setText(ToQString(TimeTextFromSeconds(seconds, DecimalSeparator())));
  TimeChanged();
}

double TvlkTimeDlg::Seconds() const { return EditSec->AsDouble(); }

// Text that does not parse gives the lower limit. std::max(lower, upper) keeps std::clamp's
// precondition when the limits are reversed, in which case the result is the lower limit. With
// limits 0..3600, two hours (7200) gives 3600.
void TvlkTimeDlg::TimeChanged() {
  const double lower = static_cast<double>(EditSec->Min());
  const double upper = static_cast<double>(EditSec->Max());
  const auto seconds = TimeTextToSeconds(ToUtf8(EditTime->text()), DecimalSeparator());
  EditSec->SetValue(seconds ? std::clamp(*seconds, lower, std::max(lower, upper)) : lower);
}

std::optional<double> AskTimeWithDialog(double upperLimit, double lowerLimit, double seconds, QWidget* parent) {
  TvlkTimeDlg dialog(parent);
  dialog.SetTime(upperLimit, lowerLimit, seconds);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Seconds();
}

}  // namespace quelvor
