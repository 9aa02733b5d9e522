#pragma once
// The "Mouse select" dialog after a rectangle was drawn with the mouse: the
// new limits of the axes, as numbers or, on a time axis, as time texts, and
// which axes take them.

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelvor {

class TvlkMessageBoxes;

class TvlkMouseselectDlg : public QDialog {
 public:
  explicit TvlkMouseselectDlg(QWidget* parent = nullptr);

  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }
  void SetLimits(double xMin, double xMax, double yMin, double yMax);
  // 'x', 'y' or 'z' (both).
  void SetSelectOption(char option);
  void SetXTimeMode();
  void SetYTimeMode();
  // A logarithmic axis refuses limits not above 1e-11 on OK.
  void SetLogAxes(bool xLog, bool yLog);
  // Unchanged when any number cannot be read; a time text that cannot be
  // read gives 0.
  void GetLimits(double& xMin, double& xMax, double& yMin, double& yMax) const;
  // 1 x axis, 2 y axis, 3 both.
  int GetSelectOption() const;

  void accept() override;

  QLineEdit* XMin = nullptr;
  QLineEdit* XMax = nullptr;
  QLineEdit* YMin = nullptr;
  QLineEdit* YMax = nullptr;
  QRadioButton* XOption = nullptr;
  QRadioButton* YOption = nullptr;
  QRadioButton* BothOption = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void SetTimeMode(QLineEdit* min, QLineEdit* max, double minValue, double maxValue);
  // Min below max, and above zero on a log axis; false (message shown) when
  // an axis cannot take its limits.
  bool CheckAxis(QLineEdit* min, QLineEdit* max, bool time, bool log);

  std::array<double, 4> limits_{};
  bool xTime_ = false;
  bool yTime_ = false;
  bool xLog_ = false;
  bool yLog_ = false;
  TvlkMessageBoxes* boxes_ = nullptr;
};

}  // namespace quelvor
