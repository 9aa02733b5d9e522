#pragma once
// The polynomial frame of a property page: the three degree spin edits and
// the formula of the model they give. It shows a TPolyFrameModel (held by the
// document) and reports every spin change; the owner stores the degrees in
// the model and shows it again.

#include <QGroupBox>

class QLabel;
class QPlainTextEdit;

namespace quelvor {

class TPolyFrameModel;
class TvlkSpinEdit;

class TPolyFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit TPolyFrame(QWidget* parent = nullptr);

  // Spin values, enabled concentration degrees (two independents only) and
  // formula text from the model; emits nothing.
  void ShowModel(const TPolyFrameModel& model);
  // The formula alone: the spin texts stay as they are (another degree may
  // be half typed).
  void ShowFormula(const TPolyFrameModel& model);
  void BuildTexts();

  TvlkSpinEdit* EditIMax = nullptr;
  TvlkSpinEdit* EditJMax = nullptr;
  TvlkSpinEdit* EditIJMax = nullptr;
  QPlainTextEdit* Formula = nullptr;

 signals:
  // The user entered a degree: the three entered values (a degree still
  // being typed counts as the one entered before).
  void degreesChanged(int iMax, int jMax, int ijMax);

 private:
  void EditIMaxChange();

  QLabel* labels_[4] = {};
  QLabel* polynomial_ = nullptr;
  bool showing_ = false;
};

}  // namespace quelvor
