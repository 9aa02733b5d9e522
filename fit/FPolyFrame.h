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
  // The formula alone, for degrees the user is typing: the spin texts stay
  // as typed.
  void ShowFormula(const TPolyFrameModel& model);
  void BuildTexts();

  TvlkSpinEdit* EditIMax = nullptr;
  TvlkSpinEdit* EditJMax = nullptr;
  TvlkSpinEdit* EditIJMax = nullptr;
  QPlainTextEdit* Formula = nullptr;

 signals:
  // The user changed a degree: the three spin values.
  void degreesChanged(int iMax, int jMax, int ijMax);

 private:
  void EditIMaxChange();

  QLabel* labels_[4] = {};
  QLabel* polynomial_ = nullptr;
  bool showing_ = false;
};

}  // namespace quelvor
