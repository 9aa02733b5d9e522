#pragma once
// The time entry of the plot dialogs: a masked edit for days, hours,
// minutes, seconds and milliseconds, and the seconds it stands for.

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace quelvor {

class TvlkNumInp;

// "dd days. hh:mm:ss<separator>mmm": two digits of days, the hours' first
// digit optional, three digits of milliseconds; literals kept in the text.
QString TimeInputMask(char decimalSeparator);
// Whole days with at least two digits, " days. ", then the rest of the day
// as hours, minutes, seconds and milliseconds.
std::string TimeTextFromSeconds(double seconds, char decimalSeparator);
// Days (before "days."), time of day (0 when it is no valid time) and
// milliseconds (after the separator); nothing when the days or the
// milliseconds are no number.
std::optional<double> TimeTextToSeconds(std::string_view text, char decimalSeparator);

// Gives a time edit the mask and a width that shows the whole text.
void MakeTimeEdit(QLineEdit& edit, char decimalSeparator);

class TvlkTimeDlg : public QDialog {
 public:
  explicit TvlkTimeDlg(QWidget* parent = nullptr);

  void SetTime(double upperLimit, double lowerLimit, double seconds);
  // The seconds edit's value, the result after OK.
  double Seconds() const;

  QLineEdit* EditTime = nullptr;
  TvlkNumInp* EditSec = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void TimeChanged();
};

// Opens the time dialog on a value held within the limits; the entered
// seconds after OK, nothing after Cancel.
std::optional<double> AskTimeWithDialog(double upperLimit, double lowerLimit, double seconds, QWidget* parent);

}  // namespace quelvor
