#pragma once
// "Specify x-values": start and step of the x values of a one-column file.

#include <QDialog>

#include <string>

class QLabel;

namespace quelvor {

class TvlkNumericLblEdit;

class TvlkDataXColDlg : public QDialog {
 public:
  explicit TvlkDataXColDlg(QWidget* parent = nullptr);

  void SetFileName(const std::string& fileName);
  // The values last accepted by the edits (an entry is accepted when the edit
  // is left).
  double GetStart() const;
  double GetStep() const;

  TvlkNumericLblEdit& StartEdit() { return *start_; }
  TvlkNumericLblEdit& StepEdit() { return *step_; }
  // Shown when OK meets a step of 0, which the dialog refuses.
  const QLabel& StepError() const { return *stepError_; }

 private:
  QLabel* fileLabel_;
  TvlkNumericLblEdit* start_;
  TvlkNumericLblEdit* step_;
  QLabel* stepError_;
};

}  // namespace quelvor
