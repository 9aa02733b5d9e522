#pragma once
// "Add fluid type": the entry form of a new row of the fluid-type pick list.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelvor {

class TAddFluidDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TAddFluidDlg(QWidget* parent = nullptr);

  QLineEdit* EditFluidName = nullptr;
  QLineEdit* EditCASNr = nullptr;
  QLineEdit* EditFormula = nullptr;

  // Texts in the current language; called again after a language change.
  void BuildTexts();

 private:
  QLabel* labels_[3] = {};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace quelvor
